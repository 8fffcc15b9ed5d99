// Calibration, first step: the mean level of each section.
#include <algorithm>

#include "calibration.h"
#include "runtime/arithmetic.h"

namespace pixtune::lsc {
namespace {

// Each inner section is summed by phase and reduced to a mean in the table of that phase, and the
// padding entries are then extrapolated from those means. Edges depend on the inner entries, and
// corners may depend on the edges, so the table is filled from the inside outwards. Section
// lengths and origins are even, which gives each phase the same number of samples and keeps its
// place in the cell equal to that in the image.
template <class T>
std::array<uint64_t, kPhases> SumPhases(Plane<const T> section) {
    std::array<uint64_t, kPhases> sums{};
    for (int y = 0; y < section.height; ++y) {
        const T* const row = section.Row(y);
        uint32_t evenColumns = 0;  // half a row of 16-bit samples cannot overflow these
        uint32_t oddColumns = 0;
        // The width is even, so `x + 1` stays within the section.
        for (int x = 0; x < section.width; x += 2) {
            evenColumns += row[x];
            oddColumns += row[x + 1];
        }
        sums[PhaseAt(0, y)] += evenColumns;
        sums[PhaseAt(1, y)] += oddColumns;
    }
    return sums;
}

template <class T>
void MeasureInnerSections(Plane<const T> flatField, const SectionGrid& grid,
                          const SectionTables& tables) {
    const auto& [columns, rows] = grid;
    // Samples of one phase in a section: 40 x 40 pixels hold 400.
    const uint64_t cells = static_cast<uint64_t>(columns.length) * rows.length / kPhases;
    for (int y = 1; y < rows.sections - 1; ++y) {
        for (int x = 1; x < columns.sections - 1; ++x) {
            const auto sums = SumPhases(
                flatField.Crop({columns.origin + (x - 1) * columns.length,
                                rows.origin + (y - 1) * rows.length, columns.length, rows.length}));
            for (int phase = 0; phase < kPhases; ++phase) {
                // Rounds to nearest: a sum of 1001 over 400 samples gives 1201 / 400 = 3. A black
                // section is stored as 1, so that no inner entry is zero when the gains are
                // divided by it.
                const uint64_t mean = (sums[phase] + cells / 2) / cells;
                *tables[phase].Pixel(x, y) = std::max<uint64_t>(mean, 1);
            }
        }
    }
}

// Sets the padding entry (x, y) from the next two entries in the direction (stepX, stepY).
void Extrapolate(SectionTable table, int x, int y, int stepX, int stepY, int padCoef) {
    // Signed, because the result can fall below zero or exceed 16 bits before it is clamped. With
    // levels 100 and 110 a coefficient of 2 gives 200 - 110 = 90, while 1 repeats the 100.
    const int nearer = *table.Pixel(x + stepX, y + stepY);
    const int farther = *table.Pixel(x + 2 * stepX, y + 2 * stepY);
    *table.Pixel(x, y) =
        ClampSample<uint16_t>(padCoef * nearer - (padCoef - 1) * farther, UINT16_MAX);
}

void FillPadding(SectionTable table, int padCoef) {
    const int right = table.width - 1;
    const int bottom = table.height - 1;

    // A single inner row or column has no slope to continue.
    const SectionTable inner = table.Inset(1);
    // With one inner row the farther entry would be the padding on the other side, possibly not
    // yet filled; a coefficient of 1 multiplies it by zero.
    const int verticalCoef = inner.height == 1 ? 1 : padCoef;
    const int horizontalCoef = inner.width == 1 ? 1 : padCoef;
    for (int x = 1; x < right; ++x) {
        Extrapolate(table, x, 0, 0, 1, verticalCoef);
        Extrapolate(table, x, bottom, 0, -1, verticalCoef);
    }
    // Skips the corner rows, so these two loops do not depend on each other.
    for (int y = 1; y < bottom; ++y) {
        Extrapolate(table, 0, y, 1, 0, horizontalCoef);
        Extrapolate(table, right, y, -1, 0, horizontalCoef);
    }

    // The corners come last: in a narrow grid their diagonals reach the padding opposite.
    Extrapolate(table, 0, 0, 1, 1, padCoef);
    Extrapolate(table, right, 0, -1, 1, padCoef);
    Extrapolate(table, 0, bottom, 1, -1, padCoef);
    Extrapolate(table, right, bottom, -1, -1, padCoef);
}

}  // namespace

template <class T>
void LSC_MeasureSections(Plane<const T> flatField, const SectionGrid& grid, int padCoef,
                         const SectionTables& tables) {
    MeasureInnerSections(flatField, grid, tables);
    // Runs after all inner sections are measured, as the padding is derived from them.
    for (const SectionTable& table : tables) FillPadding(table, padCoef);
}

// The template is defined only in this file, so each sample type that callers use has to be
// instantiated here.
template void LSC_MeasureSections(Plane<const uint8_t>, const SectionGrid&, int,
                                  const SectionTables&);
template void LSC_MeasureSections(Plane<const uint16_t>, const SectionGrid&, int,
                                  const SectionTables&);

}  // namespace pixtune::lsc
