// The box mean's running sums, a vector at a time.
#include "box_mean.h"

#include "runtime/simd_targets.h"

#define HWY_TARGET_INCLUDE "box_mean_simd.cpp"
#include <hwy/foreach_target.h>

#include "runtime/simd_ops.h"

HWY_BEFORE_NAMESPACE();
namespace pixtune::enhance::HWY_NAMESPACE {
namespace {

namespace hn = hwy::HWY_NAMESPACE;
namespace simd = pixtune::HWY_NAMESPACE;

constexpr hn::ScalableTag<int32_t> kInts;
constexpr hn::ScalableTag<float> kFloats;
constexpr int kLanes = hn::MaxLanes(kInts);
static_assert(kBoxRowUnit % (2 * kLanes) == 0);
using Ints = hn::Vec<decltype(kInts)>;

template <class T>
void SlideColumns(int32_t* sums, const T* entering, const T* leaving, int count) {
    int x = 0;
    for (; x <= count - kLanes; x += kLanes) {
        const Ints change =
            simd::LoadWidened(kInts, entering + x) - simd::LoadWidened(kInts, leaving + x);
        hn::StoreU(hn::LoadU(kInts, sums + x) + change, kInts, sums + x);
    }
    enhance::SlideColumns(sums + x, entering + x, leaving + x, count - x);
}

// The running sum over the lanes of each colour, continuing from `carry` and advancing it.
template <int Step>
HWY_INLINE Ints RunningSum(Ints values, Ints& carry) {
    // Lanes shift only within a 128-bit block.
    if constexpr (Step == kMonoStep) values += hn::ShiftLeftLanes<1>(kInts, values);
    values += hn::ShiftLeftLanes<2>(kInts, values);
    const hn::ScalableTag<uint64_t> pairs;
    Ints total = Step == kMonoStep
                     ? hn::Broadcast<3>(values)
                     : hn::BitCast(kInts, hn::Broadcast<1>(hn::BitCast(pairs, values)));
#if HWY_TARGET == HWY_AVX2
    const Ints otherBlock = hn::SwapAdjacentBlocks(total);
    values += hn::ConcatUpperLower(kInts, otherBlock, hn::Zero(kInts));
    total += otherBlock;
#endif
    values += carry;
    carry += total;
    return values;
}

// A sum has up to 27 bits, more than a float holds, but the nearest integer to the float quotient
// is still the truncated quotient or the next one.
HWY_INLINE Ints Divide(Ints sum, int divisor) {
    const auto reciprocal = hn::Set(kFloats, 1 / static_cast<float>(divisor));
    const Ints estimate =
        simd::TruncateToInt(hn::ConvertTo(kFloats, sum) * reciprocal + hn::Set(kFloats, 0.5F));
    return estimate + hn::BroadcastSignBit(sum - estimate * hn::Set(kInts, divisor));
}

template <int Step>
void AverageRow(const int32_t* sums, uint16_t* means, int count, Box box) {
    const int32_t* const leaving = sums - box.Span();
    Ints carry = hn::Zero(kInts);
    for (int x = 0; x < count; x += kLanes) {
        const Ints change = hn::LoadU(kInts, sums + x) - hn::LoadU(kInts, leaving + x);
        simd::StoreNarrowed(Divide(RunningSum<Step>(change, carry), box.Samples()), means + x);
    }
}

}  // namespace
}  // namespace pixtune::enhance::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace pixtune::enhance {

template <class T>
BoxKernels<T> VectorBoxKernels(CpuPath path, int step) {
    return {PIXTUNE_SIMD_KERNEL(path, SlideColumns<T>),
            step == kMonoStep ? PIXTUNE_SIMD_KERNEL(path, AverageRow<kMonoStep>)
                              : PIXTUNE_SIMD_KERNEL(path, AverageRow<kBayerStep>)};
}

template BoxKernels<uint8_t> VectorBoxKernels(CpuPath, int);
template BoxKernels<uint16_t> VectorBoxKernels(CpuPath, int);

}  // namespace pixtune::enhance
#endif
