// The vector form of MapPixels. Compiled once for each target, hence the toggling guard.
#if defined(PIXTUNE_COLOR_PIXEL_MAP_SIMD_H) == defined(HWY_TARGET_TOGGLE)
#ifdef PIXTUNE_COLOR_PIXEL_MAP_SIMD_H
#undef PIXTUNE_COLOR_PIXEL_MAP_SIMD_H
#else
#define PIXTUNE_COLOR_PIXEL_MAP_SIMD_H
#endif

#include <utility>

#include "runtime/simd_ops.h"
#include "stages/pixel_map.h"

HWY_BEFORE_NAMESPACE();
namespace pixtune::color::HWY_NAMESPACE {

namespace hn = hwy::HWY_NAMESPACE;

using IntTag = hn::ScalableTag<int32_t>;
using Ints = hn::Vec<IntTag>;

// One colour in each 32-bit lane.
struct Colors {
    Ints red;
    Ints green;
    Ints blue;
};

// Replaces whole vectors of colours by map(Colors), whose results lie in the range of T, and
// returns how many pixels that covered. A lane holds several samples of a channel; taking them out
// by shift and mask, one position after another, needs no shuffle.
template <class T, class Map>
HWY_INLINE int MapPixelVectors(PixelRun<T> run, const Map& map) {
    constexpr int kSampleBits = 8 * sizeof(T);
    const hn::ScalableTag<T> samples;
    const IntTag ints;
    const int lanes = static_cast<int>(hn::Lanes(samples));
    const Ints sampleMask = hn::Set(ints, MaxSample(kSampleBits));

    int done = 0;
    for (; run.count >= lanes; run = run.After(lanes), done += lanes) {
        hn::Vec<decltype(samples)> red, green, blue;
        hn::LoadInterleaved3(samples, run.src, red, green, blue);
        if (run.blueFirst) std::swap(red, blue);

        Colors packed{hn::Zero(ints), hn::Zero(ints), hn::Zero(ints)};
#pragma GCC unroll 4
        for (int shift = 0; shift < 32; shift += kSampleBits) {
            const auto take = [&](auto channel) HWY_ATTR {
                return hn::And(hn::ShiftRightSame(hn::BitCast(ints, channel), shift), sampleMask);
            };
            const Colors result = map(Colors{take(red), take(green), take(blue)});
            packed.red = hn::Or(packed.red, hn::ShiftLeftSame(result.red, shift));
            packed.green = hn::Or(packed.green, hn::ShiftLeftSame(result.green, shift));
            packed.blue = hn::Or(packed.blue, hn::ShiftLeftSame(result.blue, shift));
        }

        if (run.blueFirst) std::swap(packed.red, packed.blue);
        hn::StoreInterleaved3(hn::BitCast(samples, packed.red), hn::BitCast(samples, packed.green),
                              hn::BitCast(samples, packed.blue), samples, run.dst);
    }
    return done;
}

}  // namespace pixtune::color::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif
