/*
 * Works through a row one block at a time in scalar code. It serves as the portable form and also
 * finishes the columns that the vector form leaves over, so a change to the arithmetic here has to
 * be made there too. A block's mean selects its noise level, that level governs the shrinking, and
 * the resulting weight scales what the block adds. Pixels get their value only when the sums are
 * later divided by the weights.
 */
#include "swdct/blocks.h"

#include <algorithm>
#include <cmath>

namespace pixtune::denoise {
namespace {

using Block = DctBlock<float>;

Block Transform(Plane<const float> rows, int x) {
    Block block;
    for (int y = 0; y < kDctSide; ++y) {
        std::copy_n(rows.Pixel(x, y), kDctSide, &block[y * kDctSide]);
    }
    DENOISE_Dct8x8FwdF32(block);
    return block;
}

float SigmaOf(const Block& block, const SigmaTable& noise) {
    // The first coefficient is kDctSide times the mean. With 8000, offset 0 and shift 2, the mean
    // is 1000 and the index 250; the clamp holds means beyond the table at its ends.
    const int mean = static_cast<int>(block[0] / kDctSide + noise.offset + 0.5F);
    return noise.sigmas[std::clamp(mean >> noise.shift, 0, kCurvePoints - 1)];
}

// Both rules leave the mean alone and return the block's weight: the less detail a block keeps, the
// less noise it keeps, and the more it counts.
float ShrinkHard(Block& block, float sigma, float sharpen) {
    const float threshold = kHardThreshold * sigma;
    // Starts at 1 for the mean, which also rules out division by zero. Three kept details give a
    // weight of 1/4.
    int kept = 1;
    for (int k = 1; k < kDctArea; ++k) {
        const bool keep = std::abs(block[k]) > threshold;
        block[k] = (keep ? block[k] : 0) * sharpen;
        kept += keep ? 1 : 0;
    }
    return 1 / static_cast<float>(kept);
}

float ShrinkWiener(Block& block, const Block& basic, float sigma, float sharpen) {
    float kept = 0;
    for (int k = 1; k < kDctArea; ++k) {
        const float signal = basic[k] * basic[k];
        // With sigma 2 and a basic coefficient of 4, the share is 16 / (4 + 16) = 0.8.
        const float share = signal / (sigma * sigma + signal + kWienerGuard);
        block[k] = block[k] * share * sharpen;
        kept += share;
    }
    // The floor caps the weight at 1 for blocks with almost no detail.
    return 1 / std::max(kept, 1.0F);
}

void Accumulate(const DctRow& row, int left, const Block& block, float weight) {
    for (int y = 0; y < kDctSide; ++y) {
        const float* samples = &block[y * kDctSide];
        for (int x = 0; x < kDctSide; ++x) row.sums[y][left + x] += weight * samples[x];
        for (int x = 0; x < kDctSide; ++x) row.weights[y][left + x] += weight;
    }
}

}  // namespace

void AddDctBlocks(const DctRow& row, DctStage stage, int first, int end) {
    // `end` limits where blocks start, not where they reach: one starting at end - 1 touches
    // columns up to end + 6.
    for (int x = first; x < end; x += kDctStep) {
        Block block = Transform(row.source, x);
        const float sigma = SigmaOf(block, *row.noise);
        const float weight = stage == DctStage::kHard
                                 ? ShrinkHard(block, sigma, row.sharpen)
                                 : ShrinkWiener(block, Transform(row.basic, x), sigma, row.sharpen);
        DENOISE_Dct8x8Inv(block);
        Accumulate(row, x, block, weight);
    }
}

}  // namespace pixtune::denoise
