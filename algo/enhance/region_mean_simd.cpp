// The sum of a row, a vector at a time.
#include "region_mean.h"

#include <numeric>

#include "runtime/simd_targets.h"

#define HWY_TARGET_INCLUDE "region_mean_simd.cpp"
#include <hwy/foreach_target.h>

#include "runtime/simd_ops.h"

HWY_BEFORE_NAMESPACE();
namespace pixtune::enhance::HWY_NAMESPACE {
namespace {

namespace hn = hwy::HWY_NAMESPACE;

// Bytes add up cheaply into 64-bit lanes, so the two bytes of a word are summed apart.
template <class T>
uint64_t SumRow(const T* row, int count) {
    const hn::ScalableTag<T> samples;
    const hn::ScalableTag<uint8_t> bytes;
    const hn::ScalableTag<uint64_t> totals;
    constexpr int kLanes = hn::MaxLanes(samples);

    auto total = hn::Zero(totals);
    int x = 0;
    for (; x <= count - kLanes; x += kLanes) {
        const auto values = hn::LoadU(samples, row + x);
        if constexpr (sizeof(T) == 1) {
            total += hn::SumsOf8(values);
        } else {
            const auto low = hn::BitCast(bytes, values & hn::Set(samples, UINT8_MAX));
            const auto high = hn::BitCast(bytes, hn::ShiftRight<8>(values));
            total += hn::SumsOf8(low) + hn::ShiftLeft<8>(hn::SumsOf8(high));
        }
    }
    return std::accumulate(row + x, row + count, hn::GetLane(hn::SumOfLanes(totals, total)));
}

}  // namespace
}  // namespace pixtune::enhance::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace pixtune::enhance {

template <class T>
SumRowFn<T>* VectorSumRow(CpuPath path) {
    return PIXTUNE_SIMD_KERNEL(path, SumRow<T>);
}

template SumRowFn<uint8_t>* VectorSumRow(CpuPath);
template SumRowFn<uint16_t>* VectorSumRow(CpuPath);

}  // namespace pixtune::enhance
#endif
