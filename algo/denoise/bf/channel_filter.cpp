#include "bf/channel_filter.h"

#include <algorithm>
#include <cmath>

#include "noise_filter/box_mean.h"
#include "runtime/arithmetic.h"

namespace pixtune::denoise {
namespace {

using noise_filter::kUnit;
using noise_filter::kWindowRadius;

float NoiseLevelAt(const float* centre, ptrdiff_t stride, const ChannelFilter& filter) {
    float sum = 0;
    for (int dy = -kWindowRadius; dy <= kWindowRadius; ++dy) {
        for (int dx = -kWindowRadius; dx <= kWindowRadius; ++dx) sum += centre[dy * stride + dx];
    }
    const float index = sum / noise_filter::kWindowArea + filter.curveOffset + 0.5F;
    return filter.levels[ClampSample<int>(index, noise_filter::kCurvePoints - 1)];
}

float FilterPixel(const float* centre, ptrdiff_t stride, const ChannelFilter& filter) {
    const float level = NoiseLevelAt(centre, stride, filter);
    const float own = *centre;
    float weights = 0;
    float weightedMeans = 0;
    for (const ptrdiff_t step : noise_filter::RaySteps(stride)) {
        const float next = centre[step];
        const float last = centre[2 * step];
        const float mean = (own + next + last) / kRayLength;
        const float spread = std::abs(own - mean) + std::abs(next - mean) + std::abs(last - mean);
        const float weight = std::max(level - spread, 0.0F);
        weights += weight;
        weightedMeans += mean * weight;
    }
    const float target = weights < kMinWeight ? own : std::floor(weightedMeans / weights);
    return (filter.strength * target + (kUnit - filter.strength) * own) / kUnit;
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
