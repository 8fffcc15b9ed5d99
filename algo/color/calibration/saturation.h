// Folding a saturation into a colour matrix, so that it costs a frame nothing.
#pragma once

#include "kraisp_color.h"

namespace pixtune::color {

// The matrix that applies `ccm` and then the saturation, in the type of `ccm`. kErrRange, with
// nothing written, when an integer entry overflows.
Status FoldSaturation(const KRAISP_COLOR_CCM& ccm, float saturation, KRAISP_COLOR_CCM& folded);

}  // namespace pixtune::color
