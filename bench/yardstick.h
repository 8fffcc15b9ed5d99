// OpenCV's nearest equivalents, timed in the same run so that a ratio means the same on any
// machine.
#pragma once

#include <functional>

namespace pixtune::bench {

// What is timed. Making it does all the preparation.
using Work = std::function<void()>;

enum class Yardstick {
    kNone,
    kBilinear8,         // cvtColor of BayerRG8
    kBilinear16,        // cvtColor of BayerRG12
    kVng,               // VNG demosaic of BayerRG8
    kBilateral,         // bilateralFilter of Mono8, d = 5
    kNonLocalMeans,     // fastNlMeansDenoising of Mono8
    kTransformAndLut,   // of RGB8
    kGaussianUnsharp3,  // GaussianBlur of radius 3 and addWeighted, Mono8
    kGaussianUnsharp21,
    kBoxUnsharp3,  // blur of radius 3 and addWeighted, Mono12
    kMeanAndLut,   // of Mono8
    kLut,          // of Mono8
    kResizeMono,   // cubic resize of Mono8 by 1 / 1.5
    kResizeRgb,
    kMultiply,  // Mono12 by a 16-bit gain for each pixel
};

// Empty for kNone, and in a build without OpenCV.
Work MakeYardstick(Yardstick yardstick, int threads);

}  // namespace pixtune::bench
