// Conversions of packed 8-bit colour images: to grey, and to three planes.
#pragma once

#include <array>
#include <cstdint>

#include "runtime/plane.h"
#include "runtime/row_split.h"

namespace pixtune::cfa {

// The vector paths weigh the channels in 256ths and the portable path in single precision, so
// their greys can differ by 1.
void CFA_RgbToMono(Plane<const uint8_t, 3> packed, bool blueFirst, Plane<uint8_t> grey,
                   const Workers& workers);

// Plane k takes sample k of every pixel, whichever colour that is.
void CFA_PackedToPlanar(Plane<const uint8_t, 3> packed, const std::array<Plane<uint8_t>, 3>& planes,
                        const Workers& workers);

}  // namespace pixtune::cfa
