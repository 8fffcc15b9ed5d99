// Fitting the six-axis settings to pairs of colours, judged by chroma and hue alone.
#pragma once

#include <cstdint>

#include "kraisp_color.h"

namespace pixtune::color {

// For 1..kMaxPairs pairs. The best settings found may lie outside their ranges.
SixAxisSettings COLOR_SixAxisCalib(const uint8_t* sources, const uint8_t* targets, int count);

}  // namespace pixtune::color
