// Mapping 8-bit samples through a table.
#pragma once

#include <array>
#include <cstdint>

#include "runtime/plane.h"

namespace pixtune {

using ByteTable = std::array<uint8_t, 256>;

// Writes the entry of each sample. The source gives the size, and the destination may be the
// source.
void LookUpBytes(Plane<const uint8_t> src, Plane<uint8_t> dst, const ByteTable& table);

}  // namespace pixtune
