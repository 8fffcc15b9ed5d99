/*
 * Converts between packed three-sample pixels and three planes, with portable loops here and
 * vector forms elsewhere. Each public call picks one form for the whole image, from the row width
 * and the CPU path, and passes its arguments on unchanged.
 */
#include "runtime/plane_copy.h"

#include "plane_copy_simd.h"

namespace pixtune {
namespace {

void SplitRGB8(Plane<const uint8_t, 3> packed, const std::array<Plane<uint8_t>, 3>& planes) {
    for (int y = 0; y < packed.height; ++y) {
        const uint8_t* pixel = packed.Row(y);
        uint8_t* const rows[] = {planes[0].Row(y), planes[1].Row(y), planes[2].Row(y)};
        for (int x = 0; x < packed.width; ++x) {
            for (uint8_t* row : rows) row[x] = *pixel++;
        }
    }
}

void MergeRGB8(const std::array<Plane<const uint8_t>, 3>& planes, Plane<uint8_t, 3> packed) {
    // The first plane alone sets the size, so the other two and the packed image must hold at
    // least as much.
    const KRAISP_SIZE size = planes[0].Size();
    for (int y = 0; y < size.nHeight; ++y) {
        const uint8_t* const rows[] = {planes[0].Row(y), planes[1].Row(y), planes[2].Row(y)};
        uint8_t* pixel = packed.Row(y);
        for (int x = 0; x < size.nWidth; ++x) {
            for (const uint8_t* row : rows) *pixel++ = row[x];
        }
    }
}

// Narrow rows stay portable even on a fast CPU: a vector form starts its last step at width -
// lanes, which for 20 pixels and 32 lanes would lie 12 pixels before the row.
CpuPath PathFor(int width) {
    return width < kMinVectorCopyWidth ? CpuPath::kPortable : CurrentCpuPath();
}

}  // namespace

void ALG_SplitRGB8(Plane<const uint8_t, 3> packed, const std::array<Plane<uint8_t>, 3>& planes) {
    const CpuPath path = PathFor(packed.width);
    (path == CpuPath::kPortable ? SplitRGB8 : VectorSplitRGB8(path))(packed, planes);
}

void ALG_MergeRGB8(const std::array<Plane<const uint8_t>, 3>& planes, Plane<uint8_t, 3> packed) {
    const CpuPath path = PathFor(planes[0].width);
    (path == CpuPath::kPortable ? MergeRGB8 : VectorMergeRGB8(path))(planes, packed);
}

}  // namespace pixtune
