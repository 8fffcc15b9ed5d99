// What an AlgrDataType says: the depth of the mosaic and the form of the output.
#pragma once

#include <cstdint>

#include "runtime/arithmetic.h"

namespace pixtune::cfa {

// The sample types of mosaic and output, and the channel count. A kernel is a template on these
// three; depth and channel order are left to run time.
enum Layout { k8uToRgb8, k16uToRgb8, k16uToRgb16, k8uToRgba8, k16uToRgba8, k16uToRgba16, kLayouts };

constexpr Layout LayoutOf(int depth, int outputBits, int channels) {
    if (depth == 8) return channels == 3 ? k8uToRgb8 : k8uToRgba8;
    if (outputBits == 8) return channels == 3 ? k16uToRgb8 : k16uToRgba8;
    return channels == 3 ? k16uToRgb16 : k16uToRgba16;
}

struct Format {
    int depth;       // of the mosaic
    int outputBits;  // 8 or 16
    int channels;    // 3 or 4
    bool blueFirst;

    bool operator==(const Format&) const = default;

    [[nodiscard]] constexpr int Max() const { return MaxSample(depth); }

    // The bits that a sample loses on its way to the output.
    [[nodiscard]] constexpr int Shift() const { return outputBits == 8 ? depth - 8 : 0; }

    [[nodiscard]] constexpr int OutputMax() const { return Max() >> Shift(); }

    [[nodiscard]] constexpr Layout GetLayout() const {
        return LayoutOf(depth, outputBits, channels);
    }
};

// `algrDataType` is below kAlgrDataTypes.
Format DecodeAlgrDataType(int32_t algrDataType);

}  // namespace pixtune::cfa
