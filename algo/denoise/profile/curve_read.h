// The curve for a gain, from a Mono or Bayer profile that is never in memory as a whole.
#pragma once

#include <cstdint>

#include "kraisp_denoise.h"
#include "profile/layout.h"

namespace pixtune::denoise {

constexpr uint64_t DENOISE_ProfileCurveMemSize() {
    return sizeof(StoredCurve);
}

Status DENOISE_ProfileCurveForGain(const KRAISP_DENOISE_CURVE_READ_IN& in,
                                   KRAISP_DENOISE_CURVE_READ_OUT& out, MemoryBlock scratch);

}  // namespace pixtune::denoise
