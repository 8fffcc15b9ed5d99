// The noise-steered filter of BF and DDS. Eight rays leave each pixel. A ray weighs as much as the
// spread of its samples stays below the noise level at the pixel's box mean, and the pixel moves
// towards the weighted mean of the rays' means. So a flat area is averaged, an edge only along
// itself, and a pixel without a quiet ray keeps its value.
#pragma once

#include <array>
#include <cstdint>

#include "noise_filter/noise_level.h"
#include "runtime/plane.h"

namespace pixtune::noise_filter {

// Pixels that the filters read beyond each side of their source.
inline constexpr int kRayBorder = 2;
inline constexpr int kBayerRayBorder = 4;

inline constexpr int kRayCount = 8;

// The step along each ray, anticlockwise from the right. Ray k + 4 is opposite ray k.
constexpr std::array<ptrdiff_t, kRayCount> RaySteps(ptrdiff_t stride) {
    return {1, 1 - stride, -stride, -1 - stride, -1, stride - 1, stride, stride + 1};
}

struct RayFilter {
    NoiseLevels levels;
    int depth = 8;         // of the samples
    int strength = kUnit;  // the weighted mean's share of the result

    // The weighted mean is an integer quotient, except in the first `floatColumns` columns at
    // levels of up to `maxFloatLevel`. There it is divided in single precision, which can give one
    // more or one less once the weighted sum passes 2^24: never for 8 bits at levels below 8192.
    int floatColumns = 0;
    int64_t maxFloatLevel = INT64_MAX;
};

// Both filters take uint8_t or uint16_t samples, need no scratch, and give the same result on every
// CPU path. Rows are independent, so a caller may pass any band of them; `dst` has the size of
// `src` and does not overlap it or its border.

// A ray is the pixel and the next two. Its mean falls just short of a third of their sum, so a flat
// area comes out one step darker.
template <class T>
void FilterRays(Plane<const T> src, Plane<T> dst, const RayFilter& filter);

// The means take only samples of the pixel's own colour. `firstGreen` is the column, 0 or 1, of the
// first green sample in the first row of `src`.
template <class T>
void FilterBayerRays(Plane<const T> src, Plane<T> dst, int firstGreen, const RayFilter& filter);

}  // namespace pixtune::noise_filter
