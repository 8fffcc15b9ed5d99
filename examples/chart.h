// A colour chart of 24 patches: where it hangs in the scene, and how far a picture is from it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "picture.h"

namespace demo {

inline constexpr int kPatches = 24;

using PatchColours = std::array<uint8_t, 3 * kPatches>;  // R, G, B of each patch

extern const PatchColours kChartSrgb;

// From an sRGB level of 0 to 255 to light, 0 to 1.
double SrgbToLinear(double level);

// Whether the chart covers a pixel, and which patch does.
bool IsOnChart(int x, int y);
std::optional<int> PatchAt(int x, int y);

// The mean colour in the middle of each patch.
PatchColours MeasurePatches(const Picture& picture);

// The mean distance of the patches from kChartSrgb, in CIELAB.
double MeanDeltaE(const Picture& picture);

}  // namespace demo
