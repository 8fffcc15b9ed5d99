// Mirrored borders, for filters that look past the edges of an image. The edge itself is not
// repeated, so a mosaic keeps its colours: a b c d with a border of 2 reads c b a b c d c b.
// A border is narrower than both sides of its image.
#pragma once

#include <algorithm>
#include <cstddef>
#include <type_traits>

#include "runtime/plane.h"
#include "runtime/plane_copy.h"

namespace pixtune {

// Fills the `border` pixels before and after a row.
template <int Channels, class T>
void MirrorRowEnds(T* row, int width, int border) {
    T* const last = row + ptrdiff_t{width - 1} * Channels;
    for (int k = Channels; k <= border * Channels; k += Channels) {
        std::copy_n(row + k, Channels, row - k);
        std::copy_n(last - k, Channels, last + k);
    }
}

// Fills the border all round `inside`.
template <class T, int Channels>
void MirrorBorder(Plane<T, Channels> inside, int border) {
    const int bottom = inside.height - 1;
    for (int y = 0; y <= bottom; ++y) MirrorRowEnds<Channels>(inside.Row(y), inside.width, border);
    const Plane<T, Channels> padded =
        inside.Crop({-border, 0, inside.width + 2 * border, bottom + 1});
    for (int k = 1; k <= border; ++k) {
        CopyRows(padded.Rows(k, 1), padded.Rows(-k, 1));
        CopyRows(padded.Rows(bottom - k, 1), padded.Rows(bottom + k, 1));
    }
}

// Copies `src` into the middle of `padded`, and mirrors it into the border that remains, which is
// equally wide on all sides.
template <class T, int Channels>
void PadImage(std::type_identity_t<Plane<const T, Channels>> src, Plane<T, Channels> padded) {
    const int border = (padded.width - src.width) / 2;
    CopyRows(src, padded.Inset(border));
    MirrorBorder(padded.Inset(border), border);
}

}  // namespace pixtune
