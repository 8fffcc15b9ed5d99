// The two steps of CFA_NH, a row at a time: green first, then red and blue from their differences
// to green. Every estimate picks the smoother of two directions and blends its two sides.
#pragma once

#include <cstddef>
#include <cstdint>

#include "phase.h"
#include "runtime/cpu_level.h"
#include "smoothing/green_smoothing.h"

namespace pixtune::cfa {

// The green kernel reads this many rows and columns around a pixel, the colour kernel one.
inline constexpr int kNhBorder = 2;

// The vector kernels read and write whole vectors, up to this far beyond a row and its border.
inline constexpr int kNhVectorBytes = 32;

// What holds for all the rows of an image.
struct NhFrame {
    int width;
    int height;
    ptrdiff_t stride;  // of the mosaic rows and of the green rows, in samples
    int depth;         // no sample is above MaxSample(depth)
    CfaPhaseLayout cell;

    // The depth, as a constant where the sample type decides it.
    template <class T>
    [[nodiscard]] int DepthOf() const {
        return sizeof(T) == 1 ? 8 : depth;
    }
};

// Each takes pointers to column 0 of row y, and writes every pixel of that row.
template <class T>
struct NhKernels {
    void (*green)(const NhFrame& frame, int y, const T* mosaic, T* green);
    void (*color)(const NhFrame& frame, int y, GreenAndMosaic<const T> in, T* red, T* blue);
};

// The kernels of the four Bayer phases. Each path gives a picture of its own: see Weights in
// row_kernels_simd.cpp.
template <class T>
NhKernels<T> PortableNhKernels();
template <class T>
NhKernels<T> VectorNhKernels(CpuPath path);

}  // namespace pixtune::cfa
