// The table of the Lookup modes: the result for each of the 256^3 8-bit colours.
#pragma once

#include <cstddef>
#include <cstdint>

#include "stages/pixel_map.h"

namespace pixtune::color {

enum class TableOwner { kNobody, kClut, kSixAxis };

// An instance has one, which holds the map of whichever stage built it last.
struct FullTable {
    uint8_t* cells = nullptr;  // red, green and blue of each result, whatever the image's order
    TableOwner owner = TableOwner::kNobody;
};

constexpr size_t CellOffset(int red, int green, int blue) {
    return static_cast<size_t>((red * kByteLevels + green) * kByteLevels + blue) * kChannels;
}

constexpr uint64_t COLOR_GetFullLutSize() {
    return CellOffset(kByteLevels, 0, 0);
}

// The table is what mapRun(ByteRun) makes of an image of all colours.
template <class MapRun>
void BuildFullTable(uint8_t* cells, const Workers& workers, const MapRun& mapRun) {
    ForRows(
        workers, kByteLevels, ColorBandRows(workers, kByteLevels), [&](int first, int count, int) {
            uint8_t colors[kByteLevels * kChannels];
            for (int blue = 0; blue < kByteLevels; ++blue) colors[blue * kChannels + kBlue] = blue;
            for (int red = first; red < first + count; ++red) {
                for (int green = 0; green < kByteLevels; ++green) {
                    for (int blue = 0; blue < kByteLevels; ++blue) {
                        colors[blue * kChannels + kRed] = red;
                        colors[blue * kChannels + kGreen] = green;
                    }
                    mapRun(ByteRun{colors, cells + CellOffset(red, green, 0), kByteLevels, false});
                }
            }
        });
}

void COLOR_ApplyFullLut(const ByteFrames& frames, const uint8_t* cells, const Workers& workers);
inline constexpr auto& COLOR_ApplySixAxisLut = COLOR_ApplyFullLut;

}  // namespace pixtune::color
