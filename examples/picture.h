// The images of the demonstration.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace demo {

inline constexpr int kWidth = 1280;
inline constexpr int kHeight = 960;

using Mosaic = std::vector<uint16_t>;  // BayerRG12
using Picture = std::vector<uint8_t>;  // RGB8

// Writes the picture less its last two rows and columns. SWWALSH leaves those of the mosaic as they
// were, so they would show a band of raw noise in the denoised picture; both pictures lose them, to
// stay the same size.
void SavePng(const std::filesystem::path& path, const Picture& picture);

}  // namespace demo
