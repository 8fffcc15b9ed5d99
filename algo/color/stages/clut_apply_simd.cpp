// The vector forms of the CLUT kernels. Neighbours may lie in different cells, so the lanes are the
// channels of one pixel.
#include "runtime/simd_targets.h"
#include "stages/clut_apply.h"

// Highway compiles this file once per target by including it again through this path.
#define HWY_TARGET_INCLUDE "stages/clut_apply_simd.cpp"
#include <hwy/foreach_target.h>

#include "runtime/simd_ops.h"

HWY_BEFORE_NAMESPACE();
namespace pixtune::color::HWY_NAMESPACE {

namespace hn = hwy::HWY_NAMESPACE;
namespace simd = pixtune::HWY_NAMESPACE;

// Fixed at 128 bits on every target: four lanes, three for the channels of a pixel and one spare.
constexpr hn::Full128<float> kFloats;
constexpr hn::Full128<int32_t> kInts;
using Pixel = hn::Vec128<float>;

// Replaces each colour by map(red, green, blue), limited to 0..max.
template <class T, class Map>
HWY_INLINE void MapPixelLanes(PixelRun<T> run, int max, Map map) {
    const Pixel limit = hn::Set(kFloats, max);
    // For blue-first pixels red is at index 2 and blue at 0. The map sees red, green and blue in
    // either case.
    const int red = run.blueFirst ? kBlue : kRed;
    const int blue = kBlue - red;
    for (; run.count > 0; run = run.After(1)) {
        // The whole pixel is read before it is written, so source and destination may be the same.
        const Pixel mapped = map(run.src[red], run.src[kGreen], run.src[blue]);
        // The store goes through a buffer with room for all the lanes. Written straight to the
        // image, the spare lane could spill into the next pixel.
        T result[hn::MaxLanes(kInts)];
        simd::StoreNarrowed(hn::ConvertTo(kInts, hn::Min(mapped, limit)), result);
        run.dst[red] = result[kRed];
        run.dst[kGreen] = result[kGreen];
        run.dst[blue] = result[kBlue];
    }
}

void EvaluateClutVectors(const ByteRun& run, const ClutPolynomials& polynomials) {
    using enum ClutCell::Term;
    const ClutPolynomials clut = polynomials;  // out of reach of the byte stores
    float levels[kByteLevels];  // a load spreads over the lanes at no cost; a conversion does not
    for (int level = 0; level < kByteLevels; ++level) levels[level] = level;

    MapPixelLanes(run, kByteMax, [&](int red, int green, int blue) HWY_ATTR {
        const ClutCell& cell = clut.CellOf(red, green, blue);
        // Each load takes four floats, so a term needs a readable float after its three channels.
        const auto of = [&](ClutCell::Term term)
                            HWY_ATTR { return hn::LoadU(kFloats, cell.Of(term)); };
        const Pixel r = hn::Set(kFloats, levels[red]);
        const Pixel g = hn::Set(kFloats, levels[green]);
        const Pixel b = hn::Set(kFloats, levels[blue]);
        // The same order of operations as the portable Evaluate. A fused multiply-add would round
        // once instead of twice and could change a level.
        const Pixel withBlue = ((of(kRGB) * r + of(kGB)) * g + of(kRB) * r + of(kB)) * b;
        const Pixel value = withBlue + (of(kRG) * r + of(kG)) * g + of(kR) * r + of(k1);
        return value * hn::Set(kFloats, clut.levelsPerUnit);
    });
}

// Where a sample lies along one axis of the grid. Offsets count floats.
struct AxisPlace {
    int lower;
    // Zero on the last node, so the upper neighbour is the node itself and nothing is read past
    // the grid.
    int toUpper;
    Pixel fraction;

    [[nodiscard]] HWY_INLINE Pixel Lerp(Pixel from, Pixel to) const {
        return from + (to - from) * fraction;
    }
};

void InterpolateClutVectors(const PixelRun<uint16_t>& run, const PreparedClut& clut, int max) {
    const float* const nodes = clut.Nodes();
    const int size = clut.Size();
    const int last = size - 1;
    const float step = 1.0F / max;
    const Pixel perUnit = hn::Set(kFloats, 1.0F / clut.Scale());
    const auto place = [&](int sample, int stride) HWY_ATTR {
        // With 17 nodes and a maximum of 1023, sample 512 lies at about 8.008: node 8, fraction
        // 0.008. The cast finds the lower node because positions are never negative.
        const float position = std::min(sample, max) * step * last;
        const int node = static_cast<int>(position);
        return AxisPlace{node * stride, node < last ? stride : 0,
                         hn::Set(kFloats, position - node)};
    };

    MapPixelLanes(run, max, [&](int red, int green, int blue) HWY_ATTR {
        // Nodes keep their three channels together, with blue moving fastest. For 17 nodes a side,
        // a step is 867 floats in red, 51 in green and 3 in blue.
        const AxisPlace r = place(red, size * size * kChannels);
        const AxisPlace g = place(green, size * kChannels);
        const AxisPlace b = place(blue, kChannels);
        const auto alongRed = [&](const float* node) HWY_ATTR {
            // A node has three channels but a load takes four floats, so the prepared nodes must
            // stay readable for one float past the last node.
            return r.Lerp(hn::LoadU(kFloats, node), hn::LoadU(kFloats, node + r.toUpper));
        };
        const auto alongGreen = [&](const float* node) HWY_ATTR {
            return g.Lerp(alongRed(node), alongRed(node + g.toUpper));
        };
        const float* const corner = nodes + r.lower + g.lower + b.lower;
        // Axes and scaling follow the order of COLOR_CLUTLookupFloat, with red innermost and blue
        // last.
        return b.Lerp(alongGreen(corner), alongGreen(corner + b.toUpper)) * perUnit *
               hn::Set(kFloats, max);
    });
}

}  // namespace pixtune::color::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace pixtune::color {

// Reached only for vector paths; the callers run kPortable themselves. The kernel finishes the
// whole run, so no count is returned.
void EvaluateClutVectors(CpuPath path, const ByteRun& run, const ClutPolynomials& clut) {
    PIXTUNE_SIMD_KERNEL(path, EvaluateClutVectors)(run, clut);
}

void InterpolateClutVectors(CpuPath path, const PixelRun<uint16_t>& run, const PreparedClut& clut,
                            int max) {
    PIXTUNE_SIMD_KERNEL(path, InterpolateClutVectors)(run, clut, max);
}

}  // namespace pixtune::color
#endif
