// The rules that a profile's contents must keep, whether it lies in memory or is read in pieces.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>

#include "kraisp_denoise.h"
#include "profile/layout.h"

namespace pixtune::denoise {

// Gains closer than this are the same gain.
inline constexpr float kGainTolerance = std::numeric_limits<float>::epsilon();

// Of a gain that a caller asks for. NaN fails too.
inline Status CheckGain(float gain) {
    return gain >= 0 ? kOk : kErrGain;
}

inline Status CheckKind(int32_t kind) {
    return InRange(kind, kKindCurves, kKindReserved) ? kOk : kErrProfileKind;
}

inline Status CheckGainCount(int32_t count) {
    return InRange(count, 1, kMaxGains) ? kOk : kErrGainCount;
}

inline Status CheckStoredGains(std::span<const float> gains) {
    const auto isNan = [](float gain) { return std::isnan(gain); };
    return std::any_of(gains.begin(), gains.end(), isNan) ? kErrGain : kOk;
}

inline Status CheckCurveLength(int32_t length) {
    return InRange(length, 1, kCurvePoints) ? kOk : kErrCurveLength;
}

}  // namespace pixtune::denoise
