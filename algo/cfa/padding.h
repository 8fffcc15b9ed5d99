// Margins round an image, a row at a time, so that a neighbourhood never leaves it. The mirror does
// not repeat the edge, which keeps the colour pattern going: a b c d padded by 2 reads
// c b a b c d c b. A margin is smaller than both sides of its image.
#pragma once

#include <algorithm>

#include "runtime/mirror.h"
#include "runtime/plane.h"

namespace pixtune::cfa {

// The row or column, of `count`, that stands in for `index`.
constexpr int Mirrored(int index, int count) {
    if (index < 0) return -index;
    return index < count ? index : 2 * (count - 1) - index;
}

// Rewrites the margins of one row.
template <class T>
void CFA_MirrorBorder(T* row, int width, int margin) {
    MirrorRowEnds<1>(row, width, margin);
}

// Fills `row` and its margins with row `y` of `source`, which may itself lie in a margin. Samples
// are limited to `max`, so that the kernels' arithmetic can rely on the depth.
template <class T>
void CFA_MirrorPad(Plane<const T> source, int y, T* row, int margin, int max) {
    const T* samples = source.Row(Mirrored(y, source.height));
    if constexpr (sizeof(T) == 1) {
        std::copy_n(samples, source.width, row);
    } else {
        std::transform(samples, samples + source.width, row,
                       [limit = static_cast<T>(max)](T sample) { return std::min(sample, limit); });
    }
    CFA_MirrorBorder(row, source.width, margin);
}

}  // namespace pixtune::cfa
