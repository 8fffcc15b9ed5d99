// The rule, shared by all resamplers, that turns a sub-pixel phase into four tap weights.
#pragma once

#include <array>
#include <cstdint>

namespace pixtune::superres {

// A sample at position p is made from the source pixels floor(p) - 1 to floor(p) + 2.
inline constexpr int kTaps = 4;

using TapWeights = std::array<float, kTaps>;

// The keys, which together decide the weights.
struct Filter {
    int32_t InterMethod;
    int32_t Scale;

    bool operator==(const Filter&) const = default;
};

// The weights when the first tap lies at `firstTap`, -1 to -2 pixels from the sample. They sum to
// 1, and their squares, the filter's gain on noise, come as near 1000 / Scale as four taps allow.
TapWeights PhaseWeights(float firstTap, Filter filter);

}  // namespace pixtune::superres
