// The vector form of the table look-up.
#pragma once

#include "runtime/byte_table.h"
#include "runtime/cpu_level.h"

namespace pixtune {

// Looks up the whole vectors at the start of every row. Returns the columns it has done.
int LookUpVectors(CpuPath path, Plane<const uint8_t> src, Plane<uint8_t> dst,
                  const ByteTable& table);

}  // namespace pixtune
