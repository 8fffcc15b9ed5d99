// The vector form of the correction. Products stay in 16-bit lanes, as a high and a low half.
#include "apply_gains.h"
#include "orn_lsc.h"
#include "runtime/simd_targets.h"

// Highway compiles the code between the two namespace macros once per SIMD target, and the part
// under HWY_ONCE a single time to choose a copy by `path`. The kernel widens a vector of samples
// to 16 bits, multiplies, limits and stores it narrowed, then reports how far it came. The
// portable loop goes on from that count.
#define HWY_TARGET_INCLUDE "apply_gains_simd.cpp"
#include <hwy/foreach_target.h>

#include "runtime/simd_ops.h"

HWY_BEFORE_NAMESPACE();
namespace pixtune::lsc::HWY_NAMESPACE {

namespace hn = hwy::HWY_NAMESPACE;
namespace simd = pixtune::HWY_NAMESPACE;

using Words = hn::ScalableTag<uint16_t>;
using WordVector = hn::Vec<Words>;

// The rounded product, or all ones where it needs more than 16 bits.
HWY_INLINE WordVector Amplify(WordVector samples, WordVector gains, int fractionBits) {
    const Words words;
    const WordVector zero = hn::Zero(words);
    const WordVector high = hn::MulHigh(samples, gains);
    const WordVector low = hn::Mul(samples, gains);
    // The low half is rounded by averaging with zero. Sample 200 and gain 384 with 8 fraction bits
    // give 76800, so high is 1 and low is 11264: 256 + 44 = 300.
    const WordVector product =
        hn::SaturatedAdd(hn::ShiftLeftSame(high, kGainBits - fractionBits),
                         hn::AverageRound(hn::ShiftRightSame(low, fractionBits - 1), zero));
    // Bits of `high` from `fractionBits` up are lost in the left shift, so such lanes become all
    // ones and end at the limit.
    const auto fits = hn::Eq(hn::ShiftRightSame(high, fractionBits), zero);
    return hn::Or(product, hn::Not(hn::VecFromMask(words, fits)));
}

template <class T>
size_t ApplyGains(const GainJob<T>& job) {
    const Words words;
    const auto [src, gains, dst, samples, fractionBits, maxSample] = job;
    const WordVector limit = hn::Set(words, maxSample);

    size_t i = 0;
    for (; i + hn::Lanes(words) <= samples; i += hn::Lanes(words)) {
        const WordVector product =
            Amplify(simd::LoadWidened(words, src + i), hn::LoadU(words, gains + i), fractionBits);
        simd::StoreNarrowed(hn::Min(product, limit), dst + i);
    }
    return i;
}

}  // namespace pixtune::lsc::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace pixtune::lsc {

template <class T>
size_t ApplyGainsToVectors(CpuPath path, const GainJob<T>& job) {
    return PIXTUNE_SIMD_KERNEL(path, ApplyGains<T>)(job);
}

template size_t ApplyGainsToVectors(CpuPath, const GainJob<uint8_t>&);
template size_t ApplyGainsToVectors(CpuPath, const GainJob<uint16_t>&);

}  // namespace pixtune::lsc
#endif
