// The linear solver of the CLUT calibration.
#pragma once

#include "runtime/memory_plan.h"
#include "runtime/plane.h"

namespace pixtune::color {

// Solves matrix * solution = target by conjugate gradients, for a symmetric matrix. It need not be
// definite or regular, so convergence is not certain: false when the rounds run out.
[[nodiscard]] bool COLOR_CLUTCalibSolve(Plane<const float> matrix, const float* target,
                                        float* solution, MemoryPlan work);

}  // namespace pixtune::color
