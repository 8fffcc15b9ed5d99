// A picture with the statistics of a photograph: smooth shading, coloured objects with sharp edges
// at all angles, fine texture and sensor noise. Integer arithmetic makes it the same everywhere.
#pragma once

#include <cstdint>

#include "host/handle.h"

namespace pixtune::host {

// In any Mono, Bayer or RGB pixel type. The noise has a standard deviation of about 3 levels in
// 255.
Frame Scene(uint32_t pixelType, uint32_t width, uint32_t height);

// An evenly lit field that darkens by 40% towards the corners, with the same noise.
Frame FlatField(uint32_t pixelType, uint32_t width, uint32_t height);

// The significant bits of a sample.
int DepthOf(uint32_t pixelType);

}  // namespace pixtune::host
