// SWWALSH: denoising a mosaic by shrinkage in the Walsh-Hadamard transform of overlapping 4 x 4
// blocks, on the calling thread. A block holds one colour only, so the Bayer phase does not matter.
//
// A block starts at every pixel. Coefficients that noise could explain are dropped, somewhat larger
// ones are damped, and a pixel becomes the mean of what its up to 16 blocks make of it. The
// transform only adds and subtracts, so everything is done in integers.
#pragma once

#include <cstdint>

#include "job.h"

namespace pixtune::denoise {

struct DenoiseSwwalshParam {
    int32_t nStrength;         // the estimate's share of the output, in 128ths
    int32_t nSharpenStrength;  // added to the detail that remains, in 16ths
    int32_t nNoiseCorrect;     // factor on the profile's noise, in 128ths
};

uint64_t DENOISE_SwwalshMemSize(KRAISP_SIZE maxSize);

template <class T>
void Swwalsh(const DenoiseJob& job, const DenoiseSwwalshParam& param);

inline constexpr auto& DENOISE_SwwalshBayer8 = Swwalsh<uint8_t>;
inline constexpr auto& DENOISE_SwwalshBayer10 = Swwalsh<uint16_t>;
inline constexpr auto& DENOISE_SwwalshBayer12 = Swwalsh<uint16_t>;
inline constexpr auto& DENOISE_SwwalshBayer16 = Swwalsh<uint16_t>;

}  // namespace pixtune::denoise
