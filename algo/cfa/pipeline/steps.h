// What a method gives the pipeline: a kernel for green, one for red and blue, and perhaps a filter
// between them.
#pragma once

#include <cstddef>

#include "phase.h"

namespace pixtune::cfa {

// How many rows and columns around a pixel a step may read: the green kernel and the filter as many
// as a row has border, the colour kernel fewer.
inline constexpr int kRowBorder = 2;
inline constexpr int kColorReach = 1;

// The vector kernels read and write whole vectors, up to this far beyond a row and its border.
inline constexpr int kVectorBytes = 32;

// What holds for all the rows of an image.
struct RowFrame {
    int width;
    int height;
    ptrdiff_t stride;  // of the mosaic rows and of the green rows, in samples
    int depth;         // no sample is above MaxSample(depth), except under OverRange::kKeep
    CfaPhaseLayout cell;

    // The depth, as a constant where the sample type decides it.
    template <class T>
    [[nodiscard]] int DepthOf() const {
        return sizeof(T) == 1 ? 8 : depth;
    }
};

// The same place in the green plane and in the mosaic.
template <class T>
struct GreenAndMosaic {
    T* green;
    T* mosaic;

    [[nodiscard]] GreenAndMosaic At(ptrdiff_t offset) const {
        return {green + offset, mosaic + offset};
    }
};

// Each takes pointers to column 0 of row y, and writes every pixel of that row.
template <class T>
struct RowKernels {
    void (*green)(const RowFrame& frame, int y, const T* mosaic, T* green);
    void (*color)(const RowFrame& frame, int y, GreenAndMosaic<const T> in, T* red, T* blue);
};

// A step between green and colour, which changes the green and moves the mosaic with it.
template <class T>
class GreenFilter {
public:
    virtual ~GreenFilter() = default;

    // Writes columns -1 to width of row y, which runs from -1 to height. May read the green up to
    // kRowBorder rows away, and both inputs up to kRowBorder columns outside the image.
    virtual void FilterRow(const RowFrame& frame, int y, GreenAndMosaic<const T> in,
                           GreenAndMosaic<T> out) const = 0;
};

// What becomes of source samples above the maximum of their depth.
enum class OverRange {
    kLimit,
    kKeep,  // only for kernels that can take any sample, and for 8-bit outputs, which saturate
};

template <class T>
struct PipelineSteps {
    RowKernels<T> kernels;
    CfaPhaseLayout cell;
    const GreenFilter<T>* filter = nullptr;
    OverRange overRange = OverRange::kLimit;
};

}  // namespace pixtune::cfa
