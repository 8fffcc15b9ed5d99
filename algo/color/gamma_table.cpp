/*
 * Builds gamma curves as tables and runs images through them. Tabulate samples a curve at evenly
 * spaced levels from 0 to full scale, and the length of the table sets both the input range and
 * full scale. GammaTable::Prepare makes the forward table and refills it only when the curve or
 * depth differs from the one held, and ApplyGamma accepts its result, null included.
 * BuildInverseGamma goes the other way, through a reciprocal power, the sRGB decoding or a
 * backward walk along a user curve.
 */
#include "gamma_table.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "runtime/arithmetic.h"
#include "runtime/byte_table.h"

namespace pixtune::color {
namespace {

// The sRGB curve of IEC 61966-2-1: a straight toe, then a power.
constexpr float kToeSlope = 12.92F;
constexpr float kLinearToeEnd = 0.0031308F;
// The toe's end on the encoded side: 0.0031308 * 12.92 = 0.04045. Change the two limits together,
// or encoding and decoding switch pieces at different points.
constexpr float kEncodedToeEnd = 0.04045F;
constexpr float kPowerGain = 1.055F;
constexpr float kPowerOffset = 0.055F;
constexpr float kDecodeExponent = 2.4F;
constexpr float kEncodeExponent = 0.41666666F;

// A curve takes 0..1 to 0..fullScale.
float EncodeSrgb(float x, float fullScale) {
    if (x < kLinearToeEnd) return x * kToeSlope * fullScale;
    return (std::pow(x, kEncodeExponent) * kPowerGain - kPowerOffset) * fullScale;
}

float DecodeSrgb(float x, float fullScale) {
    if (x < kEncodedToeEnd) return x * fullScale / kToeSlope;
    return std::pow((x + kPowerOffset) / kPowerGain, kDecodeExponent) * fullScale;
}

auto Power(float exponent) {
    return [exponent](float x, float fullScale) { return std::pow(x, exponent) * fullScale; };
}

template <class Curve>
void Tabulate(Curve curve, Rounding rounding, std::span<uint16_t> table) {
    const int max = static_cast<int>(table.size()) - 1;
    const auto fullScale = static_cast<float>(max);
    const float step = 1.0F / fullScale;
    // For an exponent of 0.5 and 256 entries, level 64 gives 127.75: kNearest stores 128,
    // kTruncate 127.
    const float bias = rounding == Rounding::kNearest ? 0.5F : 0.0F;
    for (int level = 0; level <= max; ++level) {
        table[level] = ClampSample<uint16_t>(curve(level * step, fullScale) + bias, max);
    }
}

// Each encoded level takes the nearest input of the last segment that reaches it.
void InvertCurve(const uint16_t* curve, std::span<uint16_t> table) {
    // Neighbouring segments share an end, so no level between curve[0] and curve[max] is skipped.
    // If input 10 gives 100 and input 11 gives 104, level 102 becomes 10 + 2 / 4.01 + 0.5, cut to
    // 10, and level 103 becomes 11. The curve must not fall or pass max, since its values index
    // the table.
    constexpr float kFlatGuard = 0.01F;  // gives a flat segment a slope
    constexpr int kLastKeptLevel = 1;    // black stays black under a curve with a flat start
    const int max = static_cast<int>(table.size()) - 1;
    std::fill(table.begin(), table.begin() + curve[0], 0);
    std::fill(table.begin() + curve[max], table.end(), max);
    for (int input = 0; input < max; ++input) {
        const int low = curve[input];
        const int high = curve[input + 1];
        for (int level = low; level <= high; ++level) {
            const float fraction = (level - low) / (high - low + kFlatGuard);
            table[level] =
                level <= kLastKeptLevel ? level : static_cast<int>(fraction + input + 0.5F);
        }
    }
}

}  // namespace

const uint16_t* GammaTable::Prepare(const KRAISP_COLOR_GAMMA& gamma, int depth) {
    const int32_t type = gamma.enGammaType;
    if (type == kGammaUserCurve) return gamma.pGammaCurve;
    if (type != kGammaUserValue && type != kGammaLinearToSrgb) return nullptr;

    // The exponent is set to 0 for sRGB, so a leftover fGammaValue does not force a refill.
    const Curve wanted{type, type == kGammaUserValue ? gamma.fGammaValue : 0, depth};
    if (wanted == held_) return entries_;
    // The buffer must hold 2^depth entries, which is kGammaEntries at 16 bits. A refill overwrites
    // the table that an earlier call returned.
    const std::span table(entries_, size_t{1} << depth);
    if (type == kGammaUserValue) {
        Tabulate(Power(gamma.fGammaValue), Rounding::kNearest, table);
    } else {
        Tabulate(EncodeSrgb, Rounding::kNearest, table);
    }
    held_ = wanted;
    return entries_;
}

void ApplyGamma(Plane<uint8_t, 3> image, const uint16_t* gamma) {
    if (gamma == nullptr) return;
    ByteTable lowBytes;
    std::copy_n(gamma, lowBytes.size(), lowBytes.begin());
    LookUpBytes(image.Samples(), image.Samples(), lowBytes);
}

void ApplyGamma(Plane<uint16_t, 3> image, const uint16_t* gamma) {
    if (gamma == nullptr) return;
    for (int y = 0; y < image.height; ++y) {
        const std::span row(image.Row(y), image.Pixel(image.width, y));
#pragma GCC unroll 8
        // Samples index the table directly, so they must stay below its length: 1023 is the last
        // valid one at 10 bits.
        for (uint16_t& sample : row) sample = gamma[sample];
    }
}

void BuildInverseGamma(const KRAISP_COLOR_GAMMA& gamma, Rounding powerRounding,
                       std::span<uint16_t> table) {
    switch (gamma.enGammaType) {
        case kGammaUserValue: Tabulate(Power(1 / gamma.fGammaValue), powerRounding, table); break;
        case kGammaUserCurve: InvertCurve(gamma.pGammaCurve, table); break;
        case kGammaLinearToSrgb: Tabulate(DecodeSrgb, Rounding::kNearest, table); break;
        default: std::iota(table.begin(), table.end(), uint16_t{0}); break;
    }
}

}  // namespace pixtune::color
