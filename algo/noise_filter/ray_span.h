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

// As a `maxFloatLevel`: no level is this low.
inline constexpr int64_t kNoFloatLevel = -1;

enum class RayShape { kLine, kBayer };

template <class T>
struct RaySpan {
    const T* src;
    ptrdiff_t stride;
    const T* boxMeans;
    T* dst;
    int count;
    int firstGreen;         // 0 or 1; for kBayer
    int64_t maxFloatLevel;  // of the pixels that take the float quotient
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

struct RaySums {
    int64_t weights = 0;
    int64_t weightedMeans = 0;
};

template <RayShape Shape, class T>
RaySums WeighRays(const T* centre, ptrdiff_t stride, int64_t level, bool green) {
    const auto steps = RaySteps(stride);
    RaySums sums;
    for (int k = 0; k < kRayCount; ++k) {
        const Ray ray = Shape == RayShape::kLine
                            ? TraceLineRay(centre, steps[k])
                            : TraceBayerRay(centre, steps[k], green && IsDiagonal(k));
        const int64_t weight = std::max<int64_t>(level - ray.spread, 0);
        sums.weights += weight;
        sums.weightedMeans += weight * ray.mean;
    }
    return sums;
}

// Moves a sample towards the weighted mean of its rays, if they have any weight.
template <class T>
T DENOISE_BfWeightedBlend(T own, RaySums sums, bool inFloat, const RayFilter& filter) {
    const int maxSample = MaxSample(filter.depth);
    int target = own;
    if (sums.weights != 0) {
        target = inFloat ? static_cast<int>(static_cast<float>(sums.weightedMeans) /
                                            static_cast<float>(sums.weights))
                         : ClampSample<int>(sums.weightedMeans / sums.weights, maxSample);
    }
    const int blend = (kUnit - filter.strength) * own + filter.strength * target;
    return ClampSample<T>((blend + kUnit / 2) >> kUnitShift, maxSample);
}

template <RayShape Shape, class T>
void FilterSpan(const RaySpan<T>& span, const RayFilter& filter) {
    for (int x = 0; x < span.count; ++x) {
        const int64_t level = filter.levels[span.boxMeans[x]];
        const RaySums sums =
            WeighRays<Shape>(span.src + x, span.stride, level, x % 2 == span.firstGreen);
        span.dst[x] =
            DENOISE_BfWeightedBlend(span.src[x], sums, level <= span.maxFloatLevel, filter);
    }
}

template <class T>
using FilterSpanFn = void(const RaySpan<T>&, const RayFilter&);

// The fastest form for this processor. All give the same samples.
template <RayShape Shape, class T>
FilterSpanFn<T>* ChooseFilterSpan();

}  // namespace pixtune::noise_filter
