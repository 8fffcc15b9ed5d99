#include "stages/clut.h"

#include <algorithm>

#include "runtime/memory_plan.h"
#include "stages/full_table.h"

namespace pixtune::color {
namespace {

static_assert(sizeof(ClutCell) * Cube(kMaxStageGrid - 1) +
                  sizeof(int32_t) * kChannels * Cube(kMaxStageGrid) + 2 * kMemAlignment <=
              ClutCells::kBytes);

float Lerp(float from, float to, float fraction) {
    return from + (to - from) * fraction;
}

// Turns the values at the corners of a cell into the coefficients of its polynomial, times the
// cell's volume. Along one axis, the line through (low, a) and (high, b) is
// (high a - low b) + (b - a) x, over the distance; doing that for each axis in turn gives all
// terms. The corners arrive as the term that holds the axes on which they are the upper one.
void CornersToTerms(std::array<float, ClutCell::kTerms>& values, const Rgb<int>& cell,
                    float spacing) {
    constexpr Rgb<int> kAxisBits = {ClutCell::kR, ClutCell::kG, ClutCell::kB};
    for (int axis = 0; axis < kChannels; ++axis) {
        const float low = cell[axis] * spacing;
        const float high = (cell[axis] + 1) * spacing;
        for (int term = 0; term < ClutCell::kTerms; ++term) {
            if ((term & kAxisBits[axis]) != 0) continue;
            const float a = values[term];
            const float b = values[term | kAxisBits[axis]];
            values[term] = high * a - low * b;
            values[term | kAxisBits[axis]] = b - a;
        }
    }
}

void COLOR_CLUTCellCoeffs(const Clut& clut, ClutCell* cells) {
    const float spacing = static_cast<float>(kByteMax) / (clut.size - 1);
    const float perVolume = (1 / spacing) * (1 / spacing) * (1 / spacing);
    ForEachInCube(clut.size - 1, [&](const Rgb<int>& at) {
        ClutCell cell{};
        for (int c = 0; c < kChannels; ++c) {
            std::array<float, ClutCell::kTerms> values{};
            for (int term = 0; term < ClutCell::kTerms; ++term) {
                const auto upper = [term](int axisBit) { return (term & axisBit) != 0 ? 1 : 0; };
                values[term] =
                    clut.Node(c, at[kRed] + upper(ClutCell::kR), at[kGreen] + upper(ClutCell::kG),
                              at[kBlue] + upper(ClutCell::kB));
            }
            CornersToTerms(values, at, spacing);
            for (int term = 0; term < ClutCell::kTerms; ++term) {
                cell.coefficients[term * kChannels + c] = values[term] * perVolume;
            }
        }
        *cells++ = cell;
    });
}

// The order of the operations decides the last bit, and with it a level now and then.
Rgb<uint8_t> Evaluate(const ClutPolynomials& clut, const Rgb<uint8_t>& color) {
    using enum ClutCell::Term;
    const ClutCell& cell = clut.CellOf(color[kRed], color[kGreen], color[kBlue]);
    const float r = color[kRed];
    const float g = color[kGreen];
    const float b = color[kBlue];
    return PerChannel([&](int c) {
        const auto of = [&](ClutCell::Term term) { return cell.Of(term)[c]; };
        const float withBlue = ((of(kRGB) * r + of(kGB)) * g + of(kRB) * r + of(kB)) * b;
        const float value = withBlue + (of(kRG) * r + of(kG)) * g + of(kR) * r + of(k1);
        return ClampSample<uint8_t>(value * clut.levelsPerUnit, kByteMax);
    });
}

auto RunEvaluator(const ClutPolynomials& clut, CpuPath path) {
    return [&clut, path](const ByteRun& run) {
        if (path == CpuPath::kPortable) {
            MapPixels(run, [&](const Rgb<uint8_t>& color) { return Evaluate(clut, color); });
        } else {
            EvaluateClutVectors(path, run, clut);
        }
    };
}

}  // namespace

Rgb<float> COLOR_CLUTLookupFloat(const Clut& clut, const Rgb<float>& color, float factor) {
    const int last = clut.size - 1;
    const Rgb<float> position = Scaled(color, static_cast<float>(last));
    const Rgb<int> low = RgbCast<int>(position);
    const Rgb<int> high = PerChannel([&](int c) { return std::min(low[c] + 1, last); });
    const Rgb<float> fraction = PerChannel([&](int c) { return position[c] - low[c]; });
    const float perUnit = 1.0F / clut.scale;
    return PerChannel([&](int c) {
        const auto alongRed = [&](int green, int blue) {
            return Lerp(clut.Node(c, low[kRed], green, blue), clut.Node(c, high[kRed], green, blue),
                        fraction[kRed]);
        };
        const auto alongGreen = [&](int blue) {
            return Lerp(alongRed(low[kGreen], blue), alongRed(high[kGreen], blue),
                        fraction[kGreen]);
        };
        return Lerp(alongGreen(low[kBlue]), alongGreen(high[kBlue]), fraction[kBlue]) * perUnit *
               factor;
    });
}

void COLOR_CLUTLookupList16u(const PackedFrames<uint16_t>& frames, const Clut& clut, int max) {
    const auto map = [clut, max, step = 1.0F / max](const Rgb<uint16_t>& color) {
        const Rgb<float> unit =
            PerChannel([&](int c) { return std::min<int>(color[c], max) * step; });
        const Rgb<float> result = COLOR_CLUTLookupFloat(clut, unit, max);
        return PerChannel([&](int c) { return ClampSample<uint16_t>(result[c], max); });
    };
    for (int y = 0; y < frames.src.height; ++y) MapPixels(frames.Row(y), map);
}

ClutPolynomials::ClutPolynomials(const ClutCell* firstCell, const Clut& clut)
    : cells(firstCell),
      side(clut.size - 1),
      levelsPerUnit(static_cast<float>(kByteMax) / clut.scale) {
    for (int level = 0; level < kByteLevels; ++level) {
        cellOfLevel[level] = ClampSample<uint8_t>(level * (side * kByteStep), side - 1);
    }
}

bool ClutCells::Update(const Clut& clut) {
    const std::span<const int32_t> values = clut.Values();
    if (clut.size == held_.size && clut.scale == held_.scale &&
        std::equal(values.begin(), values.end(), held_.nodes)) {
        return false;
    }
    MemoryPlan plan(memory_);
    auto* copy = plan.Take<int32_t>(values.size());
    cells_ = plan.Take<ClutCell>(Cube(clut.size - 1));
    std::copy(values.begin(), values.end(), copy);
    held_ = {copy, clut.size, clut.scale};
    COLOR_CLUTCellCoeffs(held_, cells_);
    return true;
}

void COLOR_CLUTCalcApplyScalar(const ByteFrames& frames, const ClutPolynomials& clut,
                               const Workers& /*workers*/) {
    MapRows(frames, Workers(), RunEvaluator(clut, CpuPath::kPortable));
}

void COLOR_CLUTCalcApplyPacked(const ByteFrames& frames, const ClutPolynomials& clut,
                               const Workers& workers) {
    MapRows(frames, workers, RunEvaluator(clut, CurrentCpuPath()));
}

void COLOR_BuildFullLutScalar(const ClutPolynomials& clut, uint8_t* table, const Workers& workers) {
    BuildFullTable(table, workers, RunEvaluator(clut, CpuPath::kPortable));
}

void COLOR_BuildFullLutPacked(const ClutPolynomials& clut, uint8_t* table, const Workers& workers) {
    BuildFullTable(table, workers, RunEvaluator(clut, CurrentCpuPath()));
}

}  // namespace pixtune::color
