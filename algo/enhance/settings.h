// What the configuration keys control.
#pragma once

#include <cstdint>

namespace pixtune::enhance {

inline constexpr int kMaxRadius = 21;
inline constexpr int kPercent = 100;

struct EnhanceSettings {
    int32_t Amount;     // no operation reads it
    int32_t PosAmount;  // percent of its distance that a sample above the local mean moves
    int32_t NegAmount;  // the same for a sample below it
    int32_t Radius;
    int32_t Threshold;  // in 8-bit levels
    int32_t Factor;     // percent of its distance that contrast moves a sample
};

}  // namespace pixtune::enhance
