// An instance of the demosaic library.
#pragma once

#include <cstdint>

#include "kracfa.h"
#include "runtime/instance.h"

namespace pixtune {
namespace cfa {

inline constexpr int kMinSide = 4;  // of any image

// One field for each key.
struct Settings {
    int32_t Method;
    int32_t BayerPhase;
    int32_t AlgrDataType;
    int32_t FilterType;
    int32_t NoiseCorrect;
    int32_t DenoiseStrength;
};

// What one process call takes from its instance.
struct CfaRunParam : Settings {
    Workers workers;
};

void CFA_SetDefaults(KRACFA_HANDLE& handle);

}  // namespace cfa

struct KRACFA_HANDLE : InstanceBase, cfa::Settings {
    MemoryBlock pReserved;    // room for the largest gamma table, however small the image
    MemoryBlock pWorkBuffer;  // sized by buffer_plans.h, and cut anew in every call

    [[nodiscard]] cfa::CfaRunParam RunParam() const { return {*this, GetWorkers()}; }
};
static_assert(sizeof(KRACFA_HANDLE) <= kMemAlignment);

}  // namespace pixtune
