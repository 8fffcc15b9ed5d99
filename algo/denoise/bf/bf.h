// BF: the ray filter over a mirrored copy of the image, so that it may work in place.
#pragma once

#include <cstdint>

#include "job.h"
#include "kraisp_denoise.h"
#include "runtime/cpu_level.h"

namespace pixtune::denoise {

// Correction factors and strengths count in 128ths.
struct DenoiseBfParam {
    int32_t nNoiseCorrectLum;
    int32_t nNoiseCorrectChrom;
    int32_t nStrengthLum;
    int32_t nStrengthChrom;
    ColorSpace nColorSpace;
};

struct DenoiseBfBayerParam {
    int32_t nStrength;
    int32_t nNoiseCorrect;
};

// Decides which kernels serve Mono8 and Mono12.
inline bool HasSse42() {
    int32_t level = kNoSse;
    ALG_GetSseLevel(&level);
    return level == kSse42;
}

// These run on the calling thread, and apply the correction factor as it is.
void DENOISE_BfMono8(const DenoiseJob& job, const DenoiseBfParam& param);
void DENOISE_BfMonoHiBit(const DenoiseJob& job, const DenoiseBfParam& param);
void DENOISE_BfRgbPlanar(const DenoiseJob& job, const DenoiseBfParam& param);
void DENOISE_BfRgbPacked(const DenoiseJob& job, const DenoiseBfParam& param);

// These use the pool, and only the whole part of the correction factor.
void DENOISE_BfMono8Sse42(const DenoiseJob& job, const DenoiseBfParam& param);
void DENOISE_BfMono12Sse42(const DenoiseJob& job, const DenoiseBfParam& param);
void DENOISE_BfBayer8(const DenoiseJob& job, const DenoiseBfBayerParam& param);

// Like the second group at 10 and 12 bits, and like the first at 16.
void DENOISE_BfBayerHiBit(const DenoiseJob& job, const DenoiseBfBayerParam& param);

}  // namespace pixtune::denoise
