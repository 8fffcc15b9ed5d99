// The fixed-point grey of the vector paths.
#pragma once

#include <array>
#include <cstdint>

#include "runtime/cpu_level.h"

namespace pixtune::cfa {

// One for each channel of a pixel, in stored order. They add up to 1 << kGreyWeightBits, so a
// weighted sum fits in 16 bits and a neutral pixel keeps its level.
using GreyWeights = std::array<uint16_t, 3>;
inline constexpr int kGreyWeightBits = 8;

using GreyRowFn = void(const uint8_t* pixels, GreyWeights weights, uint8_t* grey, int width);

GreyRowFn* VectorGreyRow(CpuPath path);

}  // namespace pixtune::cfa
