// A copy of an image with a border around it, for the filters that look past its edges.
#pragma once

#include <algorithm>
#include <cstdint>
#include <type_traits>

#include "runtime/plane.h"

namespace pixtune::denoise {

// Where position `i` of a mirrored line of `length` reads. The edge sample is not repeated, so a
// mosaic keeps its colours: -1 reads 1, and `length` reads length - 2.
constexpr int MirrorAboutEdge(int i, int length) {
    if (i < 0) return -i;
    return i < length ? i : 2 * (length - 1) - i;
}

// Copies `src` into the middle of `padded`, and mirrors it into the border that remains. The border
// is equally wide on all sides, and narrower than the image.
template <class T, int Channels>
void PadImage(std::type_identity_t<Plane<const T, Channels>> src, Plane<T, Channels> padded) {
    const int border = (padded.width - src.width) / 2;
    const Plane<T, Channels> image = padded.Inset(border);
    for (int y = -border; y < src.height + border; ++y) {
        const int row = MirrorAboutEdge(y, src.height);
        std::copy_n(src.Row(row), src.width * Channels, image.Row(y));
        for (int i = 1; i <= border; ++i) {
            for (const int x : {-i, src.width - 1 + i}) {
                std::copy_n(src.Pixel(MirrorAboutEdge(x, src.width), row), Channels,
                            image.Pixel(x, y));
            }
        }
    }
}

inline constexpr auto& DENOISE_PadImage8 = PadImage<uint8_t, 1>;
inline constexpr auto& DENOISE_PadImage16 = PadImage<uint16_t, 1>;
inline constexpr auto& DENOISE_PadImageRgb8 = PadImage<uint8_t, 3>;

}  // namespace pixtune::denoise
