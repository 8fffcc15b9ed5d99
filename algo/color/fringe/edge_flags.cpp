// The 3 x 3 passes work in the narrowest type that holds their sums, and the compiler vectorises
// them as they stand.
#include "fringe/edge_flags.h"

#include <algorithm>

#include "rgb.h"
#include "runtime/mirror.h"

namespace pixtune::color {
namespace {

// Marks the pixels of an image that lie on or among strong edges of its green channel. Green is
// copied into a plane with a border of one pixel, a Sobel filter turns it into a mask of 0 and 1,
// and a last pass also flags pixels that edges mostly surround. Each pass reads the neighbours of
// every pixel, so the border of its input has to be mirrored before it runs, and its output has to
// be another plane.
constexpr auto& COLOR_PFCMirrorBorder = MirrorBorder<uint8_t, 1>;

// A pixel's place in three rows of a plane with a border.
struct Neighborhood {
    // Each points at the centre column, so the valid indices are -1, 0 and 1.
    const uint8_t* above;
    const uint8_t* middle;
    const uint8_t* below;
};

template <class Rule>
void ForEachNeighborhood(Plane<const uint8_t> src, Plane<uint8_t> dst, Rule rule) {
    for (int y = 0; y < src.height; ++y) {
        const uint8_t* row = src.Row(y);
        uint8_t* out = dst.Row(y);
        for (int x = 0; x < src.width; ++x) {
            out[x] = rule(Neighborhood{row + x - src.stride, row + x, row + x + src.stride});
        }
    }
}

void ExtractGreen(Plane<const uint8_t, 3> image, Plane<uint8_t> green) {
    const CpuPath path = CurrentCpuPath();
    for (int y = 0; y < image.height; ++y) {
        // The vector routine returns how many columns it has done, and the scalar loop finishes
        // the row from there.
        int x = path == CpuPath::kPortable
                    ? 0
                    : ExtractGreenVectors(path, image.Row(y), green.Row(y), image.width);
        for (; x < image.width; ++x) green.Row(y)[x] = image.Pixel(x, y)[kGreen];
    }
}

int16_t Magnitude(int16_t value) {
    return std::max<int16_t>(value, -value);
}

void COLOR_PFCEdgeMask(Plane<const uint8_t> green, int16_t threshold, Plane<uint8_t> mask) {
    ForEachNeighborhood(green, mask, [threshold](const Neighborhood& at) {
        // The two diagonal differences serve both gradients: their sum gives the corner terms of
        // `across`, their difference those of `down`. With 100 in the left column and 150 in the
        // other two, both are 50, so across = 50 + 50 + 2 * 50 = 200 and down = 0, which passes a
        // threshold of 180.
        const int16_t falling = at.below[1] - at.above[-1];
        const int16_t rising = at.above[1] - at.below[-1];
        const int16_t across = falling + rising + 2 * (at.middle[1] - at.middle[-1]);
        const int16_t down = falling - rising + 2 * (at.below[0] - at.above[0]);
        // Each gradient is at most 4 * 255 = 1020, so the sum of at most 2040 fits an int16_t.
        return static_cast<int16_t>(Magnitude(across) + Magnitude(down)) > threshold;
    });
    COLOR_PFCMirrorBorder(mask, 1);
}

uint8_t COLOR_PFCNearEdge(const Neighborhood& mask) {
    constexpr uint8_t kSurrounded = 6;  // of 9
    const auto sumOf = [](const uint8_t* row) { return row[-1] + row[0] + row[1]; };
    const uint8_t edges = sumOf(mask.above) + sumOf(mask.middle) + sumOf(mask.below);
    // The count matters only when the pixel itself is 0, so it then means six of the eight
    // neighbours.
    return mask.middle[0] | (edges >= kSurrounded ? 1 : 0);
}

}  // namespace

void FlagEdges(Plane<const uint8_t, 3> image, int threshold, Plane<uint8_t> flags,
               MemoryPlan work) {
    const auto takeBordered = [&] {
        return work.TakePlane<uint8_t>(int64_t{image.width} + 2, int64_t{image.height} + 2)
            .Inset(1);
    };
    const Plane<uint8_t> green = takeBordered();
    const Plane<uint8_t> mask = takeBordered();
    ExtractGreen(image, green);
    COLOR_PFCMirrorBorder(green, 1);
    COLOR_PFCEdgeMask(green, threshold, mask);
    ForEachNeighborhood(mask, flags, COLOR_PFCNearEdge);
}

}  // namespace pixtune::color
