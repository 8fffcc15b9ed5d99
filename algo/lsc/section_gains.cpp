// Calibration, second step: a target level for each phase, and each section's gain towards it.
#include <algorithm>
#include <numeric>

#include "calibration.h"

namespace pixtune::lsc {
namespace {

using Levels = std::array<int, kPhases>;

constexpr int kSmallSection = 16;  // pixels a side
constexpr int kRatioBits = 10;     // fraction bits of a phase's level relative to the brightest

int Highest(const Levels& levels) {
    return *std::max_element(levels.begin(), levels.end());
}

// The mean of a small section is noisy, so the centre is then a block of several, if there is room.
std::optional<KRAISP_ROI_RECT> CentreBlock(const SectionGrid& grid) {
    const auto& [columns, rows] = grid;
    const bool isSmall = (columns.length <= kSmallSection && rows.length <= kSmallSection) ||
                         int64_t{columns.length} * rows.length < kSmallSection * kSmallSection;
    const int width = kSmallSection / columns.length + 1;
    const int height = kSmallSection / rows.length + 1;
    if (!isSmall || width >= columns.sections || height >= rows.sections) return std::nullopt;
    return KRAISP_ROI_RECT{(columns.sections - width) / 2, (rows.sections - height) / 2, width,
                           height};
}

KRAISP_ROI_RECT CentreSection(const SectionGrid& grid) {
    return {(grid.columns.sections - 1) / 2, (grid.rows.sections - 1) / 2, 1, 1};
}

Levels MeanLevels(const SectionTables& tables, const KRAISP_ROI_RECT& sections) {
    Levels levels{};
    for (int phase = 0; phase < kPhases; ++phase) {
        const SectionTable block = tables[phase].Crop(sections);
        int sum = 0;
        for (int y = 0; y < block.height; ++y) {
            sum = std::accumulate(block.Row(y), block.Row(y) + block.width, sum);
        }
        levels[phase] = sum / (block.width * block.height);
    }
    return levels;
}

Levels BrightestLevels(const SectionTables& tables) {
    Levels levels{};
    for (int phase = 0; phase < kPhases; ++phase) {
        const SectionTable inner = tables[phase].Inset(1);
        for (int y = 0; y < inner.height; ++y) {
            const int brightest = *std::max_element(inner.Row(y), inner.Row(y) + inner.width);
            levels[phase] = std::max(levels[phase], brightest);
        }
    }
    return levels;
}

// Both greens take the higher of their two levels.
Levels EqualiseGreens(Levels levels, KRAISP_DATA_TYPE bayerType) {
    int& upper = levels[PhaseAt(FirstGreenColumn(bayerType, 0), 0)];
    int& lower = levels[PhaseAt(FirstGreenColumn(bayerType, 1), 1)];
    upper = lower = std::max(upper, lower);
    return levels;
}

// Takes the brightest phase to `gray` and keeps the colour.
Levels ScaleLevels(Levels levels, int gray) {
    constexpr int kOne = 1 << kRatioBits;
    const int brightest = std::max(Highest(levels), 1);
    for (int& level : levels) {
        const int ratio = (level * kOne + brightest / 2) / brightest;
        level = (ratio * gray + kOne / 2) >> kRatioBits;
    }
    return levels;
}

Levels TargetLevels(const SectionGrid& grid, const GainSettings& settings,
                    const SectionTables& tables) {
    const std::optional<KRAISP_ROI_RECT> block = CentreBlock(grid);
    // The brightest of many small sections would be an outlier; the centre stands in for it.
    const bool useBrightest = settings.method == kMethodBrightestArea && !block;
    const bool useGray = settings.method == kMethodTargetGray;
    Levels levels = useBrightest ? BrightestLevels(tables)
                                 : MeanLevels(tables, block.value_or(CentreSection(grid)));

    if (DescribeDataType(settings.dataType).layout == SampleLayout::kMono) {
        levels.fill(useGray ? settings.targetGray : Highest(levels));
        return levels;
    }
    if (useBrightest) return EqualiseGreens(levels, settings.dataType);
    return useGray ? ScaleLevels(levels, settings.targetGray) : levels;
}

void LSC_SectionGains(SectionTable table, int target, int fractionBits) {
    for (int y = 0; y < table.height; ++y) {
        for (uint16_t& entry : std::span(table.Row(y), table.width)) {
            entry = std::min<int>((target << fractionBits) / std::max<int>(entry, 1), UINT16_MAX);
        }
    }
}

}  // namespace

void LSC_ComputeGains(const SectionGrid& grid, const GainSettings& settings,
                      const SectionTables& tables) {
    const Levels targets = TargetLevels(grid, settings, tables);
    for (int phase = 0; phase < kPhases; ++phase) {
        LSC_SectionGains(tables[phase], targets[phase], settings.fractionBits);
    }
}

}  // namespace pixtune::lsc
