// The 3 x 3 colour matrix, in single precision or in fixed point.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "kracfa.h"
#include "runtime/arithmetic.h"
#include "runtime/cpu_level.h"

namespace pixtune::cfa {

// Row c weighs the channels of a pixel, in their stored order, into its new channel c.
struct CfaColorMatrix {
    std::array<float, 9> fCCMat;
    std::array<int32_t, 9> nCCMat;
    int32_t nCCMScale;  // a power of two
};

// Truncates. The order of the sums is part of the result.
template <class T>
void CFA_ColorMatrixFloat(T* pixel, const CfaColorMatrix& matrix, int max) {
    const std::array<T, 3> in{pixel[0], pixel[1], pixel[2]};
    for (int c = 0; c < 3; ++c) {
        const float* weights = &matrix.fCCMat[3 * c];
        pixel[c] =
            ClampSample<T>(weights[0] * in[0] + weights[1] * in[1] + weights[2] * in[2], max);
    }
}

// Rounds, with halves going up.
template <class T>
void CFA_ColorMatrixFixed(T* pixel, const CfaColorMatrix& matrix, int max) {
    const std::array<int64_t, 3> in{pixel[0], pixel[1], pixel[2]};
    const int shift = std::countr_zero(static_cast<uint32_t>(matrix.nCCMScale));
    for (int c = 0; c < 3; ++c) {
        const int32_t* weights = &matrix.nCCMat[3 * c];
        const int64_t sum = weights[0] * in[0] + weights[1] * in[1] + weights[2] * in[2];
        pixel[c] = ClampSample<T>((sum + matrix.nCCMScale / 2) >> shift, max);
    }
}

// Transforms a row in place, limiting the results to 0..max. A fourth channel keeps its value.
template <class T>
using MatrixRowFn = void(T* row, int width, const CfaColorMatrix& matrix, int max);

// The kernel for a type of matrix, or null for kMatrixNone. Every path gives the same samples.
template <class T, int Channels>
MatrixRowFn<T>* MatrixRowFor(MatrixType type, CpuPath path);

}  // namespace pixtune::cfa
