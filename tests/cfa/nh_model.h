// CFA_NH and DDS done the slow way, on whole planes and with nothing taken from the library, to say
// what each path must give at every pixel.
#pragma once

#include <cstdint>
#include <optional>

#include "fixture.h"

namespace pixtune::cfa {

struct Denoise {
    std::array<uint32_t, kNoiseCurvePoints> curve;
    int noiseCorrect = 128;
    int strength = 128;
};

// Serves all five phases. With `denoise` it models DDS.
Picture ModelNh(const Options& options, CpuPath path, const Mosaic& mosaic,
                const std::optional<Denoise>& denoise = {});

// A step from grey 40 to grey 200 at column or row `at` of a picture of 100 x 36.
Picture GreyStep(bool across, int at, int offset = 0);

}  // namespace pixtune::cfa
