// The tone curve from which tables are generated: a straight line, then a power.
#pragma once

#include "runtime/arithmetic.h"
#include "tone_table.h"

namespace pixtune::enhance {

struct ToneCurve {
    float contrast;  // turns the line
    float gamma;
    float brightness;  // moves the point about which it turns

    // False for a NaN.
    [[nodiscard]] bool IsValid() const;

    [[nodiscard]] float Slope() const;

    // The output for `level`, both in 0..max. The line and the power each add half a level, so the
    // neutral curve gives level + 1.
    [[nodiscard]] int OutputAt(int level, int max, float slope) const;
};

template <int Depth>
void ENHANCE_LUTGen(const ToneCurve& curve, void* table) {
    const float slope = curve.Slope();
    FillToneTable<Depth>(table,
                         [&](int level) { return curve.OutputAt(level, MaxSample(Depth), slope); });
}

inline constexpr auto& ENHANCE_LUTGen8u = ENHANCE_LUTGen<8>;
inline constexpr auto& ENHANCE_LUTGen10u = ENHANCE_LUTGen<10>;
inline constexpr auto& ENHANCE_LUTGen12u = ENHANCE_LUTGen<12>;
inline constexpr auto& ENHANCE_LUTGen14u = ENHANCE_LUTGen<14>;
inline constexpr auto& ENHANCE_LUTGen16u = ENHANCE_LUTGen<16>;

}  // namespace pixtune::enhance
