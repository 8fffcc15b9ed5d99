/*
 * Multiplies each pixel by an integer matrix, shifts the sums back to sample range, clamps them
 * and applies an optional gamma table. Packed images go row by row: the vector kernel takes the
 * start of a row when the sums fit 32 bits, and the portable map finishes it. Planar images use
 * the portable map throughout.
 */
#include "stages/ccm.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

#include "gamma_table.h"

namespace pixtune::color {
namespace {

template <class T>
auto MatrixMap(const FixedMatrix& matrix) {
    return [matrix](const Rgb<T>& color) {
        const Rgb<int64_t> sums =
            Transform(matrix.entries,
                      PerChannel([&](int c) { return std::min<int64_t>(color[c], matrix.max); }));
        // The shift rounds down, also below zero: with a shift of 10, 1535 gives 1 and -1 gives
        // -1, which the clamp turns into 0.
        return PerChannel(
            [&](int c) { return ClampSample<T>(sums[c] >> matrix.shift, matrix.max); });
    };
}

bool SumsFit32Bits(const FixedMatrix& matrix) {
    Matrix3<int64_t> magnitudes = matrix.entries;
    // Magnitudes bound the partial sums as well, whatever the signs. At a maximum of 65535, a row
    // of three 1024s reaches 201323520 and fits; three 20000s reach 3932100000 and do not.
    for (int64_t& entry : magnitudes) entry = std::abs(entry);
    const Rgb<int64_t> largest = Transform(magnitudes, {matrix.max, matrix.max, matrix.max});
    return *std::max_element(largest.begin(), largest.end()) <= INT32_MAX;
}

}  // namespace

FixedMatrix::FixedMatrix(const KRAISP_COLOR_CCM& ccm, int depth)
    : shift(std::countr_zero(static_cast<uint32_t>(ccm.nCCMScale))), max(MaxSample(depth)) {
    std::copy(ccm.nCCMat.begin(), ccm.nCCMat.end(), entries.begin());
}

template <class T>
void COLOR_CCMGammaApply(const PackedFrames<T>& frames, const FixedMatrix& matrix,
                         const uint16_t* gamma) {
    const CpuPath path = SumsFit32Bits(matrix) ? CurrentCpuPath() : CpuPath::kPortable;
    for (int y = 0; y < frames.src.height; ++y) {
        const PixelRun<T> row = frames.Row(y);
        const int done = path == CpuPath::kPortable ? 0 : TransformVectors(path, row, matrix);
        MapPixels(row.After(done), MatrixMap<T>(matrix));
        ApplyGamma(frames.dst.Rows(y, 1), gamma);
    }
}

template <class T>
void COLOR_CCMGammaApply(const PlanarFrames<T>& frames, const FixedMatrix& matrix,
                         const uint16_t* gamma) {
    const auto map = MatrixMap<T>(matrix);
    const KRAISP_SIZE size = frames.src[kRed].Size();
    for (int y = 0; y < size.nHeight; ++y) {
        const Rgb<const T*> src = PerChannel([&](int c) { return frames.src[c].Row(y); });
        const Rgb<T*> dst = PerChannel([&](int c) { return frames.dst[c].Row(y); });
        for (int x = 0; x < size.nWidth; ++x) {
            // All three samples are read before one is written, so the planes may be corrected in
            // place.
            const Rgb<T> result = map(PerChannel([&](int c) { return src[c][x]; }));
            for (int c = 0; c < kChannels; ++c) {
                dst[c][x] = gamma == nullptr ? result[c] : static_cast<T>(gamma[result[c]]);
            }
        }
    }
}

template void COLOR_CCMGammaApply(const PackedFrames<uint8_t>&, const FixedMatrix&,
                                  const uint16_t*);
template void COLOR_CCMGammaApply(const PackedFrames<uint16_t>&, const FixedMatrix&,
                                  const uint16_t*);
template void COLOR_CCMGammaApply(const PlanarFrames<uint8_t>&, const FixedMatrix&,
                                  const uint16_t*);
template void COLOR_CCMGammaApply(const PlanarFrames<uint16_t>&, const FixedMatrix&,
                                  const uint16_t*);

}  // namespace pixtune::color
