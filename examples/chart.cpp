/*
 * Holds the chart's layout and judges pictures by it. IsOnChart and PatchAt turn a pixel into a
 * place on the chart, while MeasurePatches goes the other way, from patch to pixels, using the
 * same constants. MeanDeltaE feeds the measured colours and the reference ones through ToLab and
 * averages the distances.
 */
#include "chart.h"

#include <cmath>

namespace demo {
namespace {

constexpr int kColumns = 6;
constexpr int kRows = 4;
constexpr int kPatchSide = 116;
constexpr int kGap = 16;
// From one patch's start to the next: 132 pixels, so the second column starts at 64 + 132 = 196.
constexpr int kPitch = kPatchSide + kGap;
constexpr int kLeft = 64;  // of the first patch
constexpr int kTop = 64;

using Lab = std::array<double, 3>;

Lab ToLab(const uint8_t* srgb) {
    const auto tristimulus = [&](double red, double green, double blue) {
        const double white = red + green + blue;
        // Dividing by the row's sum scales white to 1 on each axis. Equal R, G and B therefore
        // give x = y = z, and a and b of 0.
        const double ratio = (red * SrgbToLinear(srgb[0]) + green * SrgbToLinear(srgb[1]) +
                              blue * SrgbToLinear(srgb[2])) /
                             white;
        // Near black the cube root is too steep, so CIELAB uses a straight line there.
        return ratio > 0.008856 ? std::cbrt(ratio) : 7.787 * ratio + 16.0 / 116;
    };
    const double x = tristimulus(0.4124, 0.3576, 0.1805);
    const double y = tristimulus(0.2126, 0.7152, 0.0722);
    const double z = tristimulus(0.0193, 0.1192, 0.9505);
    return {116 * y - 16, 500 * (x - y), 200 * (y - z)};
}

}  // namespace

// clang-format off
const PatchColours kChartSrgb = {
    115,  82,  68,  194, 150, 130,   98, 122, 157,   87, 108,  67,  133, 128, 177,  103, 189, 170,
    214, 126,  44,   80,  91, 166,  193,  90,  99,   94,  60, 108,  157, 188,  64,  224, 163,  46,
     56,  61, 150,   70, 148,  73,  175,  54,  60,  231, 199,  31,  187,  86, 149,    8, 133, 161,
    243, 243, 242,  200, 200, 200,  160, 160, 160,  122, 122, 121,   85,  85,  85,   52,  52,  52};
// clang-format on

double SrgbToLinear(double level) {
    const double encoded = level / 255;
    return encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
}

// Includes a border as wide as the gaps. On the right and at the bottom it is the last pitch's own
// gap: x runs from 48 to 855, y from 48 to 591.
bool IsOnChart(int x, int y) {
    return x >= kLeft - kGap && x < kLeft + kColumns * kPitch && y >= kTop - kGap &&
           y < kTop + kRows * kPitch;
}

std::optional<int> PatchAt(int x, int y) {
    // The left and top borders must go before the remainders are taken: at x = 60, -4 % 132 is -4,
    // which would pass for a patch.
    if (!IsOnChart(x, y) || x < kLeft || y < kTop) return std::nullopt;
    if ((x - kLeft) % kPitch >= kPatchSide || (y - kTop) % kPitch >= kPatchSide) {
        return std::nullopt;
    }
    // Row by row from the top left: (200, 200) is in row 1, column 1, so patch 7.
    return (y - kTop) / kPitch * kColumns + (x - kLeft) / kPitch;
}

PatchColours MeasurePatches(const Picture& picture) {
    // Only the middle 58 x 58 pixels count, which keeps blurred or sharpened edges out of the
    // mean.
    constexpr int kSide = kPatchSide / 2;
    PatchColours colours{};
    // Walks the channels of all patches: i = 22 is patch 7, channel 1, its green.
    for (int i = 0; i < 3 * kPatches; ++i) {
        const int patch = i / 3;
        const int left = kLeft + patch % kColumns * kPitch + kSide / 2;
        const int top = kTop + patch / kColumns * kPitch + kSide / 2;
        double sum = 0;
        for (int y = top; y < top + kSide; ++y) {
            for (int x = left; x < left + kSide; ++x) sum += picture[3 * (y * kWidth + x) + i % 3];
        }
        colours[i] = static_cast<uint8_t>(std::lround(sum / (kSide * kSide)));
    }
    return colours;
}

double MeanDeltaE(const Picture& picture) {
    const PatchColours measured = MeasurePatches(picture);
    double sum = 0;
    for (int i = 0; i < 3 * kPatches; i += 3) {
        const Lab is = ToLab(&measured[i]);
        const Lab should = ToLab(&kChartSrgb[i]);
        sum += std::hypot(is[0] - should[0], is[1] - should[1], is[2] - should[2]);
    }
    return sum / kPatches;
}

}  // namespace demo
