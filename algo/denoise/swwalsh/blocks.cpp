/*
 * Denoises a row of overlapping 4 x 4 blocks in plain integer code. AddWalshBlocks gathers each
 * block from every second row and column, transforms it, lets Shrink damp or drop its detail, and
 * transforms it back. The samples are added to the row's sums with a weight that depends on how
 * many coefficients were dropped, and the caller later divides by the summed weights. The vector
 * form must give the same sums, and leaves its remaining columns to this code.
 */
#include "swwalsh/blocks.h"

#include <algorithm>
#include <cstdlib>

namespace pixtune::denoise {
namespace {

using Block = std::array<int32_t, kWalshArea>;

// Four values, `step` apart, in place and in order of sequency.
void WalshLine(int32_t* line, int step, int shift) {
    // All four inputs are read before the first write, as the line is overwritten.
    const int32_t firstSum = line[0] + line[step];
    const int32_t firstDiff = line[0] - line[step];
    const int32_t lastSum = line[2 * step] + line[3 * step];
    const int32_t lastDiff = line[2 * step] - line[3 * step];
    line[0] = (firstSum + lastSum) >> shift;
    line[step] = (firstSum - lastSum) >> shift;
    line[2 * step] = (firstDiff - lastDiff) >> shift;
    line[3 * step] = (firstDiff + lastDiff) >> shift;
}

// Applied twice without shifts, it gives 16 times the block.
template <int Shift>
void DENOISE_Walsh4x4(Block& block) {
    for (int y = 0; y < kWalshSide; ++y) WalshLine(&block[y * kWalshSide], 1, Shift);
    for (int x = 0; x < kWalshSide; ++x) WalshLine(&block[x], kWalshSide, Shift);
}

// A soft threshold in five steps, by how far the coefficient passes half the limit.
int32_t Shrink(int32_t coefficient, int32_t limit, int& removed) {
    // With a limit of 32, magnitudes below 18 are removed, those below 22 are cut to an eighth,
    // below 26 to a quarter and below 32 to a half. A limit under 16 has a first step of 0 and
    // removes none.
    const int32_t excess = std::max(0, std::abs(coefficient) - (limit >> 1));
    const int32_t sixteenth = limit >> 4;
    const int32_t eighth = limit >> 3;
    if (excess < sixteenth) {
        ++removed;
        return 0;
    }
    if (excess < sixteenth + eighth) return coefficient >> 3;
    if (excess < sixteenth + 2 * eighth) return coefficient >> 2;
    return excess < (limit >> 1) ? coefficient >> 1 : coefficient;
}

}  // namespace

template <class T>
void AddWalshBlocks(const WalshRow<T>& row, int first, int end) {
    for (int x = first; x < end; ++x) {
        const auto columnOf = [x](int k) { return x + k % kWalshSide * kSameColorStep; };
        Block block;
        for (int k = 0; k < kWalshArea; ++k) {
            block[k] = *row.source.Pixel(columnOf(k), k / kWalshSide * kSameColorStep);
        }
        DENOISE_Walsh4x4<kWalshForwardShift<T>>(block);

        int removed = 0;
        for (int k = 1; k < kWalshArea; ++k) {
            const int32_t shrunk = Shrink(block[k], row.levels[x] * kShrinkMultiples[k], removed);
            block[k] = (shrunk * row.sharpenFactor) >> kSharpenShift;
        }

        DENOISE_Walsh4x4<0>(block);
        const int32_t weight = kWeightByRemoved[removed];
        for (int k = 0; k < kWalshArea; ++k) {
            // Limited before it is weighted, so that 16 blocks of weight 16 add up to at most 256
            // times maxSample.
            const int32_t sample = std::clamp(block[k] >> kWalshInverseShift<T>, 0, row.maxSample);
            row.sums[k / kWalshSide][columnOf(k)] += sample * weight;
            row.weights[k / kWalshSide][columnOf(k)] += weight;
        }
    }
}

template void AddWalshBlocks(const WalshRow<uint8_t>&, int, int);
template void AddWalshBlocks(const WalshRow<uint16_t>&, int, int);

}  // namespace pixtune::denoise
