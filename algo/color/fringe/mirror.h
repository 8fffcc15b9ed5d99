// Planes with a mirrored border.
#pragma once

#include <algorithm>
#include <cstdint>

#include "runtime/memory_plan.h"
#include "runtime/plane.h"

namespace pixtune::color {

// The inside of a new plane that has room for `border` more pixels on every side.
template <int Channels>
Plane<uint8_t, Channels> TakeBordered(MemoryPlan& plan, KRAISP_SIZE size, int border) {
    return plan.TakePlane<uint8_t, Channels>(size.nWidth + 2 * border, size.nHeight + 2 * border)
        .Inset(border);
}

// Fills the border around `inside`, mirroring about its outermost pixels without repeating them.
template <int Channels>
void COLOR_PFCMirrorBorder(Plane<uint8_t, Channels> inside, int border) {
    const int right = inside.width - 1;
    const int bottom = inside.height - 1;
    for (int y = 0; y <= bottom; ++y) {
        for (int k = 1; k <= border; ++k) {
            std::copy_n(inside.Pixel(k, y), Channels, inside.Pixel(-k, y));
            std::copy_n(inside.Pixel(right - k, y), Channels, inside.Pixel(right + k, y));
        }
    }
    for (int k = 1; k <= border; ++k) {
        std::copy_n(inside.Pixel(-border, k), inside.stride, inside.Pixel(-border, -k));
        std::copy_n(inside.Pixel(-border, bottom - k), inside.stride,
                    inside.Pixel(-border, bottom + k));
    }
}

}  // namespace pixtune::color
