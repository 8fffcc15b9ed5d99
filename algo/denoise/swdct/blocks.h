// One row of blocks: each is transformed, shrunk, transformed back and added to the sums.
#pragma once

#include <array>
#include <limits>

#include "profile/layout.h"
#include "runtime/plane.h"
#include "swdct/dct.h"

namespace pixtune::denoise {

inline constexpr int kDctStep = 2;  // from one block to the next, in both directions
inline constexpr float kHardThreshold = 2.4976637F;  // in standard deviations
inline constexpr float kWienerGuard = std::numeric_limits<float>::epsilon();  // against 0 / 0

enum class DctStage {
    kHard,    // drops the coefficients that noise could explain
    kWiener,  // weighs each by its share of signal, as the hard stage's estimate shows it
};

// The noise of a block is sigmas[(its mean + offset, rounded) >> shift].
struct SigmaTable {
    std::array<float, kCurvePoints> sigmas;
    float offset;
    int shift;
};

struct DctRow {
    Plane<const float> source;  // the rows that the blocks cover
    Plane<const float> basic;   // the same of the hard stage's estimate; read by kWiener only
    std::array<float*, kDctSide> sums;
    std::array<float*, kDctSide> weights;
    const SigmaTable* noise;
    float sharpen;
};

// Adds the blocks at columns first, first + kDctStep and so on, below `end`.
using DctRowFn = void(const DctRow& row, DctStage stage, int first, int end);

DctRowFn AddDctBlocks;

// The fastest form for this processor. All give the same sums.
DctRowFn* ChooseAddDctBlocks();

}  // namespace pixtune::denoise
