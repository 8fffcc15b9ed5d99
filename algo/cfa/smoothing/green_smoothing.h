// The FilterType step. Each green becomes the mean of the 2 x 2 block that ends at it, and the
// mosaic moves by the same amount, so that the colour differences stay as they were. The block is
// not centred, so the picture shifts half a pixel down and to the right.
#pragma once

#include <algorithm>
#include <cstdint>

#include "pipeline/steps.h"
#include "runtime/arithmetic.h"
#include "runtime/cpu_level.h"

namespace pixtune::cfa {

// The truncated means of columns first to width - 1. Column 0 is its own left neighbour.
template <class T>
void CFA_BoxMean2x2(const T* above, const T* row, T* mean, int first, int width) {
    for (int x = first; x < width; ++x) {
        const int left = std::max(x - 1, 0);
        mean[x] = static_cast<T>((above[left] + above[x] + row[left] + row[x]) >> 2);
    }
}

// Moves the mosaic as far as the green has moved: out.mosaic = in.mosaic + out.green - in.green,
// limited to 0..max. The two mosaic rows may be one.
template <class T>
using AddDiffFn = void(GreenAndMosaic<const T> in, GreenAndMosaic<T> out, int width, int max);

template <class T>
void CFA_AddDiff(GreenAndMosaic<const T> in, GreenAndMosaic<T> out, int width, int max) {
    for (int x = 0; x < width; ++x) {
        out.mosaic[x] = ClampSample<T>(in.mosaic[x] + out.green[x] - in.green[x], max);
    }
}

// Smooths one row; the top row of a plane is its own `greenAbove`. The two mosaic rows may be one,
// the green rows may not.
template <class T>
using SmoothGreenFn = void(const T* greenAbove, GreenAndMosaic<const T> in, GreenAndMosaic<T> out,
                           int width, int max);

template <class T>
void SmoothGreen(const T* greenAbove, GreenAndMosaic<const T> in, GreenAndMosaic<T> out, int width,
                 int max) {
    CFA_BoxMean2x2(greenAbove, in.green, out.green, 0, width);
    CFA_AddDiff(in, out, width, max);
}

// The forms for a path. All give the same samples.
template <class T>
AddDiffFn<T>* AddDiffFor(CpuPath path);
template <class T>
SmoothGreenFn<T>* SmoothGreenFor(CpuPath path);

}  // namespace pixtune::cfa
