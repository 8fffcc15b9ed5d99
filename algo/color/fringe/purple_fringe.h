// Purple-fringing correction: along strong edges of green, red and blue are made anew from a window
// around each pixel. The two are treated alike, so their order does not matter.
#pragma once

#include <cstdint>

#include "runtime/memory_table.h"
#include "runtime/plane.h"
#include "runtime/row_split.h"

namespace pixtune::color {

inline constexpr int kMaxFringeWindow = 101;
inline constexpr int kMaxSobelSum = 2040;  // no edge is stronger

struct FringeSettings {
    int KernelSize;  // odd, and no larger than either side of the image
    int MethodType;
    int EdgeThreshold;
};

uint64_t COLOR_PFCGetWorkSize(KRAISP_SIZE size);

// The images do not overlap, and nothing outside them is read.
void COLOR_PurpleFringeCorrect(Plane<const uint8_t, 3> src, Plane<uint8_t, 3> dst,
                               const FringeSettings& settings, MemoryBlock scratch,
                               const Workers& workers);

}  // namespace pixtune::color
