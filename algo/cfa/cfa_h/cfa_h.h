// CFA_H, the edge-directed method. It runs on the calling thread.
#pragma once

#include "job.h"

namespace pixtune::cfa {

extern const MethodKernels kHKernels;

}  // namespace pixtune::cfa
