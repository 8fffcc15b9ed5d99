// CFA_NH, the gradient-weighted method. It interpolates every pixel, out to the mirrored edges.
// site_rules.h has the arithmetic, pipeline/pipeline.h the order of the steps.
#pragma once

#include "job.h"

namespace pixtune::cfa {

extern const MethodKernels kNhKernels;

}  // namespace pixtune::cfa
