// A CLUT in the forms that the image kernels read, kept from frame to frame. In both, the three
// output channels lie side by side and can be loaded as four lanes, the last a spare.
#pragma once

#include <array>
#include <cstdint>

#include "runtime/memory_table.h"
#include "stages/clut.h"

namespace pixtune::color {

// Between its eight nodes the interpolation of an 8-bit colour is a polynomial in the levels R, G
// and B, which costs less to evaluate.
struct ClutCell {
    enum Term { k1, kG, kR, kRG, kB, kGB, kRB, kRGB, kTerms };  // a bit for each factor

    [[nodiscard]] const float* Of(Term term) const { return &coefficients[term * kChannels]; }

    float coefficients[kTerms * kChannels + 1];
};

class PreparedClut {
public:
    static constexpr uint64_t kBytes = 4 << 20;

    PreparedClut() = default;
    explicit PreparedClut(MemoryBlock memory) : memory_(memory) {}

    // Returns whether the size, the scale or any node differs from before.
    bool Update(const Clut& clut);

    [[nodiscard]] int Size() const { return size_; }
    [[nodiscard]] int Scale() const { return scale_; }
    [[nodiscard]] const float* Nodes() const { return nodes_; }
    [[nodiscard]] const ClutCell* Cells() const { return cells_; }

private:
    [[nodiscard]] bool Holds(const Clut& clut) const;

    MemoryBlock memory_;
    int size_ = 0;
    int scale_ = 0;
    float* nodes_ = nullptr;
    ClutCell* cells_ = nullptr;
};

// All that evaluating an 8-bit colour takes.
struct ClutPolynomials {
    explicit ClutPolynomials(const PreparedClut& clut);

    [[nodiscard]] const ClutCell& CellOf(int red, int green, int blue) const {
        return cells[CubeIndex(side, cellOfLevel[red], cellOfLevel[green], cellOfLevel[blue])];
    }

    const ClutCell* cells;
    int side;
    float levelsPerUnit;  // from node values to 8-bit levels
    std::array<uint8_t, kByteLevels> cellOfLevel;
};

}  // namespace pixtune::color
