// The grid of sections on which a calibration measures the flat field.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "runtime/plane.h"

namespace pixtune::lsc {

// The sites of a 2 x 2 cell in reading order. Mono images are split in the same way.
inline constexpr int kPhases = 4;

constexpr int PhaseAt(int x, int y) {
    return 2 * (y & 1) + (x & 1);
}

// One direction of the grid: equal inner sections centred on the image, and beyond them one padding
// section at each end, so that every pixel lies between two section centres.
struct GridAxis {
    int sections = 0;  // including the padding
    int length = 0;    // of a section, in pixels; even
    int origin = 0;    // the pixel at which the first inner section starts; even
};

struct SectionGrid {
    GridAxis columns;
    GridAxis rows;
};

// One entry per section: first its mean level, then its gain.
using SectionTable = Plane<uint16_t>;
using SectionTables = std::array<SectionTable, kPhases>;

// The section counts, across and down, of a create record that asks for `requested`. Such a count
// takes in the padding and counts each section twice, once for each phase along its direction.
KRAISP_SIZE FitSectionCounts(KRAISP_SIZE image, KRAISP_SIZE requested);

// The grid that has those counts, if they suit the image.
std::optional<SectionGrid> LayOutGrid(KRAISP_SIZE image, KRAISP_SIZE counts);

}  // namespace pixtune::lsc
