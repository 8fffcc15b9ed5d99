// SWDCT: denoising by shrinkage in the DCT of overlapping 8 x 8 blocks, on the calling thread.
//
// The DCT gathers a block's content in a few large coefficients, and spreads its noise evenly over
// all. So the first stage drops those that noise could explain, and averages what the up to 16
// blocks over a pixel make of it. The optional second stage starts from the source again, and
// scales each coefficient by its share of signal, which it reads from the first stage's result.
#pragma once

#include <cstdint>

#include "job.h"

namespace pixtune::denoise {

struct DenoiseSwdctParam {
    float fNoiseCorrectLum;  // factors on the profile's noise
    float fNoiseCorrectChrom;
    float fStrengthLum;  // the estimate's share of the output
    float fStrengthChrom;
    float fStrengthSharpen;  // factor on the detail that remains
    int32_t nTwoStage;
    ColorSpace nColorSpace;
};

uint64_t DENOISE_SwdctMemSize(KRAISP_SIZE maxSize);

void DENOISE_SwdctMono8(const DenoiseJob& job, const DenoiseSwdctParam& param);
void DENOISE_SwdctMonoHiBit(const DenoiseJob& job, const DenoiseSwdctParam& param);
void DENOISE_SwdctRgbPlanar(const DenoiseJob& job, const DenoiseSwdctParam& param);
void DENOISE_SwdctRgbPacked(const DenoiseJob& job, const DenoiseSwdctParam& param);

}  // namespace pixtune::denoise
