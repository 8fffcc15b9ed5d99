// One row of blocks: each is transformed, shrunk, transformed back and added to the sums.
#pragma once

#include <array>
#include <cstdint>

#include "runtime/plane.h"

namespace pixtune::denoise {

inline constexpr int kWalshSide = 4;
inline constexpr int kWalshArea = kWalshSide * kWalshSide;
inline constexpr int kSameColorStep = 2;  // from one sample of a block to the next
inline constexpr int kSharpenShift = 4;

// Transforming there and back gains a factor of 16. Blocks of 8-bit samples lose it at the end;
// deeper ones lose a factor of 4 in each direction on the way there.
template <class T>
inline constexpr int kWalshForwardShift = sizeof(T) == 1 ? 0 : 2;
template <class T>
inline constexpr int kWalshInverseShift = sizeof(T) == 1 ? 4 : 0;

// The multiple of the noise level against which each coefficient is shrunk, by vertical and
// horizontal sequency. The mean is left alone.
inline constexpr std::array<int, kWalshArea> kShrinkMultiples = {0, 2, 2, 2,  //
                                                                 2, 2, 2, 1,  //
                                                                 2, 2, 1, 1,  //
                                                                 2, 1, 1, 1};

// A block's weight by the number of coefficients removed: the flatter it is, the more it counts.
inline constexpr std::array<uint8_t, kWalshArea> kWeightByRemoved = {1, 1, 1, 1, 1, 1, 2, 2,
                                                                     2, 2, 4, 4, 4, 4, 8, 16};

template <class T>
struct WalshRow {
    Plane<const T> source;                  // from the blocks' first row
    const int32_t* levels;                  // of the noise, for the block at each column
    std::array<int32_t*, kWalshSide> sums;  // of the rows that the blocks take their samples from
    std::array<int32_t*, kWalshSide> weights;
    int sharpenFactor;  // in 16ths
    int maxSample;
};

// Adds the blocks at columns first to end - 1.
template <class T>
void AddWalshBlocks(const WalshRow<T>& row, int first, int end);

// The fastest form for this processor. All give the same sums.
template <class T>
decltype(&AddWalshBlocks<T>) ChooseAddWalshBlocks();

}  // namespace pixtune::denoise
