// DDS: CFA_NH with a denoise of the green where the smoothing would be. The mosaic moves with the
// green, so red and blue lose the noise that they share with it.
#pragma once

#include <cstdint>

#include "job.h"

namespace pixtune::cfa {

struct DdsDenoiseParams {
    const uint32_t* pNoiseCurve;  // kNoiseCurvePoints entries
    int32_t NoiseCorrect;
    int32_t DenoiseStrength;
};

// For the four Bayer phases. The job's filter is ignored.
void CFA_DispatchDds(const DemosaicJob& job, const DdsDenoiseParams& params);

}  // namespace pixtune::cfa
