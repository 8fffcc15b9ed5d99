// CFA_NH, the gradient-weighted method. It interpolates every pixel, out to the mirrored edges.
//
// Detail is much the same in all three colours, so the differences between them vary slowly. Green,
// which has the most samples, is completed first: along the row or the column, whichever is
// smoother, and sharpened by the detail in the site's own colour. Red and blue then follow the
// green, each keeping the difference to green that its nearest samples have.
//
// Along any direction, the neighbours on the two sides each suggest a value. They are blended in
// inverse proportion to their gradients, so that little colour leaks across an edge.
//
// site_rules.h has the arithmetic, pipeline/pipeline.h the order of the steps.
#pragma once

#include "job.h"

namespace pixtune::cfa {

extern const MethodKernels kNhKernels;

}  // namespace pixtune::cfa
