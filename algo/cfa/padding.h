// Margins round a plane, so that a neighbourhood never leaves it. A padded plane is the view of its
// interior. The mirror does not repeat the edge, which keeps the colour pattern going:
// a b c d padded by 2 reads c b a b c d c b. A margin is smaller than both sides of its plane.
#pragma once

#include <algorithm>

#include "runtime/memory_plan.h"
#include "runtime/plane.h"

namespace pixtune::cfa {

// Lays a padded plane at the start of `block`.
template <class T, int Channels = 1>
Plane<T, Channels> PaddedPlane(MemoryBlock block, KRAISP_SIZE interior, int margin) {
    MemoryPlan plan(block);
    return plan.TakePlane<T, Channels>(interior.nWidth + 2 * margin, interior.nHeight + 2 * margin)
        .Inset(margin);
}

// The row or column, of `count`, that stands in for `index`.
constexpr int Mirrored(int index, int count) {
    if (index < 0) return -index;
    return index < count ? index : 2 * (count - 1) - index;
}

// Rewrites the margins of one row.
template <class T>
void MirrorRowEnds(T* row, int width, int margin) {
    for (int k = 1; k <= margin; ++k) {
        row[-k] = row[k];
        row[width - 1 + k] = row[width - 1 - k];
    }
}

// Fills `row` and its margins with row `y` of `source`, which may itself lie in a margin. Samples
// are limited to `max`, so that the kernels' arithmetic can rely on the depth.
template <class T>
void MirrorPadRow(Plane<const T> source, int y, T* row, int margin, int max) {
    const T* samples = source.Row(Mirrored(y, source.height));
    if constexpr (sizeof(T) == 1) {
        std::copy_n(samples, source.width, row);
    } else {
        std::transform(samples, samples + source.width, row,
                       [limit = static_cast<T>(max)](T sample) { return std::min(sample, limit); });
    }
    MirrorRowEnds(row, source.width, margin);
}

// Fills a padded plane from `source`, limiting its samples to `max`.
template <class T>
void CFA_MirrorPad(Plane<const T> source, Plane<T> padded, int margin, int max) {
    for (int y = -margin; y < source.height + margin; ++y) {
        MirrorPadRow(source, y, padded.Row(y), margin, max);
    }
}

// Rewrites the margins of a padded plane after its interior has changed.
template <class T>
void CFA_MirrorBorder(Plane<T> padded, int margin) {
    for (int y = 0; y < padded.height; ++y) MirrorRowEnds(padded.Row(y), padded.width, margin);
    for (int k = 1; k <= margin; ++k) {
        for (const int y : {-k, padded.height - 1 + k}) {
            std::copy_n(padded.Pixel(-margin, Mirrored(y, padded.height)),
                        padded.width + 2 * margin, padded.Pixel(-margin, y));
        }
    }
}

}  // namespace pixtune::cfa
