// What a denoise instance keeps between calls.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kraisp_denoise.h"
#include "profile/layout.h"

namespace pixtune {
namespace denoise {

// The values of the keys: those that a profile stores with each gain, and the rest.
struct Settings : ParamSet {
    int32_t BayerNoiseThreshold;
    int32_t RGBTwoStageSD;
    int32_t RGBNoiseCorrectLumBF;
    int32_t RGBNoiseCorrectChromBF;
    int32_t RGBStrengthLumBF;
    int32_t RGBStrengthChromBF;
    int32_t RGBColorSpace;
    int32_t DenoiseMethod;
};

// How far an estimation has come. Its results so far lie in the caller's profile buffer.
struct EstimatorState {
    int32_t nGainNum = 0;   // entries that make a profile
    int32_t nEntryNum = 0;  // entries collected
};

void SetDefaults(DenoiseContext& context);

// The block that serves every process type in turn.
MemoryBlock ScratchOf(const DenoiseContext& context);

}  // namespace denoise

struct DenoiseContext : InstanceBase, denoise::Settings {
    bool bMonoRgbEstInit = false;
    bool bBayerEstInit = false;
    denoise::EstimatorState* pMonoRgbEst = nullptr;
    denoise::EstimatorState* pBayerEst = nullptr;
    std::byte* pScratch = nullptr;
};
static_assert(sizeof(DenoiseContext) == kMemAlignment);

}  // namespace pixtune
