// Finding the pixels that may carry a fringe.
#pragma once

#include <cstdint>

#include "runtime/cpu_level.h"
#include "runtime/memory_plan.h"
#include "runtime/plane.h"

namespace pixtune::color {

// A pixel is on an edge when the Sobel sum of green passes `threshold`. Its flag is 1 when it is on
// an edge or mostly surrounded by edges, and otherwise 0.
void FlagEdges(Plane<const uint8_t, 3> image, int threshold, Plane<uint8_t> flags, MemoryPlan work);

// Copies green from the start of a packed row. Returns the pixels it has done.
int ExtractGreenVectors(CpuPath path, const uint8_t* pixels, uint8_t* green, int count);

}  // namespace pixtune::color
