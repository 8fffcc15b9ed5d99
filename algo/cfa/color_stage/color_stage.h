// The colour stage: a matrix, a 3-D lookup table and a gamma curve, each optional, applied in that
// order to a demosaiced image.
#pragma once

#include "job.h"
#include "kracfa.h"

namespace pixtune::cfa {

// Checks the fields of the steps that are switched on, for outputs of `format`.
Status CheckColorStage(const KRACFA_COLOR_STAGE_PARAM& param, const Format& format);

// Works in place on the output of `job`. `gammaRoom` holds a table of the largest depth.
void RunColorStage(const DemosaicJob& job, const KRACFA_COLOR_STAGE_PARAM& param,
                   MemoryBlock gammaRoom);

}  // namespace pixtune::cfa
