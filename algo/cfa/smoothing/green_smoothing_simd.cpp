// The vector forms of the green smoothing, and the choice among the forms.
#include "smoothing/green_smoothing.h"

#include <array>
#include <type_traits>

#include "runtime/simd_targets.h"

// foreach_target.h includes this file again for each vector target, so the path here must stay
// that of the file itself.
#define HWY_TARGET_INCLUDE "smoothing/green_smoothing_simd.cpp"
#include <hwy/foreach_target.h>

#include "runtime/simd_ops.h"

HWY_BEFORE_NAMESPACE();
namespace pixtune::cfa::HWY_NAMESPACE {

namespace hn = hwy::HWY_NAMESPACE;
namespace simd = pixtune::HWY_NAMESPACE;

// The width must be at least 1, as column 0 is written without a test. `mean` must not be `row`:
// each block reads the column to its left, which would already hold a mean.
template <class T>
void CFA_BoxMean2x2(const T* above, const T* row, T* mean, int width) {
    const hn::ScalableTag<T> d;
    constexpr int kLanes = hn::MaxLanes(d);
    cfa::CFA_BoxMean2x2(above, row, mean, 0, 1);
    int x = 1;
    // Starting at 1 keeps the load at x - 1 inside the row. With 16 lanes and a width of 40, the
    // vectors cover columns 1 to 32 and the plain form does 33 to 39.
    for (; x + kLanes <= width; x += kLanes) {
        hn::StoreU(simd::TruncatedMean(hn::LoadU(d, above + x - 1), hn::LoadU(d, above + x),
                                       hn::LoadU(d, row + x - 1), hn::LoadU(d, row + x)),
                   d, mean + x);
    }
    cfa::CFA_BoxMean2x2(above, row, mean, x, width);
}

template <class T>
void CFA_AddDiff(GreenAndMosaic<const T> in, GreenAndMosaic<T> out, int width, int max) {
    const hn::ScalableTag<T> d;
    constexpr int kLanes = hn::MaxLanes(d);
    const auto limit = hn::Set(d, static_cast<T>(max));
    int x = 0;
    for (; x + kLanes <= width; x += kLanes) {
        const auto before = hn::LoadU(d, in.green + x);
        const auto after = hn::LoadU(d, out.green + x);
        // At least one of `rise` and `fall` is zero, so unsigned lanes can hold a signed change.
        // With 8-bit samples, a mosaic of 250 and a green going from 10 to 30, the sum saturates
        // at 255, `fall` is 0, and the limit gives what the plain form gives.
        const auto rise = hn::SaturatedSub(after, before);
        const auto fall = hn::SaturatedSub(before, after);
        const auto raised = hn::SaturatedAdd(hn::LoadU(d, in.mosaic + x), rise);
        hn::StoreU(hn::Min(hn::SaturatedSub(raised, fall), limit), d, out.mosaic + x);
    }
    cfa::CFA_AddDiff(in.At(x), out.At(x), width - x, max);
}

template <class T>
void SmoothGreen(const T* greenAbove, GreenAndMosaic<const T> in, GreenAndMosaic<T> out, int width,
                 int max) {
    // The means come first, because the next step reads them from out.green.
    CFA_BoxMean2x2(greenAbove, in.green, out.green, width);
    // The qualifier is needed: GreenAndMosaic lives in pixtune::cfa, so argument-dependent lookup
    // would also find the plain CFA_AddDiff and make the call ambiguous.
    HWY_NAMESPACE::CFA_AddDiff(in, out, width, max);
}

}  // namespace pixtune::cfa::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace pixtune::cfa {
namespace {

constexpr auto& CFA_SmoothGreen8uPlain = SmoothGreen<uint8_t>;
constexpr auto& CFA_SmoothGreen8uSse = N_SSE4::SmoothGreen<uint8_t>;
constexpr auto& CFA_SmoothGreen8uAvx2 = N_AVX2::SmoothGreen<uint8_t>;
constexpr auto& CFA_SmoothGreen16uPlain = SmoothGreen<uint16_t>;
constexpr auto& CFA_SmoothGreen16uSse = N_SSE4::SmoothGreen<uint16_t>;
constexpr auto& CFA_SmoothGreen16uAvx2 = N_AVX2::SmoothGreen<uint16_t>;

}  // namespace

template <class T>
SmoothGreenFn<T>* SmoothGreenFor(CpuPath path) {
    if constexpr (std::is_same_v<T, uint8_t>) {
        // The path is the index, with no range check, so the forms must stand in the order of
        // CpuPath's values.
        return std::array{CFA_SmoothGreen8uPlain, CFA_SmoothGreen8uSse,
                          CFA_SmoothGreen8uAvx2}[static_cast<int>(path)];
    } else {
        return std::array{CFA_SmoothGreen16uPlain, CFA_SmoothGreen16uSse,
                          CFA_SmoothGreen16uAvx2}[static_cast<int>(path)];
    }
}

template <class T>
AddDiffFn<T>* AddDiffFor(CpuPath path) {
    return path == CpuPath::kPortable ? CFA_AddDiff<T> : PIXTUNE_SIMD_KERNEL(path, CFA_AddDiff<T>);
}

// The templates are defined in this source file, so other files can link only to the sample types
// instantiated here.
template SmoothGreenFn<uint8_t>* SmoothGreenFor<uint8_t>(CpuPath);
template SmoothGreenFn<uint16_t>* SmoothGreenFor<uint16_t>(CpuPath);
template AddDiffFn<uint8_t>* AddDiffFor<uint8_t>(CpuPath);
template AddDiffFn<uint16_t>* AddDiffFor<uint16_t>(CpuPath);

}  // namespace pixtune::cfa
#endif
