// A first colour matrix, by alternating least squares. Each patch has a brightness gain of its own,
// so uneven lighting of the chart does not bend the matrix; its overall scale is left open.
#pragma once

#include <optional>

#include "calibration/color_pairs.h"
#include "runtime/memory_plan.h"

namespace pixtune::color {

// Both give nothing when the weighted colours do not determine a matrix, as greys alone do not.
std::optional<Matrix3<float>> COLOR_CCMFitFull(const ColorPairs& patches, const float* weights,
                                               MemoryPlan work);

// The rows of this matrix sum to 1.
std::optional<Matrix3<float>> COLOR_CCMFitWhiteBalanced(const ColorPairs& patches,
                                                        const float* weights, MemoryPlan work);

}  // namespace pixtune::color
