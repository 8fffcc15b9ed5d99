// The vector form of the float matrix, and the choice among the matrix kernels.
#include <array>
#include <type_traits>

#include "color_stage/matrix.h"
#include "runtime/simd_targets.h"

// Highway includes this path again for each instruction set it builds. The kernels therefore exist
// once in every target namespace, while the part under HWY_ONCE is compiled a single time.
#define HWY_TARGET_INCLUDE "color_stage/matrix_simd.cpp"
#include <hwy/foreach_target.h>

#include "runtime/simd_ops.h"

HWY_BEFORE_NAMESPACE();
namespace pixtune::cfa::HWY_NAMESPACE {
namespace {

namespace hn = hwy::HWY_NAMESPACE;
namespace simd = pixtune::HWY_NAMESPACE;

constexpr hn::ScalableTag<float> kFloats;
constexpr hn::ScalableTag<int32_t> kInts;
using Floats = hn::Vec<decltype(kFloats)>;
using Ints = hn::Vec<decltype(kInts)>;

// The products are added from left to right, as in CFA_ColorMatrixFloat, because a
// single-precision sum depends on its order and the last pixels of a row go through that function.
// Limiting to 0..max comes before the conversion, so that a result fits the bits of one sample and
// Transform can merge it with its neighbours.
HWY_INLINE Ints WeightedSum(const float* weights, const Floats (&in)[3], Floats max) {
    const Floats sum = hn::Set(kFloats, weights[0]) * in[0] + hn::Set(kFloats, weights[1]) * in[1] +
                       hn::Set(kFloats, weights[2]) * in[2];
    // Of a NaN and a number Max returns its second argument, so a NaN becomes 0.
    return simd::TruncateToInt(hn::Min(hn::Max(sum, hn::Zero(kFloats)), max));
}

// Transforms a vector of each channel. The samples that share a 32-bit lane take turns, which
// widens and narrows them without a shuffle.
template <class V>
HWY_INLINE void Transform(V (&channels)[4], const CfaColorMatrix& matrix, Floats max) {
    using T = hn::TFromV<V>;
    // The shift in the loop works on signed lanes and copies the sign bit down, so even the
    // topmost sample needs the mask. A byte 0xF0 at bit 24 arrives as 0xFFFFFFF0, and the mask
    // leaves 0xF0.
    const Ints sampleMask = hn::Set(kInts, hwy::LimitsMax<T>());
    Ints out[3] = {hn::Zero(kInts), hn::Zero(kInts), hn::Zero(kInts)};
    // Bytes take four turns, at bits 0, 8, 16 and 24; 16-bit samples take two, at 0 and 16.
    // Results collect in `out`, because later turns still read the old samples from `channels`.
    for (int bit = 0; bit < 32; bit += 8 * sizeof(T)) {
        Floats in[3];
        for (int c = 0; c < 3; ++c) {
            const Ints samples = hn::ShiftRightSame(hn::BitCast(kInts, channels[c]), bit);
            in[c] = hn::ConvertTo(kFloats, samples & sampleMask);
        }
        for (int c = 0; c < 3; ++c) {
            // The OR relies on `max` fitting in T. A larger result would spill into the next
            // sample of the lane.
            out[c] |= hn::ShiftLeftSame(WeightedSum(&matrix.fCCMat[3 * c], in, max), bit);
        }
    }
    for (int c = 0; c < 3; ++c) channels[c] = hn::BitCast(hn::DFromV<V>(), out[c]);
}

// Whole vectors first, then the scalar function for the pixels that are left, so nothing beyond
// `width` is read or written. A row narrower than one vector is handled by the scalar loop alone.
template <class T, int Channels>
void FloatMatrixRow(T* row, int width, const CfaColorMatrix& matrix, int max) {
    const hn::ScalableTag<T> d;
    // Pixels per turn, since each channel fills a vector of its own. With bytes on AVX2 that is
    // 32, so a width of 50 makes one vector turn and 18 scalar ones.
    constexpr int kLanes = hn::MaxLanes(d);
    const Floats limit = hn::Set(kFloats, static_cast<float>(max));
    int x = 0;
    for (; x + kLanes <= width; x += kLanes) {
        T* const pixels = row + x * Channels;
        hn::Vec<decltype(d)> v[4];
        if constexpr (Channels == 3) {
            hn::LoadInterleaved3(d, pixels, v[0], v[1], v[2]);
            Transform(v, matrix, limit);
            hn::StoreInterleaved3(v[0], v[1], v[2], d, pixels);
        } else {
            // Transform leaves v[3] alone, so the fourth channel is stored just as it was loaded.
            hn::LoadInterleaved4(d, pixels, v[0], v[1], v[2], v[3]);
            Transform(v, matrix, limit);
            hn::StoreInterleaved4(v[0], v[1], v[2], v[3], d, pixels);
        }
    }
    for (; x < width; ++x) CFA_ColorMatrixFloat(row + x * Channels, matrix, max);
}

}  // namespace
}  // namespace pixtune::cfa::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace pixtune::cfa {
namespace {

template <class T, int Channels, MatrixType Type>
void MatrixRow(T* row, int width, const CfaColorMatrix& matrix, int max) {
    // Being a constant, the function pointer costs no choice per pixel and lets the compiler
    // inline the call.
    constexpr auto kTransform =
        Type == kMatrixFloat ? &CFA_ColorMatrixFloat<T> : &CFA_ColorMatrixFixed<T>;
    const CfaColorMatrix local = matrix;  // no store to a pixel can alias this one
    for (int x = 0; x < width; ++x) kTransform(row + x * Channels, local, max);
}

template <int Channels>
constexpr auto& CFA_ColorMatrixFixed8uPlain = MatrixRow<uint8_t, Channels, kMatrixFixed>;
template <int Channels>
constexpr auto& CFA_ColorMatrixFloat8uPlain = MatrixRow<uint8_t, Channels, kMatrixFloat>;
// The kernels are named by their Highway namespaces instead of going through its run-time
// dispatch, so both targets have to be compiled for this file to build.
template <int Channels>
constexpr auto& CFA_ColorMatrixFloat8uSse = N_SSE4::FloatMatrixRow<uint8_t, Channels>;
template <int Channels>
constexpr auto& CFA_ColorMatrixFloat8uAvx2 = N_AVX2::FloatMatrixRow<uint8_t, Channels>;
template <int Channels>
constexpr auto& CFA_ColorMatrixFixed16uPlain = MatrixRow<uint16_t, Channels, kMatrixFixed>;
template <int Channels>
constexpr auto& CFA_ColorMatrixFloat16uPlain = MatrixRow<uint16_t, Channels, kMatrixFloat>;
template <int Channels>
constexpr auto& CFA_ColorMatrixFloat16uSse = N_SSE4::FloatMatrixRow<uint16_t, Channels>;
template <int Channels>
constexpr auto& CFA_ColorMatrixFloat16uAvx2 = N_AVX2::FloatMatrixRow<uint16_t, Channels>;

}  // namespace

