// Calibration, third step: bilinear interpolation from the section centres to the pixels.
#include "calibration.h"

namespace pixtune::lsc {
namespace {

// Where a cell lies between the centres of two neighbouring sections.
struct GridPosition {
    int section;      // the first of the two
    uint32_t offset;  // pixels from its centre, 1 to `length`
    uint32_t length;  // pixels from centre to centre
};

GridPosition Locate(const GridAxis& axis, int pixel) {
    const uint32_t length = axis.length;
    const uint32_t fromFirstCentre = (pixel & ~1) + length / 2 - axis.origin;
    return {static_cast<int>(fromFirstCentre / length), fromFirstCentre % length + 1, length};
}

// The gain at `row` on the line through the centres of one column of sections.
uint32_t LSC_InterpolateGain(SectionTable gains, int column, const GridPosition& row) {
    const uint32_t above = *gains.Pixel(column, row.section);
    const uint32_t below = *gains.Pixel(column, row.section + 1);
    return above * (row.length - row.offset) / row.length + below * row.offset / row.length;
}

// Fills every second pixel of a map row from `x` on.
void InterpolatePhaseRow(SectionTable gains, const GridAxis& columns, const GridPosition& row,
                         int x, std::span<uint16_t> mapRow) {
    const int width = static_cast<int>(mapRow.size());
    while (x < width) {
        auto [section, offset, length] = Locate(columns, x);
        const uint32_t left = LSC_InterpolateGain(gains, section, row);
        const uint32_t right = LSC_InterpolateGain(gains, section + 1, row);
        for (; offset <= length && x < width; offset += 2, x += 2) {
            mapRow[x] = (left * (length - offset) + right * offset) / length;
        }
    }
}

}  // namespace

void LSC_BuildGainMap(const SectionGrid& grid, const SectionTables& tables, Plane<uint16_t> map) {
    for (int y = 0; y < map.height; ++y) {
        const GridPosition row = Locate(grid.rows, y);
        for (const int x : {0, 1}) {
            InterpolatePhaseRow(tables[PhaseAt(x, y)], grid.columns, row, x,
                                std::span(map.Row(y), map.width));
        }
    }
}

}  // namespace pixtune::lsc
