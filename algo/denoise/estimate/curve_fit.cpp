#include "estimate/curve_fit.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <numeric>
#include <optional>

namespace pixtune::denoise {
namespace {

constexpr int kOutlierLimit8 = 50;  // on the 8-bit scale
constexpr float kNoiseFloor = 0.5F;

constexpr float kSmoothingRadius = 7.0F;  // in units of intensity, as is the step
constexpr float kSmoothingStep = 0.05F;
constexpr int kSmoothingPasses = 5;
constexpr int kRaisingPasses = 3;  // the later passes only cut peaks

// Orders as the float does.
uint32_t SortKey(float value) {
    constexpr uint32_t kSign = 0x80000000;
    const auto bits = std::bit_cast<uint32_t>(value);
    return (bits & kSign) != 0 ? ~bits : bits | kSign;
}

// A stable radix sort: a flat field, where most keys are equal, costs no more than any other.
// The result lies in `samples` or in `spare`.
std::span<NoisePoint> SortByIntensity(std::span<NoisePoint> samples, NoisePoint* spare) {
    constexpr int kDigitBits = 11;
    constexpr uint32_t kDigitValues = 1 << kDigitBits;
    std::span<NoisePoint> sorted(spare, samples.size());
    for (int shift = 0; shift < std::numeric_limits<uint32_t>::digits; shift += kDigitBits) {
        const auto digit = [shift](const NoisePoint& sample) {
            return (SortKey(sample.intensity) >> shift) % kDigitValues;
        };
        std::array<size_t, kDigitValues> places{};
        for (const NoisePoint& sample : samples) ++places[digit(sample)];
        std::exclusive_scan(places.begin(), places.end(), places.begin(), size_t{0});
        for (const NoisePoint& sample : samples) sorted[places[digit(sample)]++] = sample;
        std::swap(samples, sorted);
    }
    return samples;
}

// A group may hold a hundred thousand samples: float sums would drift, and disorder the groups.
std::optional<NoisePoint> MeanOfInliers(std::span<const NoisePoint> group, float outlierLimit) {
    double intensity = 0;
    double noise = 0;
    double count = 0;
    for (const NoisePoint& sample : group) {
        if (sample.noise >= outlierLimit) continue;
        intensity += sample.intensity;
        noise += sample.noise;
        ++count;
    }
    if (count == 0) return std::nullopt;
    return NoisePoint{static_cast<float>(intensity / count), static_cast<float>(noise / count)};
}

// The first of the points that lie nearest to `intensity`.
size_t NearestPoint(std::span<const NoisePoint> points, float intensity) {
    const auto distance = [&](const NoisePoint& p) { return std::abs(p.intensity - intensity); };
    const auto isBelow = [&](const NoisePoint& p) { return p.intensity < intensity; };
    auto nearest = std::partition_point(points.begin(), points.end(), isBelow);
    if (nearest == points.begin()) return 0;

    const float below = distance(nearest[-1]);
    if (nearest == points.end() || below <= distance(*nearest)) {
        const auto isFarther = [&](const NoisePoint& p) { return distance(p) > below; };
        nearest = std::partition_point(points.begin(), nearest, isFarther);
    }
    return nearest - points.begin();
}

// The polyline that starts at the origin, joins the points, and runs on level after the last.
float NoiseAt(std::span<const NoisePoint> points, float intensity) {
    constexpr float kMinRun = 1e-6F;
    const size_t nearest = NearestPoint(points, intensity);
    const size_t end = points[nearest].intensity > intensity ? nearest : nearest + 1;
    if (end == points.size()) return points.back().noise;

    const NoisePoint left = end == 0 ? NoisePoint{0, 0} : points[end - 1];
    const NoisePoint right = points[end];
    const float run = right.intensity - left.intensity;
    const float slope = std::abs(run) < kMinRun ? 0 : (right.noise - left.noise) / run;
    return right.noise + (intensity - right.intensity) * slope;
}

// The window narrows towards the ends of the curve, so as to stay centred.
float SmoothingRadius(std::span<const NoisePoint> points, float centre) {
    const float first = points.front().intensity;
    const float last = points.back().intensity;
    if (first > centre - kSmoothingRadius) return centre - first;
    if (last < centre + kSmoothingRadius) return last - centre;
    return kSmoothingRadius;
}

// The mean of the polyline over the window, sampled in small steps.
float MeanNoiseAround(std::span<const NoisePoint> points, NoisePoint centre) {
    const float radius = SmoothingRadius(points, centre.intensity);
    const float end = centre.intensity + radius;
    float sum = 0;
    int count = 0;
    for (float at = centre.intensity - radius; at - end <= std::numeric_limits<float>::epsilon();
         at += kSmoothingStep) {
        sum += NoiseAt(points, at);
        ++count;
    }
    return count == 0 ? centre.noise : sum / static_cast<float>(count);
}

int32_t ToCurveUnits(float noise) {
    return static_cast<int32_t>(noise * kCurveUnit + 0.5F);
}

}  // namespace

PointList DENOISE_SortGroupByMean(std::span<NoisePoint> samples, NoisePoint* spare,
                                  float outlierLimit) {
    const std::span<const NoisePoint> sorted = SortByIntensity(samples, spare);
    const size_t groups = std::clamp<size_t>(sorted.size(), 1, kCurvePoints);
    const auto population =
        static_cast<size_t>(static_cast<float>(sorted.size()) / static_cast<float>(groups));

    PointList list;
    for (size_t i = 0; i < groups; ++i) {
        // The last group takes the remainder.
        const auto group =
            sorted.subspan(i * population, i + 1 < groups ? population : std::dynamic_extent);
        if (const auto mean = MeanOfInliers(group, outlierLimit)) list.points[list.count++] = *mean;
    }
    list.count = std::max(list.count, 1);  // without any group, one point of no noise
    return list;
}

void DENOISE_SmoothNoiseCurve(std::span<NoisePoint> points) {
    for (int pass = 0; pass < kSmoothingPasses; ++pass) {
        std::array<float, kCurvePoints> means{};
        for (size_t i = 0; i < points.size(); ++i) means[i] = MeanNoiseAround(points, points[i]);
        for (size_t i = 0; i < points.size(); ++i) {
            points[i].noise =
                pass < kRaisingPasses ? means[i] : std::min(means[i], points[i].noise);
        }
    }
}

std::array<float, kCurvePoints> DENOISE_BinNoiseCurve(std::span<const NoisePoint> points, int shift,
                                                      float offset) {
    const auto binOf = [&](const NoisePoint& point) {
        return std::clamp(static_cast<int>(point.intensity + offset) >> shift, 0, kCurvePoints - 1);
    };
    std::array<float, kCurvePoints> curve{};
    std::array<int, kCurvePoints> counts{};
    for (const NoisePoint& point : points) {
        curve[binOf(point)] += point.noise;
        ++counts[binOf(point)];
    }

    // Straight lines join the filled bins.
    const int first = binOf(points.front());
    int previous = first;
    for (int bin = first; bin < kCurvePoints; ++bin) {
        if (counts[bin] == 0) continue;
        curve[bin] /= static_cast<float>(counts[bin]);
        const float rise = curve[bin] - curve[previous];
        const int run = bin - previous;
        for (int i = 1; i < run; ++i) {
            curve[previous + i] =
                curve[previous] + static_cast<float>(i) * rise / static_cast<float>(run);
        }
        previous = bin;
    }
    std::fill(curve.begin(), curve.begin() + first, curve[first]);
    std::fill(curve.begin() + previous + 1, curve.end(), points.back().noise);
    return curve;
}

ChannelNoise FitNoiseCurve(std::span<NoisePoint> samples, NoisePoint* spare, int depth,
                           float offset) {
    const int shift = depth - kCurveIndexDepth;
    PointList list =
        DENOISE_SortGroupByMean(samples, spare, static_cast<float>(kOutlierLimit8 << shift));
    for (NoisePoint& point : list.Used()) point.noise += kNoiseFloor;
    DENOISE_SmoothNoiseCurve(list.Used());
    const std::array<float, kCurvePoints> curve = DENOISE_BinNoiseCurve(list.Used(), shift, offset);

    ChannelNoise noise;
    noise.level = ToCurveUnits(std::accumulate(curve.begin(), curve.end(), 0.0F) / kCurvePoints);
    std::iota(noise.bins.begin(), noise.bins.end(), 0);  // every bin has a value by now
    std::transform(curve.begin(), curve.end(), noise.curve.begin(), ToCurveUnits);
    return noise;
}

}  // namespace pixtune::denoise
