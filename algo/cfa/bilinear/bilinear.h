// The bilinear method: a missing colour is the truncated mean of its two or four nearest samples.
// Means are limited to the depth, not the samples that go into them. The frame is replicated.
#pragma once

#include "job.h"

namespace pixtune::cfa {

extern const MethodKernels kBilinearKernels;

// Writes output row `y`, which lies inside the frame, from the frame's left side on. Returns the
// first column it left. It may run into the frame's right side.
using BilinearRowFn = int(const DemosaicJob& job, int y);

BilinearRowFn* VectorBilinearRow(CpuPath path, Layout layout);

}  // namespace pixtune::cfa
