// Making colour matrices: from a chart, or from another matrix and a saturation.
#pragma once

#include <cstdint>

#include "kraisp_color.h"

namespace pixtune::color {

uint64_t COLOR_CCMCalibGetWorkSize(int patches);

// kErrRange, with nothing written, when the chart does not determine a matrix or the matrix does
// not fit the integer scale.
Status COLOR_CCMCalib(const KRAISP_COLOR_CCMCALIB_IN& in, KRAISP_COLOR_CCMCALIB_OUT& out,
                      MemoryBlock scratch);

// The matrix that applies `ccm` and then the saturation, in the type of `ccm`. kErrRange, with
// nothing written, when an integer entry overflows.
Status FoldSaturation(const KRAISP_COLOR_CCM& ccm, float saturation, KRAISP_COLOR_CCM& folded);

}  // namespace pixtune::color
