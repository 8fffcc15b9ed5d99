// The ray filter on one float channel of a colour image. Float sums depend on their order, so every
// form adds the window row by row and the rays one by one.
#pragma once

#include <array>
#include <limits>

#include "noise_filter/ray_filter.h"
#include "runtime/cpu_level.h"
#include "runtime/plane.h"

namespace pixtune::denoise {

inline constexpr float kRayLength = 3;

// Below this total the rays have no weight.
inline constexpr float kMinWeight = std::numeric_limits<float>::epsilon();

struct ChannelFilter {
    std::array<float, noise_filter::kCurvePoints> levels;
    float curveOffset;  // added to the box mean before it indexes `levels`
    float strength;     // in 128ths
};

// `src` has a border of kRayBorder pixels, and rows of at least 8.
void FilterChannel(Plane<const float> src, Plane<float> dst, const ChannelFilter& filter);

using FilterChannelFn = decltype(FilterChannel);
FilterChannelFn* VectorFilterChannel(CpuPath path);

}  // namespace pixtune::denoise
