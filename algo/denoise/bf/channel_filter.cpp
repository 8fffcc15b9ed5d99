/*
 * Smooths one float channel along short rays while sparing edges. For each pixel, FilterPixel
 * looks up a noise level from the local mean, weighs the rays by how far their samples stay within
 * it, and blends the result with the pixel. Source and destination must be separate planes, as
 * later pixels still read the unfiltered neighbours.
 */
#include "bf/channel_filter.h"

#include <algorithm>
#include <cmath>

#include "noise_filter/box_mean.h"
#include "runtime/arithmetic.h"

namespace pixtune::denoise {
namespace {

using noise_filter::kUnit;
using noise_filter::kWindowRadius;

float DENOISE_LocalSigmaF32(const float* centre, ptrdiff_t stride, const ChannelFilter& filter) {
    float sum = 0;
    for (int dy = -kWindowRadius; dy <= kWindowRadius; ++dy) {
        for (int dx = -kWindowRadius; dx <= kWindowRadius; ++dx) sum += centre[dy * stride + dx];
    }
    // The offset moves colour differences about 0 into the table's range, and 0.5 makes the
    // truncation round: a mean of 99.6 with offset 0 gives 100.1, so entry 100.
    const float index = sum / noise_filter::kWindowArea + filter.curveOffset + 0.5F;
    return filter.levels[ClampSample<int>(index, noise_filter::kCurvePoints - 1)];
}

// Moves a value towards the weighted mean of its rays, if they have any weight.
float DENOISE_BfWeightedBlendF32(float own, float weightedMeans, float weights, float strength) {
    // Without weight the pixel keeps its value, which also avoids dividing by zero.
    const float target = weights < kMinWeight ? own : std::floor(weightedMeans / weights);
    return (strength * target + (kUnit - strength) * own) / kUnit;
}

float FilterPixel(const float* centre, ptrdiff_t stride, const ChannelFilter& filter) {
    const float level = DENOISE_LocalSigmaF32(centre, stride, filter);
    const float own = *centre;
    float weights = 0;
    float weightedMeans = 0;
    for (const ptrdiff_t step : noise_filter::RaySteps(stride)) {
        const float next = centre[step];
        const float last = centre[2 * step];
        const float mean = (own + next + last) / kRayLength;
        const float spread = std::abs(own - mean) + std::abs(next - mean) + std::abs(last - mean);
        // Samples 100, 103 and 106 have mean 103 and spread 6, so a level of 10 gives weight 4,
        // and a level of 6 or less gives none.
        const float weight = std::max(level - spread, 0.0F);
        weights += weight;
        weightedMeans += mean * weight;
    }
    return DENOISE_BfWeightedBlendF32(own, weightedMeans, weights, filter.strength);
}

}  // namespace

void FilterChannel(Plane<const float> src, Plane<float> dst, const ChannelFilter& filter) {
    for (int y = 0; y < src.height; ++y) {
        for (int x = 0; x < src.width; ++x) {
            dst.Row(y)[x] = FilterPixel(src.Pixel(x, y), src.stride, filter);
        }
    }
}

}  // namespace pixtune::denoise
