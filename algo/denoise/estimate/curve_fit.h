// From the local noise at many pixels to a noise curve.
//
// One pixel says little, and intensities are unevenly common. So the samples are averaged in groups
// of equal population, which gives equally reliable points wherever the image has pixels. The line
// through those points is smoothed, and then read at the curve's 256 intensities.
#pragma once

#include <array>
#include <span>

#include "profile/view.h"

namespace pixtune::denoise {

// A standard deviation at an intensity, both in the plane's own units.
struct NoisePoint {
    float intensity;
    float noise;
};

// The first `count` points are in use, in ascending order of intensity.
struct PointList {
    std::array<NoisePoint, kCurvePoints> points{};
    int count = 0;

    [[nodiscard]] std::span<NoisePoint> Used() { return std::span(points).first(count); }
};

// Sorts `samples` by intensity and averages them in up to 256 groups of equal population. Samples
// whose noise reaches `outlierLimit` are edges: they are left out, and so is a group that has
// nothing else. There is always at least one point. `spare` has room for as many samples again.
PointList DENOISE_SortGroupByMean(std::span<NoisePoint> samples, NoisePoint* spare,
                                  float outlierLimit);

// Replaces each noise by the mean of the curve around it, several times over.
void DENOISE_SmoothNoiseCurve(std::span<NoisePoint> points);

// Resamples the points, each of which falls into bin (intensity + offset) >> shift.
std::array<float, kCurvePoints> DENOISE_BinNoiseCurve(std::span<const NoisePoint> points, int shift,
                                                      float offset);

// All of the above, for samples of `depth` bits.
ChannelNoise FitNoiseCurve(std::span<NoisePoint> samples, NoisePoint* spare, int depth,
                           float offset);

}  // namespace pixtune::denoise
