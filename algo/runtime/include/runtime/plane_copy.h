// Moving samples between planes. Source and destination never overlap, and the source gives the
// size.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

#include "runtime/plane.h"

namespace pixtune {

template <class T, int Channels>
void CopyRows(std::type_identity_t<Plane<const T, Channels>> src, Plane<T, Channels> dst) {
    const size_t rowBytes = sizeof(T) * Channels * src.width;
    for (int y = 0; y < src.height; ++y) std::memcpy(dst.Row(y), src.Row(y), rowBytes);
}

inline constexpr auto& ALG_CopyRows8u = CopyRows<uint8_t, 1>;
inline constexpr auto& ALG_CopyRows16u = CopyRows<uint16_t, 1>;
inline constexpr auto& ALG_CopyRowsRGB8 = CopyRows<uint8_t, 3>;

// Plane k holds sample k of every packed pixel, whichever colour that is.
void ALG_SplitRGB8(Plane<const uint8_t, 3> packed, const std::array<Plane<uint8_t>, 3>& planes);
void ALG_MergeRGB8(const std::array<Plane<const uint8_t>, 3>& planes, Plane<uint8_t, 3> packed);

}  // namespace pixtune
