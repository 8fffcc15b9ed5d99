// The input of every calibration: colours as measured, and what they should become.
#pragma once

#include "rgb.h"

namespace pixtune::color {

// Channels are in 0..1.
struct ColorPairs {
    Rgb<float>* measured;
    Rgb<float>* reference;
    int count;

    [[nodiscard]] ColorPairs Swapped() const { return {reference, measured, count}; }
};

// Colour `index` of a list of interleaved channels, each passed through convert(channel).
template <class T, class Convert>
auto ListedColor(const T* list, int index, Convert convert) {
    return PerChannel([&](int c) { return convert(list[index * kChannels + c]); });
}

// No smooth map takes two close measurements to distant references. Of two such pairs, the one that
// asks for the larger correction is replaced by a copy of the other.
void RepairConflicts(const ColorPairs& pairs);

}  // namespace pixtune::color
