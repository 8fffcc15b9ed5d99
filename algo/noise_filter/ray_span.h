// The ray filter over a stretch of one row, in its portable form.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "noise_filter/ray_filter.h"
#include "runtime/arithmetic.h"
#include "runtime/cpu_level.h"

namespace pixtune::noise_filter {

// The most pixels in a span: few enough for their means and levels to lie on the stack.
inline constexpr int kMaxSpan = 512;

// 21845 / 65536 stands for 1 / 3.
inline constexpr uint32_t kThirdFactor = 21845;
inline constexpr int kThirdShift = 16;

enum class RayShape { kLine, kBayer };

template <class T>
struct RaySpan {
    const T* src;
    ptrdiff_t stride;
    const T* boxMeans;
    T* dst;
    int count;
    int firstGreen;  // 0 or 1; for kBayer
    bool inFloatColumns;
};

struct Ray {
    int mean;
    int spread;
};

template <class T>
Ray TraceLineRay(const T* centre, ptrdiff_t step) {
    const int own = centre[0];
    const int next = centre[step];
    const int last = centre[2 * step];
    const int mean = (own + next + last) * kThirdFactor >> kThirdShift;
    return {mean, std::abs(own - mean) + std::abs(next - mean) + std::abs(last - mean)};
}

// Every second sample of a ray has the centre's colour; along a green diagonal all have.
template <class T>
Ray TraceBayerRay(const T* centre, ptrdiff_t step, bool greenDiagonal) {
    const auto at = [&](int steps) -> int { return centre[steps * step]; };
    const int sum = at(0) + at(2) + (greenDiagonal ? at(1) + at(3) : at(-2) + at(4));
    return {sum / 4, std::abs(at(0) - at(2)) + std::abs(at(1) - at(3))};
}

constexpr bool IsDiagonal(int ray) {
    return ray % 2 == 1;
}

template <RayShape Shape, class T>
T FilterPixel(const RaySpan<T>& span, int x, const RayFilter& filter) {
    const T* centre = span.src + x;
    const auto steps = RaySteps(span.stride);
    const bool green = x % 2 == span.firstGreen;
    const int64_t level = filter.levels[span.boxMeans[x]];

    int64_t weights = 0;
    int64_t weightedMeans = 0;
    for (int k = 0; k < kRayCount; ++k) {
        const Ray ray = Shape == RayShape::kLine
                            ? TraceLineRay(centre, steps[k])
                            : TraceBayerRay(centre, steps[k], green && IsDiagonal(k));
        const int64_t weight = std::max<int64_t>(level - ray.spread, 0);
        weights += weight;
        weightedMeans += weight * ray.mean;
    }

    const int maxSample = MaxSample(filter.depth);
    int target = *centre;
    if (weights != 0) {
        target =
            span.inFloatColumns && level <= filter.maxFloatLevel
                ? static_cast<int>(static_cast<float>(weightedMeans) / static_cast<float>(weights))
                : ClampSample<int>(weightedMeans / weights, maxSample);
    }
    const int blend = (kUnit - filter.strength) * *centre + filter.strength * target;
    return ClampSample<T>((blend + kUnit / 2) >> kUnitShift, maxSample);
}

template <RayShape Shape, class T>
void FilterSpan(const RaySpan<T>& span, const RayFilter& filter) {
    for (int x = 0; x < span.count; ++x) span.dst[x] = FilterPixel<Shape>(span, x, filter);
}

template <class T>
using FilterSpanFn = void(const RaySpan<T>&, const RayFilter&);

// The fastest form for this processor. All give the same samples.
template <RayShape Shape, class T>
FilterSpanFn<T>* ChooseFilterSpan();

}  // namespace pixtune::noise_filter
