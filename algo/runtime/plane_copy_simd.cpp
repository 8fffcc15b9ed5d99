// Splitting and merging packed pixels a vector at a time. The last vector of a row overlaps the
// one before it.
#include "plane_copy_simd.h"

#include <algorithm>

#include "runtime/simd_targets.h"

// Must name this very file, because foreach_target.h includes it again to compile the kernels for
// another target.
#define HWY_TARGET_INCLUDE "plane_copy_simd.cpp"
#include <hwy/foreach_target.h>

#include "runtime/simd_ops.h"

HWY_BEFORE_NAMESPACE();
namespace pixtune::HWY_NAMESPACE {

constexpr hn::ScalableTag<uint8_t> kBytes;
constexpr int kLanes = hn::MaxLanes(kBytes);
// Keeps width - kLanes from going negative for any row that callers may pass.
static_assert(kLanes <= kMinVectorCopyWidth);

void SplitRGB8(Plane<const uint8_t, 3> packed, const std::array<Plane<uint8_t>, 3>& planes) {
    for (int y = 0; y < packed.height; ++y) {
        uint8_t* const rows[] = {planes[0].Row(y), planes[1].Row(y), planes[2].Row(y)};
        for (int next = 0; next < packed.width; next += kLanes) {
            // The last step is pulled back to end exactly at the row's end. With 70 pixels and 32
            // lanes the steps start at 0, 32 and 38, so pixels 38 to 63 are written twice with the
            // same values, and nothing past pixel 69 is touched.
            const int x = std::min(next, packed.width - kLanes);
            hn::Vec<decltype(kBytes)> first, second, third;
            hn::LoadInterleaved3(kBytes, packed.Pixel(x, y), first, second, third);
            hn::StoreU(first, kBytes, rows[0] + x);
            hn::StoreU(second, kBytes, rows[1] + x);
            hn::StoreU(third, kBytes, rows[2] + x);
        }
    }
}

void MergeRGB8(const std::array<Plane<const uint8_t>, 3>& planes, Plane<uint8_t, 3> packed) {
    const KRAISP_SIZE size = planes[0].Size();
    for (int y = 0; y < size.nHeight; ++y) {
        const uint8_t* const rows[] = {planes[0].Row(y), planes[1].Row(y), planes[2].Row(y)};
        for (int next = 0; next < size.nWidth; next += kLanes) {
            // Pulled back in the same way, which keeps both the loads and the packed store inside
            // their rows.
            const int x = std::min(next, size.nWidth - kLanes);
            hn::StoreInterleaved3(hn::LoadU(kBytes, rows[0] + x), hn::LoadU(kBytes, rows[1] + x),
                                  hn::LoadU(kBytes, rows[2] + x), kBytes, packed.Pixel(x, y));
        }
    }
}

}  // namespace pixtune::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace pixtune {

// Any path but kAvx2 gets the SSE4 form, so the caller must have dealt with kPortable before.
decltype(&ALG_SplitRGB8) VectorSplitRGB8(CpuPath path) {
    return PIXTUNE_SIMD_KERNEL(path, SplitRGB8);
}

decltype(&ALG_MergeRGB8) VectorMergeRGB8(CpuPath path) {
    return PIXTUNE_SIMD_KERNEL(path, MergeRGB8);
}

}  // namespace pixtune
#endif
