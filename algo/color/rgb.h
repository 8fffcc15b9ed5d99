// A colour, and the little arithmetic on colours that stages and calibrations share.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#include "kraisp_color.h"

namespace pixtune::color {

// The values are used as indices into colours, planes and matrix rows, and kBlue - c reverses the
// channel order, so they must stay 0, 1, 2.
enum Channel { kRed, kGreen, kBlue };
inline constexpr int kChannels = 3;

template <class T>
using Rgb = std::array<T, kChannels>;

inline constexpr int kByteLevels = 256;
inline constexpr int kByteMax = 255;
inline constexpr float kByteStep = 1.0F / kByteMax;

inline constexpr float kFloatEpsilon = std::numeric_limits<float>::epsilon();
inline constexpr double kDoubleEpsilon = std::numeric_limits<double>::epsilon();

// The colour whose channel c is valueOf(c).
template <class ValueOf>
constexpr auto PerChannel(ValueOf valueOf) {
    // The element type is deduced, so the three results must have one type, which may also be a
    // class such as a plane view. The braces fix the order of the calls: red, green, blue.
    return std::array{valueOf(kRed), valueOf(kGreen), valueOf(kBlue)};
}

template <class T, class From>
constexpr Rgb<T> RgbCast(const Rgb<From>& color) {
    // Going from float to integer cuts off the fraction, 3.9 to 3, which the CLUT lookup uses to
    // find the lower node.
    return PerChannel([&](int c) { return static_cast<T>(color[c]); });
}

template <class T>
constexpr Rgb<T> Scaled(const Rgb<T>& color, T factor) {
    return PerChannel([&](int c) { return color[c] * factor; });
}

template <class T>
constexpr T Dot(const Rgb<T>& a, const Rgb<T>& b) {
    // The result is a T, so T must hold the whole sum and not just one sample; the fixed-point
    // matrix uses int64_t for that.
    return a[kRed] * b[kRed] + a[kGreen] * b[kGreen] + a[kBlue] * b[kBlue];
}

constexpr float SquaredDistance(const Rgb<float>& a, const Rgb<float>& b) {
    const Rgb<float> difference = PerChannel([&](int c) { return a[c] - b[c]; });
    return Dot(difference, difference);
}

inline float Distance(const Rgb<float>& a, const Rgb<float>& b) {
    return std::sqrt(SquaredDistance(a, b));
}

template <class T>
constexpr Rgb<T> MatrixRow(const Matrix3<T>& matrix, int row) {
    // Matrices are stored row by row: row 1 is entries 3, 4 and 5.
    return PerChannel([&](int c) { return matrix[row * kChannels + c]; });
}

template <class T>
constexpr Rgb<T> Transform(const Matrix3<T>& matrix, const Rgb<T>& color) {
    // Output channel c is row c times the colour, the matrix standing to the left.
    return PerChannel([&](int c) { return Dot(MatrixRow(matrix, c), color); });
}

// The matrix with `diagonal` on its diagonal and `rest` everywhere else.
template <class T>
constexpr Matrix3<T> DiagonalMatrix(T diagonal, T rest = 0) {
    return {diagonal, rest, rest, rest, diagonal, rest, rest, rest, diagonal};
}

template <class Floats>
bool AllFinite(const Floats& values) {
    // An empty range passes.
    return std::all_of(values.begin(), values.end(),
                       [](float value) { return std::isfinite(value); });
}

}  // namespace pixtune::color
