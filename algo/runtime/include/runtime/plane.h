// The view through which kernels see pixels.
#pragma once

#include <cstddef>
#include <type_traits>

#include "runtime/geometry.h"

namespace pixtune {

// A rectangle of pixels, each `Channels` samples of type T, in memory that someone else owns.
// Coordinates outside the rectangle are legal wherever the owner has put a border around it.
template <class T, int Channels = 1>
struct Plane {
    T* data = nullptr;
    ptrdiff_t stride = 0;  // samples from one row to the next
    int width = 0;         // pixels
    int height = 0;

    // A plane whose rows follow each other without a gap.
    static constexpr Plane Dense(T* first, KRAISP_SIZE size) {
        return {first, ptrdiff_t{size.nWidth} * Channels, size.nWidth, size.nHeight};
    }

    [[nodiscard]] constexpr KRAISP_SIZE Size() const { return {width, height}; }
    [[nodiscard]] constexpr T* Row(int y) const { return data + y * stride; }
    [[nodiscard]] constexpr T* Pixel(int x, int y) const {
        return Row(y) + ptrdiff_t{x} * Channels;
    }

    [[nodiscard]] constexpr Plane Crop(const KRAISP_ROI_RECT& region) const {
        return {Pixel(region.nX, region.nY), stride, region.nWidth, region.nHeight};
    }

    // The band of `count` rows that starts at row `first`.
    [[nodiscard]] constexpr Plane Rows(int first, int count) const {
        return {Row(first), stride, width, count};
    }

    // What remains without `border` pixels on every side.
    [[nodiscard]] constexpr Plane Inset(int border) const {
        return Crop({border, border, width - 2 * border, height - 2 * border});
    }

    // The same memory with every sample taken as a pixel of its own.
    [[nodiscard]] constexpr Plane<T> Samples() const {
        return {data, stride, width * Channels, height};
    }

    // The read-only view: implicit where the parameter's type is known, Const() where it is
    // deduced.
    [[nodiscard]] constexpr Plane<const T, Channels> Const() const {
        return {data, stride, width, height};
    }

    template <class U, class = std::enable_if_t<std::is_same_v<U, const T>>>
    constexpr operator Plane<U, Channels>() const {
        return Const();
    }
};

}  // namespace pixtune
