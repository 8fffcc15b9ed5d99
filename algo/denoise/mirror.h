// A copy of an image with a border around it, for the filters that look past its edges.
#pragma once

#include <cstdint>

#include "runtime/mirror.h"

namespace pixtune::denoise {

inline constexpr auto& DENOISE_PadImage8 = PadImage<uint8_t, 1>;
inline constexpr auto& DENOISE_PadImage16 = PadImage<uint16_t, 1>;
inline constexpr auto& DENOISE_PadImageRgb8 = PadImage<uint8_t, 3>;

}  // namespace pixtune::denoise
