// The numbers in these formulas are those of the CIE standards, where they have no names either.
#include "calibration/lab.h"

#include <cmath>

namespace pixtune::color {
namespace {

constexpr float kPi = 3.1415925F;
constexpr float kTurn = 2 * kPi;
constexpr float kNeutral = 1e-5F;  // a squared chroma below this has no hue

// Platforms' float maths functions differ in the last bit, and the calibrations' descent magnifies
// such a bit into another fit. Worked in double and rounded once, they agree on every platform.
float Pow(float base, float exponent) {
    return static_cast<float>(std::pow(double{base}, double{exponent}));
}
float Atan2(float y, float x) {
    return static_cast<float>(std::atan2(double{y}, double{x}));
}
float Cos(float angle) {
    return static_cast<float>(std::cos(double{angle}));
}
float Sin(float angle) {
    return static_cast<float>(std::sin(double{angle}));
}
float Exp(float power) {
    return static_cast<float>(std::exp(double{power}));
}

// 0.333 and 0.138 stand for 1/3 and 16/116. Stored calibrations were scored with them.
float Compress(float ratio) {
    return ratio > 0.008856F ? Pow(ratio, 0.333F) : (7787 * ratio + 138) / 1000;
}

float Square(float value) {
    return value * value;
}

// Rises from 0 for grey to 1 for a vivid colour.
float Vividness(float chroma) {
    constexpr float k25ToThe7th = 6103515648.0F;
    const float power = Pow(chroma, 7.0F);
    return std::sqrt(power / (power + k25ToThe7th));
}

float Chroma(float a, float b) {
    return std::sqrt(Square(a) + Square(b));
}

struct Polar {
    float chroma;
    float hue;  // 0..kTurn
};

Polar ToPolar(const Lab& color, float stretchA) {
    const float a = stretchA * color.a;
    const float hue = Square(color.a) + Square(color.b) < kNeutral ? 0 : Atan2(color.b, a);
    return {Chroma(a, color.b), hue < 0 ? hue + kTurn : hue};
}

struct HuePair {
    float difference;
    float mean;
};

// The short way round the hue circle.
HuePair CompareHues(const Polar& first, const Polar& second) {
    if (first.chroma * second.chroma < kNeutral) return {0, first.hue + second.hue};
    const float difference = second.hue - first.hue;
    const float mean = (first.hue + second.hue) / 2;
    if (std::abs(difference) <= kPi) return {difference, mean};
    const float opposite = mean - kPi;
    return {difference > 0 ? difference - kTurn : difference + kTurn,
            opposite < 0 ? opposite + kTurn : opposite};
}

float HueWeight(float hue) {
    return 1 - 0.17F * Cos(hue - 0.52359873F) + 0.24F * Cos(2 * hue) +
           0.32F * Cos(3 * hue + 0.10471975F) - 0.20F * Cos(4 * hue - 1.0995574F);
}

// Chroma and hue differences interact around blue, at 275 degrees.
float BlueRotation(float hue, float chroma) {
    const float degrees = 30 * Exp(-Square((hue * 180 / kPi - 275) / 25));
    return -Sin(2 * degrees * kPi / 180) * (2 * Vividness(chroma));
}

float Difference(const Lab& first, const Lab& second, float lightnessTerm) {
    const float plainChroma = (Chroma(first.a, first.b) + Chroma(second.a, second.b)) / 2;
    const float stretchA = 1 + 0.5F * (1 - Vividness(plainChroma));
    const Polar from = ToPolar(first, stretchA);
    const Polar to = ToPolar(second, stretchA);
    const HuePair hues = CompareHues(from, to);
    const float chroma = (from.chroma + to.chroma) / 2;

    const float chromaTerm = (to.chroma - from.chroma) / (1 + 0.045F * chroma);
    const float hueTerm = 2 * std::sqrt(from.chroma * to.chroma) * Sin(hues.difference / 2) /
                          (1 + 0.015F * chroma * HueWeight(hues.mean));
    const float squared = Square(lightnessTerm) + Square(chromaTerm) + Square(hueTerm) +
                          BlueRotation(hues.mean, chroma) * chromaTerm * hueTerm;
    return squared > 0 ? std::sqrt(squared) : 0;
}

}  // namespace

Lab COLOR_LinearRgbToLab(const Rgb<float>& color) {
    constexpr Matrix3<float> kRgbToXyz = {4124, 3576, 1805, 2126, 7152, 722, 193, 1192, 9505};
    constexpr std::array<float, 3> kWhite = {95.047F, 100, 108.883F};
    const std::array<float, 3> xyz = Transform(kRgbToXyz, color);
    const auto [x, y, z] = PerChannel([&](int c) { return Compress(xyz[c] / 100 / kWhite[c]); });
    return {116 * y - 16, 500 * (x - y), 200 * (y - z)};
}

float COLOR_CIEDE2000(const Lab& first, const Lab& second) {
    const float fromMidGrey = Square((first.L + second.L) / 2 - 50);
    const float tolerance = 1 + 0.015F * fromMidGrey / std::sqrt(fromMidGrey + 20);
    return Difference(first, second, (second.L - first.L) / tolerance);
}

float COLOR_CIEDE2000Chroma(const Lab& first, const Lab& second) {
    return Difference(first, second, 0);
}

}  // namespace pixtune::color
