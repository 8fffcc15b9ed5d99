// The arithmetic of CFA_NH at one pixel. A direction is given as the step, in samples, from the
// pixel to its neighbour. Gradients are shifted so that every depth decides as 8-bit data would.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "pipeline/steps.h"
#include "runtime/arithmetic.h"

namespace pixtune::cfa {

// Blend weights are in 32nds, and gradients are quantised to the levels 0 to 32.
inline constexpr int kWeightBits = 5;
inline constexpr int kFullWeight = 1 << kWeightBits;
inline constexpr int kGradientLevels = 33;

// [a][b] is the weight of the side with gradient a against the side with gradient b: b / (a + b),
// rounded, where a gradient of 0 counts as 1.
inline constexpr auto CfaBlendWeights = [] {
    std::array<std::array<int32_t, kGradientLevels>, kGradientLevels> weights{};
    for (int a = 0; a < kGradientLevels; ++a) {
        for (int b = 0; b < kGradientLevels; ++b) {
            const int sum = std::max(a, 1) + std::max(b, 1);
            weights[a][b] = (kFullWeight * std::max(b, 1) + sum / 2) / sum;
        }
    }
    return weights;
}();

// The weight of the side with gradient a against the side with gradient b. Only samples above the
// maximum of their depth give a gradient beyond the table.
constexpr int32_t BlendWeight(int a, int b) {
    return CfaBlendWeights[std::min(a, kGradientLevels - 1)][std::min(b, kGradientLevels - 1)];
}

// How many low bits each kind of gradient loses: a few at 8 bits, and all that a depth has beyond.
// A roughness is coarsened so that two directions that differ only by noise tie; the gradient of a
// side, so that its whole range fits the table.
struct GradientShifts {
    int axis;       // the roughness of a row or column
    int diagonal;   // the roughness of a diagonal
    int greenSide;  // the gradient of one side of a green estimate
    int colorSide;  // the same for red and blue

    constexpr explicit GradientShifts(int depth)
        : axis(3 + (depth - 8)),
          diagonal(1 + (depth - 8)),
          greenSide(4 + (depth - 8)),
          colorSide(3 + (depth - 8)) {}
};

// What one neighbour suggests for a pixel, and how much the picture changes towards it.
template <class Value>
struct Side {
    Value estimate;
    Value gradient;
};

// What one direction suggests for a pixel, and how rough the picture is along it.
template <class Value>
struct Direction {
    Value estimate;
    Value roughness;
};

template <class T>
class SiteRules {
public:
    SiteRules(ptrdiff_t stride, int depth)
        : stride_(stride), max_(MaxSample(depth)), shifts_(depth) {}

    // Green at a red or blue site.
    [[nodiscard]] T Green(const T* site) const { return Green(site, GreenAlong(site, 1)); }

    // The same, given the estimate to take where the picture is smoother across than down.
    [[nodiscard]] T Green(const T* site, int estimateAcross) const {
        return PickSmoother({estimateAcross, AxisRoughness(site, 1, stride_)},
                            {GreenAlong(site, stride_), AxisRoughness(site, stride_, 1)});
    }

    // The colour that the mosaic holds left and right of a pixel, above and below it, or at its
    // four corners.
    [[nodiscard]] T ColorAcross(GreenAndMosaic<const T> site) const {
        return Clamp(ColorAlong(site, 1));
    }
    [[nodiscard]] T ColorDown(GreenAndMosaic<const T> site) const {
        return Clamp(ColorAlong(site, stride_));
    }
    [[nodiscard]] T ColorDiagonal(GreenAndMosaic<const T> site) const {
        return Clamp(PickSmoother(Diagonal(site, stride_ + 1), Diagonal(site, stride_ - 1)));
    }

private:
    [[nodiscard]] T Clamp(int value) const { return ClampSample<T>(value, max_); }

    static int RoundedShift(int value, int bits) { return (value + (1 << (bits - 1))) >> bits; }

    // Trusts the side with the smaller gradient. The estimates carry `extraBits` of fraction.
    static int Blend(Side<int> a, Side<int> b, int extraBits) {
        const int weight = BlendWeight(a.gradient, b.gradient);
        return RoundedShift(a.estimate * weight + b.estimate * (kFullWeight - weight),
                            kWeightBits + extraBits);
    }

    // The estimate of the smoother direction, or the mean of both in a tie.
    static int PickSmoother(Direction<int> a, Direction<int> b) {
        if (a.roughness == b.roughness) return (a.estimate + b.estimate) >> 1;
        return a.roughness < b.roughness ? a.estimate : b.estimate;
    }

    // The two first differences and the second difference of three samples.
    static int Variation(const T* centre, ptrdiff_t step) {
        const int before = centre[0] - centre[-step];
        const int after = centre[0] - centre[step];
        return std::abs(before) + std::abs(after) + std::abs(before + after);
    }

    // Five mosaic samples in a line: the inner two share a colour, and so do the other three.
    static int LineRoughness(const T* centre, ptrdiff_t step) {
        return std::abs(centre[-step] - centre[step]) + (Variation(centre, 2 * step) >> 2);
    }

    // The line through the site, counted twice, and the line on either side of it.
    [[nodiscard]] int AxisRoughness(const T* site, ptrdiff_t step, ptrdiff_t aside) const {
        const int beside = LineRoughness(site - aside, step) + LineRoughness(site + aside, step);
        return (2 * LineRoughness(site, step) + beside) >> shifts_.axis;
    }

    // Each side suggests its green plus half the step in the site's colour, carried doubled. Its
    // gradient is that step, and how far its green lies from the plain mean of the two suggestions.
    [[nodiscard]] int GreenAlong(const T* site, ptrdiff_t step) const {
        const auto colorStep = [&](ptrdiff_t to) { return site[0] - site[2 * to]; };
        const auto estimate = [&](ptrdiff_t to) { return 2 * site[to] + colorStep(to); };
        const int guess = Clamp((estimate(-step) + estimate(step)) >> 2);
        const auto side = [&](ptrdiff_t to) {
            const int change = std::abs(colorStep(to)) + std::abs(guess - site[to]);
            return Side<int>{estimate(to), RoundedShift(change, shifts_.greenSide)};
        };
        return Clamp(Blend(side(-step), side(step), 1));
    }

    // Each side suggests its colour plus the step in green. Not clamped.
    [[nodiscard]] int ColorAlong(GreenAndMosaic<const T> site, ptrdiff_t step) const {
        const auto side = [&](ptrdiff_t to) {
            const int greenStep = site.green[0] - site.green[to];
            return Side<int>{site.mosaic[to] + greenStep,
                             RoundedShift(std::abs(greenStep), shifts_.colorSide)};
        };
        return Blend(side(-step), side(step), 0);
    }

    // Its roughness is that of the wanted colour at its two ends, and of the green along it.
    [[nodiscard]] Direction<int> Diagonal(GreenAndMosaic<const T> site, ptrdiff_t step) const {
        const int roughness =
            std::abs(site.mosaic[-step] - site.mosaic[step]) + (Variation(site.green, step) >> 1);
        return {ColorAlong(site, step), roughness >> shifts_.diagonal};
    }

    ptrdiff_t stride_;
    int max_;
    GradientShifts shifts_;
};

}  // namespace pixtune::cfa
