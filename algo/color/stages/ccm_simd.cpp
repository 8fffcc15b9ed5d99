// The vector form of the colour-correction matrix.
#include "runtime/simd_targets.h"
#include "stages/ccm.h"

// Highway includes this file again for each target through this path, so it must keep naming this
// very file.
#define HWY_TARGET_INCLUDE "stages/ccm_simd.cpp"
#include <hwy/foreach_target.h>

#include "stages/pixel_map_simd.h"

HWY_BEFORE_NAMESPACE();
namespace pixtune::color::HWY_NAMESPACE {

template <class T>
int TransformVectors(const PixelRun<T>& run, const FixedMatrix& matrix) {
    const IntTag ints;
    const auto weightsOf = [&](Channel output) HWY_ATTR {
        // Narrowing loses nothing, because the caller comes here only when SumsFit32Bits holds,
        // and that bounds each entry too.
        const Rgb<int32_t> row = RgbCast<int32_t>(MatrixRow(matrix.entries, output));
        return Colors{hn::Set(ints, row[kRed]), hn::Set(ints, row[kGreen]),
                      hn::Set(ints, row[kBlue])};
    };
    const Colors toRed = weightsOf(kRed);
    const Colors toGreen = weightsOf(kGreen);
    const Colors toBlue = weightsOf(kBlue);
    const Ints max = hn::Set(ints, matrix.max);
    const int shift = matrix.shift;

    return MapPixelVectors(run, [&](Colors in) HWY_ATTR {
        // A byte cannot exceed its maximum of 255, but a 16-bit sample of, say, 10-bit depth can
        // exceed 1023.
        if constexpr (sizeof(T) > 1) {
            in = {hn::Min(in.red, max), hn::Min(in.green, max), hn::Min(in.blue, max)};
        }
        const auto mix = [&](const Colors& weights) HWY_ATTR {
            // These are 32-bit lanes, and a sum that overflowed would wrap. The signed shift
            // rounds down as the portable form does, so both parts of a row agree.
            const Ints sum =
                hn::Add(hn::Add(hn::Mul(weights.red, in.red), hn::Mul(weights.green, in.green)),
                        hn::Mul(weights.blue, in.blue));
            return hn::Clamp(hn::ShiftRightSame(sum, shift), hn::Zero(ints), max);
        };
        return Colors{mix(toRed), mix(toGreen), mix(toBlue)};
    });
}

}  // namespace pixtune::color::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace pixtune::color {

template <class T>
int TransformVectors(CpuPath path, const PixelRun<T>& run, const FixedMatrix& matrix) {
    // The caller handles kPortable itself and finishes the pixels beyond the returned count.
    return PIXTUNE_SIMD_KERNEL(path, TransformVectors<T>)(run, matrix);
}

template int TransformVectors(CpuPath, const PixelRun<uint8_t>&, const FixedMatrix&);
template int TransformVectors(CpuPath, const PixelRun<uint16_t>&, const FixedMatrix&);

}  // namespace pixtune::color
#endif
