// The vector form of the floating-point resampler. Each 128-bit block of a vector works on one
// output pixel, with a lane for each of its four source columns.
#include <array>

#include "four_tap_row.h"
#include "resample_job.h"
#include "runtime/simd_targets.h"

#define HWY_TARGET_INCLUDE "four_tap_simd.cpp"
#include <hwy/foreach_target.h>

#include "runtime/simd_ops.h"

HWY_BEFORE_NAMESPACE();
namespace pixtune::superres::HWY_NAMESPACE {

namespace hn = hwy::HWY_NAMESPACE;
namespace simd = pixtune::HWY_NAMESPACE;

using Floats = hn::ScalableTag<float>;
using Ints = hn::RebindToSigned<Floats>;
using Bytes = hn::Repartition<uint8_t, Floats>;
using FloatVector = hn::Vec<Floats>;
using ByteVector = hn::Vec<Bytes>;

constexpr int kLanes = hn::MaxLanes(Floats());
constexpr int kBlocks = kLanes / kTaps;
constexpr int kBlockBytes = 16;

// In each block, the bytes of a source row from the first tap of its pixel on.
template <class T, int Channels>
HWY_INLINE ByteVector LoadWindows(const FourTapRow<T, Channels>& row, int x, int down) {
    const auto window = [&](int block) {
        const T* const first = row.src.Pixel(row.firstTaps[x + block], down);
        return hn::LoadU(hn::Full128<uint8_t>(), reinterpret_cast<const uint8_t*>(first));
    };
#if HWY_TARGET == HWY_AVX2
    return hn::Combine(Bytes(), window(1), window(0));
#else
    return window(0);
#endif
}

// The byte shuffle that takes the four taps of one channel from a window to a lane each.
template <class T, int Channels>
constexpr std::array<uint8_t, kBlockBytes> TapShuffle(int channel) {
    constexpr uint8_t kClear = 0x80;
    std::array<uint8_t, kBlockBytes> shuffle{};
    for (size_t i = 0; i < shuffle.size(); ++i) {
        const size_t tap = i / sizeof(float);
        const size_t byte = i % sizeof(float);
        shuffle[i] = byte < sizeof(T) ? (tap * Channels + channel) * sizeof(T) + byte : kClear;
    }
    return shuffle;
}

// For one channel of the pixels from `x` on, one pixel to a block: the sum down each column.
template <int Channel, class T, int Channels>
HWY_INLINE FloatVector SumColumns(const FourTapRow<T, Channels>& row, int x) {
    static constexpr auto kShuffle = TapShuffle<T, Channels>(Channel);
    const Floats floats;
    const ByteVector shuffle = hn::LoadDup128(Bytes(), kShuffle.data());
    const FloatVector columnWeights =
        hn::LoadU(floats, reinterpret_cast<const float*>(row.columnWeights + x));
    const auto weigh = [&](int down) {
        const ByteVector taps = hn::TableLookupBytesOr0(LoadWindows(row, x, down), shuffle);
        const FloatVector weights = hn::Mul(hn::Set(floats, row.rowWeights[down]), columnWeights);
        return hn::Mul(weights, hn::ConvertTo(floats, hn::BitCast(Ints(), taps)));
    };
    return hn::Add(hn::Add(hn::Add(weigh(0), weigh(1)), weigh(2)), weigh(3));
}

// The sums of neighbouring lanes: those of `first`, then those of `second`.
HWY_INLINE FloatVector AddPairs(FloatVector first, FloatVector second) {
    return hn::Add(hn::ConcatEven(Floats(), second, first), hn::ConcatOdd(Floats(), second, first));
}

// One channel of the kLanes output pixels from `x` on.
template <int Channel, class T, int Channels>
HWY_INLINE auto ResampleChannel(const FourTapRow<T, Channels>& row, int x) {
    const FloatVector sums =
        AddPairs(AddPairs(SumColumns<Channel>(row, x), SumColumns<Channel>(row, x + kBlocks)),
                 AddPairs(SumColumns<Channel>(row, x + 2 * kBlocks),
                          SumColumns<Channel>(row, x + 3 * kBlocks)));
    const FloatVector limited = hn::Min(sums, hn::Set(Floats(), kMaxSample<T>));
    return hn::DemoteTo(hn::Rebind<T, Ints>(), simd::TruncateToInt(limited));
}

// The row comes by value, so that the stores cannot be taken to change it.
template <class T, int Channels>
HWY_FLATTEN int ResampleVectors(const FourTapRow<T, Channels> row, int columns) {
    const hn::Rebind<T, Ints> samples;
    const int lastWindow = row.src.width - DivideUp<int>(kBlockBytes, sizeof(T) * Channels);
    int x = 0;
    for (; x + kLanes <= columns && row.firstTaps[x + kLanes - 1] <= lastWindow; x += kLanes) {
        T* const dst = row.dst + ptrdiff_t{x} * Channels;
        if constexpr (Channels == 1) {
            hn::StoreU(ResampleChannel<0>(row, x), samples, dst);
        } else {
            hn::StoreInterleaved3(ResampleChannel<0>(row, x), ResampleChannel<1>(row, x),
                                  ResampleChannel<2>(row, x), samples, dst);
        }
    }
    return x;
}

}  // namespace pixtune::superres::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace pixtune::superres {

template <class T, int Channels>
int Resample4TapVectors(CpuPath path, const FourTapRow<T, Channels>& row, int columns) {
    return PIXTUNE_SIMD_KERNEL(path, ResampleVectors<T, Channels>)(row, columns);
}

template int Resample4TapVectors(CpuPath, const FourTapRow<uint8_t, 1>&, int);
template int Resample4TapVectors(CpuPath, const FourTapRow<uint16_t, 1>&, int);
template int Resample4TapVectors(CpuPath, const FourTapRow<uint8_t, 3>&, int);

}  // namespace pixtune::superres
#endif
