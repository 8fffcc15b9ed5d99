/*
 * Computes the tone curve: a clamped line about a point that brightness moves, then a power.
 */
#include "tone_curve.h"

#include <cmath>
#include <limits>

namespace pixtune::enhance {

bool ToneCurve::IsValid() const {
    return gamma >= std::numeric_limits<float>::epsilon() && InRange(contrast, -1, 1) &&
           InRange(brightness, -1, 1);
}

// Contrast from -1 to 1 tilts the line from 1 to 89 degrees, so the tangent stays positive and
// finite; 0 gives about 1.
float ToneCurve::Slope() const {
    constexpr float kNeutralDegrees = 45;
    constexpr float kSwingDegrees = 44;
    constexpr float kRadiansPerDegree = 0.017453292F;
    return std::tan((kSwingDegrees * contrast + kNeutralDegrees) * kRadiansPerDegree);
}

int ToneCurve::OutputAt(int level, int max, float slope) const {
    const auto white = static_cast<float>(max);
    const float pivotIn = (1 - brightness) * (white / 2);
    const float pivotOut = (1 + brightness) * (white / 2);
    const auto onLine =
        ClampSample<float>((static_cast<float>(level) - pivotIn) * slope + pivotOut + 0.5F, max);
    // The clamp above keeps a negative base away from the power.
    return ClampSample<int>(std::pow(onLine * (1 / white), gamma) * white + 0.5F, max);
}

}  // namespace pixtune::enhance
