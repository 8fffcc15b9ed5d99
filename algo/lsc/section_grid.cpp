// Choosing section counts for an image and laying the grid over it.
#include "section_grid.h"

#include <algorithm>

#include "runtime/arithmetic.h"

namespace pixtune::lsc {
namespace {

constexpr int kPaddingSections = 2;
constexpr int kMinSections = 10;  // in all; fewer cannot follow a fall-off

// A section holds at least one cell.
int LimitSections(int sections, int side) {
    return std::clamp(sections, 1, side / 2);
}

// Sections are whole cells, so more of them may fit than were asked for.
int SectionCount(int sections, int side) {
    const int cellsPerSection = side / 2 / sections;
    return 2 * (side / (2 * cellsPerSection) + kPaddingSections);
}

std::optional<GridAxis> LayOutAxis(int side, int count) {
    const int inner = count / 2 - kPaddingSections;
    if (!InRange(inner, 1, side / 2)) return std::nullopt;
    const int length = 2 * (side / (2 * inner));
    const int uncovered = side - inner * length;
    if (uncovered >= length) return std::nullopt;  // the padding would not reach the edges
    return GridAxis{
        .sections = inner + kPaddingSections, .length = length, .origin = (uncovered + 2) / 4 * 2};
}

}  // namespace

KRAISP_SIZE FitSectionCounts(KRAISP_SIZE image, KRAISP_SIZE requested) {
    int across = LimitSections(requested.nWidth, image.nWidth);
    int down = LimitSections(requested.nHeight, image.nHeight);
    if (across * down < kMinSections) {
        if (down > across) {
            down = LimitSections(kMinSections / across + 1, image.nHeight);
        } else {
            across = LimitSections(kMinSections / down + 1, image.nWidth);
        }
    }
    return {SectionCount(across, image.nWidth), SectionCount(down, image.nHeight)};
}

std::optional<SectionGrid> LayOutGrid(KRAISP_SIZE image, KRAISP_SIZE counts) {
    const std::optional<GridAxis> columns = LayOutAxis(image.nWidth, counts.nWidth);
    const std::optional<GridAxis> rows = LayOutAxis(image.nHeight, counts.nHeight);
    if (!columns || !rows) return std::nullopt;
    return SectionGrid{*columns, *rows};
}

}  // namespace pixtune::lsc