template <class T, int Channels>
MatrixRowFn<T>* MatrixRowFor(MatrixType type, CpuPath path) {
    // The order of the tests counts. Fixed point is settled before the path is looked at, because
    // one scalar kernel serves all paths, and what is neither none nor fixed ends in a float
    // kernel.
    if (type == kMatrixNone) return nullptr;
    if constexpr (std::is_same_v<T, uint8_t>) {
        if (type == kMatrixFixed) return CFA_ColorMatrixFixed8uPlain<Channels>;
        if (path == CpuPath::kAvx2) return CFA_ColorMatrixFloat8uAvx2<Channels>;
        if (path == CpuPath::kSse) return CFA_ColorMatrixFloat8uSse<Channels>;
        return CFA_ColorMatrixFloat8uPlain<Channels>;
    } else {
        if (type == kMatrixFixed) return CFA_ColorMatrixFixed16uPlain<Channels>;
        if (path == CpuPath::kAvx2) return CFA_ColorMatrixFloat16uAvx2<Channels>;
        if (path == CpuPath::kSse) return CFA_ColorMatrixFloat16uSse<Channels>;
        return CFA_ColorMatrixFloat16uPlain<Channels>;
    }
}

// The header only declares the template, so each combination that callers use has to be
// instantiated here or the link fails. A new sample type would also need a branch above, where
// everything but uint8_t gets the 16-bit kernels.
template MatrixRowFn<uint8_t>* MatrixRowFor<uint8_t, 3>(MatrixType, CpuPath);
template MatrixRowFn<uint8_t>* MatrixRowFor<uint8_t, 4>(MatrixType, CpuPath);
template MatrixRowFn<uint16_t>* MatrixRowFor<uint16_t, 3>(MatrixType, CpuPath);
template MatrixRowFn<uint16_t>* MatrixRowFor<uint16_t, 4>(MatrixType, CpuPath);

}  // namespace pixtune::cfa
#endif
