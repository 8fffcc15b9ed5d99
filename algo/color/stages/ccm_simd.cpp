// The vector forms of the colour-correction matrix and of the 8-bit gamma curve.
#include "runtime/simd_targets.h"
#include "stages/ccm.h"

#define HWY_TARGET_INCLUDE "stages/ccm_simd.cpp"
#include <hwy/foreach_target.h>

#include "stages/pixel_map_simd.h"

HWY_BEFORE_NAMESPACE();
namespace pixtune::color::HWY_NAMESPACE {

template <class T>
int TransformVectors(const PixelRun<T>& run, const FixedMatrix& matrix) {
    const IntTag ints;
    const auto weightsOf = [&](Channel output) HWY_ATTR {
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
        if constexpr (sizeof(T) > 1) {
            in = {hn::Min(in.red, max), hn::Min(in.green, max), hn::Min(in.blue, max)};
        }
        const auto mix = [&](const Colors& weights) HWY_ATTR {
            const Ints sum =
                hn::Add(hn::Add(hn::Mul(weights.red, in.red), hn::Mul(weights.green, in.green)),
                        hn::Mul(weights.blue, in.blue));
            return hn::Clamp(hn::ShiftRightSame(sum, shift), hn::Zero(ints), max);
        };
        return Colors{mix(toRed), mix(toGreen), mix(toBlue)};
    });
}

// A shuffle looks up a slice of 16 entries, and gives 0 for a negative index. So an index that
// falls by 16 from slice to slice reads its own slice and all before it; with each slice held as
// its XOR with the one before, the earlier ones cancel. A signed index reaches half of the table.
ptrdiff_t LookUpVectors(std::span<uint8_t> samples, const uint16_t* gamma) {
    constexpr int kSlice = 16;
    constexpr int kHalf = kByteLevels / 2;
    alignas(kSlice) int8_t slices[kByteLevels];
    for (const int half : {0, kHalf}) {
        for (int i = half; i < half + kSlice; ++i) slices[i] = gamma[i];
        for (int i = half + kSlice; i < half + kHalf; ++i) slices[i] = gamma[i] ^ gamma[i - kSlice];
    }

    const hn::ScalableTag<int8_t> bytes;
    const auto lookUpHalf = [&](const int8_t* half, auto index) HWY_ATTR {
        auto result = hn::Zero(bytes);
        for (int i = 0; i < kHalf; i += kSlice) {
            result =
                hn::Xor(result, hn::TableLookupBytesOr0(hn::LoadDup128(bytes, half + i), index));
            index = hn::SaturatedSub(index, hn::Set(bytes, kSlice));
        }
        return result;
    };

    auto* const first = reinterpret_cast<int8_t*>(samples.data());
    const auto lanes = static_cast<ptrdiff_t>(hn::Lanes(bytes));
    ptrdiff_t done = 0;
    for (; done + lanes <= std::ssize(samples); done += lanes) {
        const auto levels = hn::LoadU(bytes, first + done);
        const auto dark = lookUpHalf(slices, levels);
        const auto bright = lookUpHalf(slices + kHalf, hn::Xor(levels, hn::Set(bytes, -kHalf)));
        hn::StoreU(hn::Or(dark, bright), bytes, first + done);
    }
    return done;
}

}  // namespace pixtune::color::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace pixtune::color {

template <class T>
int TransformVectors(CpuPath path, const PixelRun<T>& run, const FixedMatrix& matrix) {
    return PIXTUNE_SIMD_KERNEL(path, TransformVectors<T>)(run, matrix);
}

template int TransformVectors(CpuPath, const PixelRun<uint8_t>&, const FixedMatrix&);
template int TransformVectors(CpuPath, const PixelRun<uint16_t>&, const FixedMatrix&);

ptrdiff_t LookUpVectors(CpuPath path, std::span<uint8_t> samples, const uint16_t* gamma) {
    return PIXTUNE_SIMD_KERNEL(path, LookUpVectors)(samples, gamma);
}

}  // namespace pixtune::color
#endif
