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

void SavePng(const std::filesystem::path& path, const Picture& picture);

}  // namespace demo
