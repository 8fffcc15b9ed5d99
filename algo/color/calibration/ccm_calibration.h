// Fitting a colour matrix to a chart, in three steps: least squares give its shape, a search finds
// the exposure at which the chart matches the reference, and a descent lowers the CIEDE2000 error.
#pragma once

#include <cstdint>

#include "kraisp_color.h"

namespace pixtune::color {

uint64_t COLOR_CCMCalibGetWorkSize(int patches);

// kErrRange, with nothing written, when the chart does not determine a matrix or the matrix does
// not fit the integer scale.
Status COLOR_CCMCalib(const KRAISP_COLOR_CCMCALIB_IN& in, KRAISP_COLOR_CCMCALIB_OUT& out,
                      MemoryBlock scratch);

}  // namespace pixtune::color
