// The nearest method: every pixel by the rule of replicate.h, on the calling thread.
#pragma once

#include "job.h"

namespace pixtune::cfa {

extern const MethodKernels kNearestKernels;

// For the cell R B / G G, where a pixel takes the green of its own column.
void CFA_DemosaicNearest8uToRgb8Phase4(const DemosaicJob& job);
void CFA_DemosaicNearest8uToBgr8Phase4(const DemosaicJob& job);

// Writes whole vectors of output row `y` from column 0 on, and returns the first column it left.
using NearestRowFn = int(const DemosaicJob& job, int y);

NearestRowFn* VectorNearestRow(CpuPath path, Layout layout);

}  // namespace pixtune::cfa
