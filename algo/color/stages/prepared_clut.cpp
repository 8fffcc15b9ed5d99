#include "stages/prepared_clut.h"

#include "runtime/arithmetic.h"
#include "runtime/memory_plan.h"

namespace pixtune::color {
namespace {

static_assert(sizeof(ClutCell) * Cube(kMaxStageGrid - 1) +
                  sizeof(Rgb<float>) * Cube(kMaxStageGrid) + 2 * kMemAlignment <=
              PreparedClut::kBytes);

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

}  // namespace

bool PreparedClut::Update(const Clut& clut) {
    if (Holds(clut)) return false;
    size_ = clut.size;
    scale_ = clut.scale;
    const int values = Cube(size_) * kChannels;
    MemoryPlan plan(memory_);
    nodes_ = plan.Take<float>(values + 1);
    cells_ = plan.Take<ClutCell>(Cube(size_ - 1));
    for (int i = 0; i < values; ++i) nodes_[i] = clut.Node(i % kChannels, i / kChannels);
    nodes_[values] = 0;
    COLOR_CLUTCellCoeffs(clut, cells_);
    return true;
}

bool PreparedClut::Holds(const Clut& clut) const {
    if (clut.size != size_ || clut.scale != scale_) return false;
    for (int i = 0; i < Cube(size_) * kChannels; ++i) {
        if (nodes_[i] != clut.Node(i % kChannels, i / kChannels)) return false;
    }
    return true;
}

ClutPolynomials::ClutPolynomials(const PreparedClut& clut)
    : cells(clut.Cells()),
      side(clut.Size() - 1),
      levelsPerUnit(static_cast<float>(kByteMax) / clut.Scale()) {
    for (int level = 0; level < kByteLevels; ++level) {
        cellOfLevel[level] = ClampSample<uint8_t>(level * (side * kByteStep), side - 1);
    }
}

}  // namespace pixtune::color
