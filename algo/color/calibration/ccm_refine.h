// Tuning a fitted colour matrix for the difference that the eye sees.
#pragma once

#include "calibration/lab.h"
#include "runtime/memory_plan.h"

namespace pixtune::color {

struct ScoredChart {
    const Rgb<float>* measured;
    const Lab* reference;
    const float* weights;
    int count;

    // The CIEDE2000 difference of a patch after the matrix and then an exposure factor.
    [[nodiscard]] float DeltaE(int patch, const Matrix3<float>& matrix, float exposure = 1) const;
};

// The weighted mean of the patches' differences.
float COLOR_CCMMeanDeltaE(const ScoredChart& chart, const Matrix3<float>& matrix);

// The factor that brings the corrected chart closest to the brightness of the reference.
float FindExposure(const ScoredChart& chart, const Matrix3<float>& matrix);

// Neither result scores worse than `start`. The second keeps the sum of each row at `rowSum`.
Matrix3<float> RefineFreely(const ScoredChart& chart, const Matrix3<float>& start);
Matrix3<float> RefineWhiteBalanced(const ScoredChart& chart, const Matrix3<float>& start,
                                   float rowSum, MemoryPlan work);

}  // namespace pixtune::color
