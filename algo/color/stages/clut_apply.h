// Mapping images through a CLUT. Results are limited to the range of a sample.
#pragma once

#include <cstdint>

#include "runtime/cpu_level.h"
#include "stages/pixel_map.h"
#include "stages/prepared_clut.h"

namespace pixtune::color {

// The Scalar and Packed forms give the same samples. The scalar stage does not use the pool.
void COLOR_CLUTCalcApplyScalar(const ByteFrames& frames, const ClutPolynomials& clut,
                               const Workers& workers);
void COLOR_CLUTCalcApplyPacked(const ByteFrames& frames, const ClutPolynomials& clut,
                               const Workers& workers);
void COLOR_BuildFullLutScalar(const ClutPolynomials& clut, uint8_t* table, const Workers& workers);
void COLOR_BuildFullLutPacked(const ClutPolynomials& clut, uint8_t* table, const Workers& workers);

// On the calling thread. A sample above `max` counts as `max`.
void COLOR_CLUTLookupList16u(const PackedFrames<uint16_t>& frames, const Clut& clut,
                             const PreparedClut& prepared, int max);

// The vector forms, which do a whole run.
void EvaluateClutVectors(CpuPath path, const ByteRun& run, const ClutPolynomials& clut);
void InterpolateClutVectors(CpuPath path, const PixelRun<uint16_t>& run, const PreparedClut& clut,
                            int max);

}  // namespace pixtune::color
