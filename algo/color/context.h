// An instance of the colour library.
#pragma once

#include <cstdint>

#include "gamma_table.h"
#include "kraisp_color.h"
#include "rgb.h"
#include "runtime/instance.h"
#include "runtime/memory_table.h"
#include "stages/clut_apply.h"
#include "stages/full_table.h"
#include "stages/six_axis.h"

namespace pixtune {

// The pointers lead into the persistent block, where a page is touched only once a call needs it.
struct ColorContext : InstanceBase {
    int32_t nMaxPatchNum = 0;
    int32_t nMaxCLUTSize = 0;

    int32_t SmoothFactor = 0;
    int32_t KernelSize = 0;
    int32_t MethodType = 0;
    int32_t EdgeThreshold = 0;
    int32_t keyedCpuMask = 0;

    // The patches of a CLUT calibration.
    color::Rgb<float>* measured = nullptr;
    color::Rgb<float>* reference = nullptr;
    color::Rgb<float>* fitted = nullptr;
    float* patchErrors = nullptr;
    uint16_t* inverseGamma = nullptr;

    color::GammaTable ccmGamma;
    color::GammaTable mapGamma;  // of the CLUT and six-axis stages
    color::PreparedClut clut;
    color::FullTable fullTable;
    color::SixAxisSettings tabledAxes{};  // what fullTable maps while the six-axis stage owns it

    // Packed copies of the region of a purple-fringing correction.
    uint8_t* regionSource = nullptr;
    uint8_t* regionResult = nullptr;

    MemoryBlock scratch;

    // Chosen for the processor at creation.
    decltype(&color::COLOR_CLUTCalcApplyScalar) applyClut = nullptr;
    decltype(&color::COLOR_BuildFullLutScalar) buildClutTable = nullptr;
    decltype(&color::COLOR_SixAxisCalcApply) applySixAxis = nullptr;
};

namespace color {

inline constexpr int32_t kMinImageSide = 8;

void COLOR_SetDefaults(ColorContext& context);

}  // namespace color
}  // namespace pixtune
