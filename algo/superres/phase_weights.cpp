// The interpolation kernels and their two corrections. Output samples are truncated, so the order
// and precision of every operation here show in the image.
#include "phase_weights.h"

#include <cmath>
#include <limits>
#include <numbers>

#include "kraisp_superres.h"

namespace pixtune::superres {
namespace {

using Curve = float (*)(float distance);

constexpr float kSupport = 2;  // every curve is 0 from this distance on

// Keys' cubic with a = -0.5.
float Bicubic(float distance) {
    const float x = std::abs(distance);
    const float square = x * x;
    const float cube = x * square;
    return x < 1 ? 1.5F * cube - 2.5F * square + 1 : -0.5F * cube + 2.5F * square - 4 * x + 2;
}

float Lanczos(float distance) {
    constexpr float kEpsilon = std::numeric_limits<float>::epsilon();  // gives 1 at distance 0
    const float angle = std::numbers::pi_v<float> * distance;
    return (2 * std::sin(angle) * std::sin(0.5F * angle) + kEpsilon) / (angle * angle + kEpsilon);
}

// The angle of a wave with a period of `pixels`.
float Angle(float distance, int pixels) {
    return static_cast<float>(2 * std::numbers::pi / pixels * distance);
}

// Odd, so adding it shifts a filter.
float SineBasis(float distance) {
    return 2.0F / 3 * std::sin(Angle(distance, 4)) + 1.0F / 3 * std::sin(Angle(distance, 2));
}

// Even, so adding it sharpens a filter.
float CosineBasis(float distance) {
    return 0.5F * std::cos(Angle(distance, 4)) + 0.5F * std::cos(Angle(distance, 2));
}

TapWeights Distances(float firstTap) {
    return {firstTap, firstTap + 1, firstTap + 2, firstTap + 3};
}

TapWeights Sample(Curve curve, TapWeights distances) {
    for (float& tap : distances) tap = std::abs(tap) < kSupport ? curve(tap) : 0;
    return distances;
}

float Dot(const TapWeights& a, const TapWeights& b) {
    float sum = 0;
    for (int tap = 0; tap < kTaps; ++tap) sum += a[tap] * b[tap];
    return sum;
}

TapWeights AddScaled(TapWeights weights, const TapWeights& basis, float amount) {
    for (int tap = 0; tap < kTaps; ++tap) weights[tap] += basis[tap] * amount;
    return weights;
}

// The curve at the taps, with as much of the sine basis as cancels its first moment.
TapWeights SampleCentred(Curve curve, float firstTap) {
    const TapWeights distances = Distances(firstTap);
    const TapWeights weights = Sample(curve, distances);
    const TapWeights sine = Sample(SineBasis, distances);
    const float sineMoment = Dot(sine, distances);
    return AddScaled(weights, sine, sineMoment == 0 ? 0 : -Dot(weights, distances) / sineMoment);
}

TapWeights SUPERRES_ComputeTaps(float firstTap, int32_t interMethod) {
    return SampleCentred(interMethod == kLanczos ? Lanczos : Bicubic, firstTap);
}

TapWeights SUPERRES_CorrectionBasis(float firstTap) {
    return SampleCentred(CosineBasis, firstTap);
}

// The larger root of |weights + root * basis|^2 = noiseGain, or 0 when there is none.
float SUPERRES_ComputeNoiseCoef(const TapWeights& weights, const TapWeights& basis,
                                float noiseGain) {
    const float quadratic = Dot(basis, basis);
    const float linear = 2 * Dot(weights, basis);
    const float constant = Dot(weights, weights) - noiseGain;
    const float discriminant = linear * linear - 4 * quadratic * constant;
    if (discriminant < 0 || quadratic <= 0) return 0;
    return (std::sqrt(discriminant) - linear) / (2 * quadratic);
}

}  // namespace

TapWeights PhaseWeights(float firstTap, Filter filter) {
    const float noiseGain = float{kUnitScale} / static_cast<float>(filter.Scale);
    const TapWeights kernel = SUPERRES_ComputeTaps(firstTap, filter.InterMethod);
    const TapWeights basis = SUPERRES_CorrectionBasis(firstTap);
    TapWeights weights =
        AddScaled(kernel, basis, SUPERRES_ComputeNoiseCoef(kernel, basis, noiseGain));
    weights[3] = 1 - weights[0] - weights[1] - weights[2];
    return weights;
}

}  // namespace pixtune::superres
