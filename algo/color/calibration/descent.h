// Minimising a colour difference over a few float parameters, with derivatives taken numerically.
// `Real` is the type in which slopes and step lengths are worked out.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <limits>

namespace pixtune::color {

inline constexpr int kMaxDescentRounds = 200;

// The derivative of valueAt(point) along parameter `index`, from a probe on either side.
template <class Real, class Point, class ValueAt>
Real Slope(const Point& point, size_t index, const ValueAt& valueAt) {
    constexpr float kProbe = 0.001F;
    Point above = point;
    Point below = point;
    above[index] += kProbe;
    below[index] -= kProbe;
    return (valueAt(above) - valueAt(below)) * Real{1 / (2 * kProbe)};
}

template <class Real, size_t N, class Objective>
std::array<Real, N> Gradient(const std::array<float, N>& point, const Objective& objective) {
    std::array<Real, N> gradient{};
    for (size_t i = 0; i < N; ++i) gradient[i] = Slope<Real>(point, i, objective);
    return gradient;
}

// The point with the lowest value so far; of equals, the first.
template <class Point>
struct BestPoint {
    Point point;
    float value = std::numeric_limits<float>::max();

    void Offer(const Point& candidate, float candidateValue) {
        if (candidateValue < value) *this = {candidate, candidateValue};
    }
};

// Replaces `step` by one down the gradient, plus some of itself as momentum. Its length follows
// Goldstein's rule: the first of ever shorter trials that gains neither almost nothing nor almost
// all of what the gradient promises. When no trial does, the step stays as it is.
template <class Real, size_t N, class Objective>
void COLOR_LineSearchStep(const std::array<float, N>& point, float value,
                          const std::array<Real, N>& gradient, const Objective& objective,
                          std::array<float, N>& step) {
    constexpr int kMaxTrials = 500;
    constexpr Real kShortening = 1.5;
    constexpr Real kLeastGain = 0.05;
    constexpr Real kMostGain = 0.95;
    constexpr float kMomentum = 0.4F;

    float steepness = 0;
    for (const Real slope : gradient) steepness += slope * slope;

    Real length = 1;
    for (int trial = 0; trial < kMaxTrials; ++trial, length /= kShortening) {
        std::array<float, N> moved{};
        for (size_t i = 0; i < N; ++i) moved[i] = point[i] - length * gradient[i];
        const float reached = moved == point ? value : objective(moved);
        if (value - kMostGain * length * steepness <= reached &&
            reached <= value - kLeastGain * length * steepness) {
            for (size_t i = 0; i < N; ++i) step[i] = -length * gradient[i] + kMomentum * step[i];
            return;
        }
    }
}

// Gradient descent with momentum. Returns the best point visited, which may be the start.
template <class Real, size_t N, class Objective>
std::array<float, N> Descend(std::array<float, N> point, const Objective& objective) {
    constexpr Real kStallChange = 1e-7;
    constexpr int kMaxStalls = 2;

    BestPoint<std::array<float, N>> best{point};
    std::array<float, N> step{};
    float previous = std::numeric_limits<float>::max();
    int stalls = 0;
    for (int round = 0; round < kMaxDescentRounds; ++round) {
        const float value = objective(point);
        best.Offer(point, value);
        if (std::abs(value - previous) >= kStallChange) {
            previous = value;
        } else if (++stalls > kMaxStalls) {
            break;
        }

        COLOR_LineSearchStep(point, value, Gradient<Real>(point, objective), objective, step);
        for (size_t i = 0; i < N; ++i) point[i] += step[i];
    }
    return best.point;
}

}  // namespace pixtune::color
