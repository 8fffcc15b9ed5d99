/*
 * Turns the chosen gamma setting into a lookup table, so that no power is computed per pixel. A
 * user curve is copied as it is; the others are evaluated at each sample scaled to 0..1 and scaled
 * back to integers. The table lives in the caller's memory block, and the returned span is valid
 * only as long as that block.
 */
#include "color_stage/gamma.h"

#include <cmath>
#include <cstring>

#include "runtime/arithmetic.h"
#include "runtime/memory_plan.h"

namespace pixtune::cfa {
namespace {

// The transfer functions of IEC 61966-2-1: a straight toe, then an offset power.
constexpr float kSrgbOffset = 0.055F;

float SrgbEncode(float linear) {
    constexpr float kToeEnd = 0.0031308F;
    constexpr float kToeSlope = 12.92F;
    constexpr float kGain = 1.055F;
    constexpr float kPower = 0.41666666F;  // 1 / 2.4
    // The two pieces meet at the toe's end: 12.92 * 0.0031308 is about 0.04045, the very point
    // where SrgbDecode changes over.
    return linear <= kToeEnd ? kToeSlope * linear : kGain * std::pow(linear, kPower) - kSrgbOffset;
}

float SrgbDecode(float encoded) {
    constexpr float kToeEnd = 0.04045F;
    constexpr float kToeSlope = 0.07739938F;  // 1 / 12.92
    constexpr float kGain = 0.94786733F;      // 1 / 1.055
    constexpr float kPower = 2.4F;
    return encoded <= kToeEnd ? encoded * kToeSlope
                              : std::pow((encoded + kSrgbOffset) * kGain, kPower);
}

// The curve at `level`, which runs from 0 to 1.
float EvaluateCurve(const KRACFA_COLOR_STAGE_PARAM& param, float level) {
    switch (param.enGammaType) {
        case kGammaSrgbEncode: return SrgbEncode(level);
        case kGammaSrgbDecode: return SrgbDecode(level);
        // The exponent is used as given: 2 takes a level of 0.5 down to 0.25. kGammaUser does not
        // get here, as BuildGammaTable returns first.
        default: return std::pow(level, param.fGammaValue);
    }
}

}  // namespace

template <class T>
std::span<const T> BuildGammaTable(const KRACFA_COLOR_STAGE_PARAM& param, int max,
                                   MemoryBlock room) {
    // Callers must test for this empty span before CFA_GammaLookup, where size() - 1 would wrap
    // around.
    if (param.enGammaType == kGammaNone) return {};
    const std::span<T> table(MemoryPlan(room).Take<T>(max + 1), max + 1);
    if (param.enGammaType == kGammaUser) {
        // The caller's bytes need not be aligned as samples.
        std::memcpy(table.data(), param.pGammaCurve, table.size_bytes());
        return table;
    }
    const auto fullScale = static_cast<float>(max);
    for (int sample = 0; sample <= max; ++sample) {
        const float level = static_cast<float>(sample) * (1.0F / fullScale);
        // Adding a half makes the cut to an integer round to nearest. For sRGB encoding with a
        // maximum of 255, sample 1 gives about 12.7, then 13.2, and is stored as 13.
        table[sample] = ClampSample<T>(EvaluateCurve(param, level) * fullScale + 0.5F, max);
    }
    return table;
}

template std::span<const uint8_t> BuildGammaTable(const KRACFA_COLOR_STAGE_PARAM&, int,
                                                  MemoryBlock);
template std::span<const uint16_t> BuildGammaTable(const KRACFA_COLOR_STAGE_PARAM&, int,
                                                   MemoryBlock);

}  // namespace pixtune::cfa
