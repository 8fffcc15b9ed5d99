// The colour-correction matrix and the gamma curve, applied to images on the calling thread.
#pragma once

#include <cstdint>

#include "kraisp_color.h"
#include "runtime/cpu_level.h"
#include "stages/pixel_map.h"

namespace pixtune::color {

// An integer matrix for samples of one depth. Results round down, and both they and the inputs are
// limited to the depth.
struct FixedMatrix {
    FixedMatrix(const KRAISP_COLOR_CCM& ccm, int depth);

    Matrix3<int64_t> entries;
    int shift;
    int max;
};

template <class T>
struct PlanarFrames {
    Rgb<Plane<const T>> src;
    Rgb<Plane<T>> dst;
};

// `gamma` is taken as ApplyGamma takes it.
template <class T>
void COLOR_CCMGammaApply(const PackedFrames<T>& frames, const FixedMatrix& matrix,
                         const uint16_t* gamma);
template <class T>
void COLOR_CCMGammaApply(const PlanarFrames<T>& frames, const FixedMatrix& matrix,
                         const uint16_t* gamma);

// The matrix on the start of a run, for sums that fit 32 bits. Returns the pixels it has done.
template <class T>
int TransformVectors(CpuPath path, const PixelRun<T>& run, const FixedMatrix& matrix);

}  // namespace pixtune::color
