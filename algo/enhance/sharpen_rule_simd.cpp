// The unsharp mask in 16-bit lanes, exact at every depth.
#include "sharpen_rule.h"

#include "runtime/arithmetic.h"
#include "runtime/simd_targets.h"
#include "settings.h"

#define HWY_TARGET_INCLUDE "sharpen_rule_simd.cpp"
#include <hwy/foreach_target.h>

#include "runtime/simd_ops.h"

HWY_BEFORE_NAMESPACE();
namespace pixtune::enhance::HWY_NAMESPACE {
namespace {

namespace hn = hwy::HWY_NAMESPACE;
namespace simd = pixtune::HWY_NAMESPACE;

constexpr hn::ScalableTag<uint16_t> kWords;
using Words = hn::Vec<decltype(kWords)>;

// A percentage in parts whose products fit a lane.
struct Gain {
    Words whole;
    Words hundredths;
    Words fraction;  // the hundredths again, in 65536ths and rounded up
};

// 130 percent splits into 1, 30 and 19661, the last being 30 x 65536 / 100 = 19660.8 rounded up.
HWY_INLINE Gain SplitPercent(int percent) {
    const int hundredths = percent % kPercent;
    return {hn::Set(kWords, percent / kPercent), hn::Set(kWords, hundredths),
            hn::Set(kWords, DivideUp(hundredths << 16, kPercent))};
}

HWY_INLINE Gain Select(hn::Mask<decltype(kWords)> mask, const Gain& yes, const Gain& no) {
    return {hn::IfThenElse(mask, yes.whole, no.whole),
            hn::IfThenElse(mask, yes.hundredths, no.hundredths),
            hn::IfThenElse(mask, yes.fraction, no.fraction)};
}

// distance x gain, truncated, and saturated to a lane.
template <class T>
HWY_INLINE Words Amplify(Words distance, const Gain& gain) {
    const Words estimate = hn::MulHigh(distance, gain.fraction);
    // Rounding the fraction up adds less than 255 / 65536 to an 8-bit result, under the 1/100 that
    // could carry it to the next integer, so this estimate needs no correction.
    if constexpr (sizeof(T) == 1) return distance * gain.whole + estimate;

    // Beyond 8 bits the estimate can be one too high, which leaves a negative remainder.
    const Words remainder = distance * gain.hundredths - estimate * hn::Set(kWords, kPercent);
    // A negative remainder has its top bit set, and the shift turns that into 1. At 1 percent a
    // distance of 1099 is estimated as 11, the remainder is 1099 - 1100 = -1, and the part becomes
    // 10.
    const Words part = estimate - hn::ShiftRight<15>(remainder);
    // A distance of 40000 at 200 percent is 80000, whose high half is 1, so the lane becomes 65535
    // and not the wrapped 14464.
    const auto overflows = hn::MulHigh(distance, gain.whole) != hn::Zero(kWords);
    return hn::SaturatedAdd(distance * gain.whole, part) | hn::VecFromMask(kWords, overflows);
}

template <class T>
void SharpenRow(const T* src, const uint16_t* means, T* dst, int count, const SharpenRule& rule) {
    constexpr int kLanes = hn::MaxLanes(kWords);
    const Gain above = SplitPercent(rule.percentAbove);
    const Gain below = SplitPercent(rule.percentBelow);
    const Words threshold = hn::Set(kWords, rule.threshold);
    const Words max = hn::Set(kWords, rule.max);
    const Words zero = hn::Zero(kWords);

    int x = 0;
    for (; x <= count - kLanes; x += kLanes) {
        const Words sample = simd::LoadWidened(kWords, src + x);
        const Words mean = hn::LoadU(kWords, means + x);
        const Words excess = hn::SaturatedSub(sample, mean);
        // At least one of the two saturated differences is zero, so the OR yields the absolute
        // distance.
        const Words distance = excess | hn::SaturatedSub(mean, sample);
        const auto isBelow = excess == zero;
        const Words push = Amplify<T>(distance, Select(isBelow, below, above));
        const Words moved =
            hn::IfThenElse(isBelow, hn::SaturatedSub(sample, push), hn::SaturatedAdd(sample, push));
        // Zero exactly when the distance is at most the threshold, as in the scalar rule.
        const auto stays = hn::SaturatedSub(distance, threshold) == zero;
        simd::StoreNarrowed(hn::IfThenElse(stays, sample, hn::Min(moved, max)), dst + x);
    }
    // The qualified name selects the scalar function for the last samples, fewer than a vector;
    // unqualified, the call would find this function itself.
    enhance::SharpenRow(src + x, means + x, dst + x, count - x, rule);
}

}  // namespace
}  // namespace pixtune::enhance::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace pixtune::enhance {

// Stands outside the code that is repeated for each target, so it is defined once.
template <class T>
SharpenRowFn<T>* VectorSharpenRow(CpuPath path) {
    return PIXTUNE_SIMD_KERNEL(path, SharpenRow<T>);
}

template SharpenRowFn<uint8_t>* VectorSharpenRow(CpuPath);
template SharpenRowFn<uint16_t>* VectorSharpenRow(CpuPath);

}  // namespace pixtune::enhance
#endif
