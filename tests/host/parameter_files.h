// Valid contents for every kind of parameter file.
#pragma once

#include <cstdint>

#include "host/handle.h"

namespace pixtune::host {

// Made by the library's own calibrations, through the exports.
Bytes NoiseProfile(uint32_t pixelType);  // for the gains 0 and 10
Bytes ToneTable(uint32_t pixelType);
Bytes ShadingGains(uint32_t pixelType, uint32_t width, uint32_t height);

// Made by formula.
Bytes NoiseCurve(int depth);
Bytes GammaCurve(int depth);
Bytes ColorTable(int gridSize);  // at the scale 1024

}  // namespace pixtune::host
