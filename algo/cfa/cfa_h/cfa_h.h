// CFA_H, the edge-directed method: green first, then red and blue as differences from it, each
// interpolated along an edge rather than across it. It runs on the calling thread.
#pragma once

#include "job.h"

namespace pixtune::cfa {

extern const MethodKernels kHKernels;

}  // namespace pixtune::cfa
