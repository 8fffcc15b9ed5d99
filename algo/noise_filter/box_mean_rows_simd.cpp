// The vector forms of the box mean's rows. A row ends with a block that overlaps the one before.
#include "box_mean_rows.h"
#include "runtime/simd_targets.h"

// Builds the two row kernels once for each vector target, as Highway includes this file again per
// target, and picks a pair at run time. Column sums and means are both computed in lanes of the
// sum's type, twice as wide as the sample. Rows shorter than one vector go to the portable
// kernels.
#define HWY_TARGET_INCLUDE "box_mean_rows_simd.cpp"
#include <hwy/foreach_target.h>

#include "runtime/simd_ops.h"

HWY_BEFORE_NAMESPACE();
namespace pixtune::noise_filter::HWY_NAMESPACE {

namespace hn = hwy::HWY_NAMESPACE;
namespace simd = pixtune::HWY_NAMESPACE;

template <class T>
void SumColumns(WindowRows<T> rows, int count, WindowSum<T>* columnSums) {
    const hn::ScalableTag<WindowSum<T>> d;
    const int lanes = hn::Lanes(d);
    if (count < lanes) return noise_filter::SumColumns(rows, count, columnSums);

    for (int x = 0; x < count; x += lanes) {
        // With 16 lanes and 20 columns the blocks start at 0 and 4. Columns 4 to 15 are written
        // twice with equal values, since the inputs are not changed.
        x = std::min(x, count - lanes);
        auto sum = hn::Zero(d);
        for (const T* row : rows) sum = hn::Add(sum, simd::LoadWidened(d, row + x));
        hn::StoreU(sum, d, columnSums + x);
    }
}

template <class T>
void DENOISE_BoxMeanRows(const WindowSum<T>* columnSums, int count, int depth, T* means) {
    const hn::ScalableTag<WindowSum<T>> d;
    const int lanes = hn::Lanes(d);
    if (count < lanes) return noise_filter::DENOISE_BoxMeanRows(columnSums, count, depth, means);

    for (int x = 0; x < count; x += lanes) {
        x = std::min(x, count - lanes);
        auto sum = hn::Zero(d);
        for (int i = 0; i < kWindowSide; ++i) sum = hn::Add(sum, hn::LoadU(d, columnSums + x + i));

        auto mean = hn::Undefined(d);
        if constexpr (sizeof(T) == 1) {
            // The high half of sum * 2624 equals sum * 41 >> 10, though sum * 41 can exceed 16
            // bits. The largest sum, 6375, gives 255, so no limit is needed. `depth` is not used
            // and must be 8.
            mean = hn::MulHigh(sum, hn::Set(d, kMeanFactor << (16 - kMeanShift)));
        } else {
            const auto scaled = hn::Mul(sum, hn::Set(d, kMeanFactor));
            // At depth 16 a white window gives 256 before the limit.
            mean = hn::Min(hn::ShiftRightSame(scaled, kMeanShift + depth - kMeanDepth),
                           hn::Set(d, kMaxMean));
        }
        simd::StoreNarrowed(mean, means + x);
    }
}

}  // namespace pixtune::noise_filter::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace pixtune::noise_filter {

template <class T>
BoxMeanKernels<T> ChooseBoxMeanKernels() {
    const CpuPath path = CurrentCpuPath();
    // Empty braces keep the portable defaults of BoxMeanKernels.
    if (path == CpuPath::kPortable) return {};
    return {PIXTUNE_SIMD_KERNEL(path, SumColumns<T>),
            PIXTUNE_SIMD_KERNEL(path, DENOISE_BoxMeanRows<T>)};
}

template BoxMeanKernels<uint8_t> ChooseBoxMeanKernels();
template BoxMeanKernels<uint16_t> ChooseBoxMeanKernels();

}  // namespace pixtune::noise_filter
#endif
