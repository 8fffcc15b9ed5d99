/*
 * Renders a synthetic 12-bit mosaic, row by row. For each pixel Capture calls ThroughTheLens,
 * which averages nine samples of LightAt through that pixel's colour filter and dims the result;
 * Capture then adds noise that grows with the signal and the gain. Only the random generator
 * carries state from one call to the next.
 */
#include "simulated_camera.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <random>

#include "chart.h"

namespace demo {
namespace {

using Light = std::array<double, 3>;  // red, green and blue, 0 to 1

constexpr double kFullScale = 4095;

// How much of each colour of light reaches a red, a green and a blue pixel.
constexpr Light kFilters[] = {{0.67, 0.25, 0.06}, {0.15, 0.68, 0.17}, {0.05, 0.28, 0.63}};

Light Grey(double level) {
    return {level, level, level};
}

// Spokes that grow finer towards the centre.
double Star(double x, double y) {
    // A spoke and its gap span 2 * pi * r / 36 pixels: about 30 at r = 170, but less than 2 at r =
    // 11.
    return std::sin(36 * std::atan2(y, x)) > 0 ? 0.8 : 0.04;
}

// Bars that grow finer towards the right.
double Bars(double x) {
    return std::sin(x * x / 1500 + x / 8) > 0 ? 0.8 : 0.04;
}

Light Rainbow(double turn) {
    const auto channel = [&](double offset) {
        // Without the clip at 0, squaring would turn the negative part of the wave into a second
        // hump.
        return 0.03 + 0.7 * std::pow(std::max(0.0, 0.35 + 0.65 * std::cos(2 * std::numbers::pi *
                                                                          (turn - offset))),
                                     2);
    };
    return {channel(0), channel(1.0 / 3), channel(2.0 / 3)};
}

Light Scene(double x, double y) {
    const int column = static_cast<int>(x);
    const int row = static_cast<int>(y);
    if (const std::optional<int> patch = PatchAt(column, row)) {
        const uint8_t* const srgb = &kChartSrgb[3 * *patch];
        return {SrgbToLinear(srgb[0]), SrgbToLinear(srgb[1]), SrgbToLinear(srgb[2])};
    }
    if (IsOnChart(column, row)) return Grey(0.02);
    if (std::hypot(x - 1066, y - 320) < 170) return Grey(Star(x - 1066, y - 320));
    if (x >= 48 && x < 1236 && y >= 640 && y < 760) return Rainbow((x - 48) / 1188);
    if (x >= 48 && x < 856 && y >= 792 && y < 912) return Grey(Bars(x - 48));
    if (x >= 888 && x < 1236 && y >= 792 && y < 912) return Grey(std::pow((x - 888) / 348, 2));
    return Grey(0.35);
}

Light LightAt(Subject subject, double x, double y) {
    if (subject == Subject::kWhiteWall) return Grey(0.8);
    return subject == Subject::kGreyRamp ? Grey(x / kWidth) : Scene(x, y);
}

// The light on one pixel, gathered from a little beyond it and dimmed away from the axis.
double ThroughTheLens(Subject subject, int x, int y, const Light& filter) {
    constexpr double kSpread[] = {-0.2, 0.5, 1.2};
    double sum = 0;
    for (const double down : kSpread) {
        for (const double across : kSpread) {
            const Light light = LightAt(subject, x + across, y + down);
            sum += filter[0] * light[0] + filter[1] * light[1] + filter[2] * light[2];
        }
    }
    const double offAxis = std::hypot(x - kWidth / 2, y - kHeight / 2) / kWidth;
    // Half a width from the centre this divides by 1.325 squared, so about 57% of the light
    // remains.
    return sum / 9 / std::pow(1 + 1.3 * offAxis * offAxis, 2);
}

}  // namespace

Mosaic Capture(Subject subject, float gain) {
    // Static, so that successive captures get different noise; the default seed still makes each
    // run of the program repeat the same sequence.
    static std::mt19937 random;
    std::normal_distribution<double> gaussian;
    const double stepsPerElectron = 0.4 * std::pow(10, gain / 20);
    const double readNoise = 4 * stepsPerElectron;

    Mosaic mosaic;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // The index is 0 (red) where both coordinates are even, 2 (blue) where both are odd,
            // and 1 (green) elsewhere.
            const double signal =
                kFullScale * ThroughTheLens(subject, x, y, kFilters[y % 2 + x % 2]);
            // Shot noise and read noise add as variances. For a signal of 1000 at 0 dB that is
            // sqrt(1000 * 0.4 + 1.6 * 1.6), about 20 steps; at 20 dB it is about 65.
            const double noise =
                std::sqrt(signal * stepsPerElectron + readNoise * readNoise) * gaussian(random);
            mosaic.push_back(
                static_cast<uint16_t>(std::lround(std::clamp(signal + noise, 0.0, kFullScale))));
        }
    }
    return mosaic;
}

}  // namespace demo
