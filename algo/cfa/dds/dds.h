// DDS: CFA_NH with a denoise of the green where the smoothing would be. The mosaic moves with the
// green, so red and blue lose the noise that they share with it.
#pragma once

#include <cstdint>
#include <span>

#include "job.h"

namespace pixtune::cfa {

// The noise level at each 8-bit brightness, in 16ths of a sample step.
using DdsNoiseCurve = std::span<const uint32_t, kNoiseCurvePoints>;

// From the run's settings.
struct DdsDenoiseParams {
    int32_t NoiseCorrect;
    int32_t DenoiseStrength;
};
static_assert(sizeof(DdsDenoiseParams) == 8);

// For the four Bayer phases. The job's filter is ignored.
void CFA_DispatchDds(const DemosaicJob& job, DdsNoiseCurve curve, const DdsDenoiseParams& params);

}  // namespace pixtune::cfa
