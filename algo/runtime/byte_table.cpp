/*
 * Maps samples through the table, whole vectors first; the scalar loop finishes each row from
 * column `done`, which is 0 when no vector kernel ran.
 */
#include "runtime/byte_table.h"

#include "byte_table_simd.h"

namespace pixtune {

void LookUpBytes(Plane<const uint8_t> src, Plane<uint8_t> dst, const ByteTable& table) {
    const CpuPath path = CurrentCpuPath();
    const int done = path == CpuPath::kPortable ? 0 : LookUpVectors(path, src, dst, table);
    for (int y = 0; y < src.height; ++y) {
        const uint8_t* in = src.Row(y);
        uint8_t* out = dst.Row(y);
#pragma GCC unroll 8
        for (int x = done; x < src.width; ++x) out[x] = table[in[x]];
    }
}

}  // namespace pixtune
