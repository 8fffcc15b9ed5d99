// Mapping colours through a 3-D lookup table (CLUT) by trilinear interpolation.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "runtime/cpu_level.h"
#include "runtime/memory_table.h"
#include "stages/pixel_map.h"

namespace pixtune::color {

constexpr int Cube(int side) {
    return side * side * side;
}

// The place of a node, or of a cell, in a cube of `side`^3.
constexpr int CubeIndex(int side, int red, int green, int blue) {
    return (red * side + green) * side + blue;
}

// Calls visit(Rgb<int>) for every place in a cube, in the order of CubeIndex.
template <class Visit>
void ForEachInCube(int side, Visit visit) {
    for (int red = 0; red < side; ++red) {
        for (int green = 0; green < side; ++green) {
            for (int blue = 0; blue < side; ++blue) visit(Rgb<int>{red, green, blue});
        }
    }
}

struct Clut {
    const int32_t* nodes = nullptr;  // a plane of size^3 for each output channel
    int size = 0;
    int scale = 0;  // the node value of full scale

    [[nodiscard]] std::span<const int32_t> Values() const {
        return {nodes, static_cast<size_t>(kChannels * Cube(size))};
    }
    [[nodiscard]] float Node(int channel, int red, int green, int blue) const {
        return static_cast<float>(nodes[channel * Cube(size) + CubeIndex(size, red, green, blue)]);
    }
};

// The result for a colour in 0..1, with `factor` standing for full scale.
Rgb<float> COLOR_CLUTLookupFloat(const Clut& clut, const Rgb<float>& color, float factor);

// Samples of 0..max, on the calling thread.
void COLOR_CLUTLookupList16u(const PackedFrames<uint16_t>& frames, const Clut& clut, int max);

// Between its eight nodes the interpolation of an 8-bit colour is a polynomial in the levels R, G
// and B, which costs less to evaluate.
struct ClutCell {
    enum Term { k1, kG, kR, kRG, kB, kGB, kRB, kRGB, kTerms };

    // A term's coefficients for the three output channels.
    [[nodiscard]] const float* Of(Term term) const { return &coefficients[term * kChannels]; }

    float coefficients[kTerms * kChannels + 1];  // the last term too can be loaded as four lanes
};

struct ClutPolynomials {
    ClutPolynomials(const ClutCell* firstCell, const Clut& clut);

    [[nodiscard]] const ClutCell& CellOf(int red, int green, int blue) const {
        return cells[CubeIndex(side, cellOfLevel[red], cellOfLevel[green], cellOfLevel[blue])];
    }

    const ClutCell* cells;
    int side;
    float levelsPerUnit;  // from node values to 8-bit levels
    std::array<uint8_t, kByteLevels> cellOfLevel;
};

// The cells of the latest CLUT, kept with a copy of it so that any change is noticed.
class ClutCells {
public:
    static constexpr uint64_t kBytes = 4 << 20;

    ClutCells() = default;
    explicit ClutCells(MemoryBlock memory) : memory_(memory) {}

    // Returns whether `clut` is another one than before.
    bool Update(const Clut& clut);

    [[nodiscard]] ClutPolynomials Polynomials() const { return {cells_, held_}; }

private:
    MemoryBlock memory_;
    Clut held_;
    ClutCell* cells_ = nullptr;
};

// The Scalar and Packed forms give the same samples. The scalar stage does not use the pool.
void COLOR_CLUTCalcApplyScalar(const ByteFrames& frames, const ClutPolynomials& clut,
                               const Workers& workers);
void COLOR_CLUTCalcApplyPacked(const ByteFrames& frames, const ClutPolynomials& clut,
                               const Workers& workers);
void COLOR_BuildFullLutScalar(const ClutPolynomials& clut, uint8_t* table, const Workers& workers);
void COLOR_BuildFullLutPacked(const ClutPolynomials& clut, uint8_t* table, const Workers& workers);

// A whole run, with the three channels as lanes of one vector.
void EvaluateClutVectors(CpuPath path, const ByteRun& run, const ClutPolynomials& clut);

}  // namespace pixtune::color
