// The vector form of the six-axis adjustment: the sector of each lane is a set of masks.
#include <type_traits>

#include "runtime/simd_targets.h"
#include "stages/six_axis.h"

// foreach_target.h includes this file again for each target, so everything outside the HWY_ONCE
// part is compiled once per target.
#define HWY_TARGET_INCLUDE "stages/six_axis_simd.cpp"
#include <hwy/foreach_target.h>

#include "stages/pixel_map_simd.h"

HWY_BEFORE_NAMESPACE();
namespace pixtune::color::HWY_NAMESPACE {

using Mask = decltype(hn::Lt(Ints(), Ints()));

// The lanes in which each channel has some rank.
struct ChannelMasks {
    Mask red;
    Mask green;
    Mask blue;
};

// Integer lanes as operands of the arithmetic in T.
template <class T>
HWY_INLINE auto ToOperand(Ints value) {
    if constexpr (std::is_same_v<T, float>) {
        return hn::ConvertTo(hn::ScalableTag<float>(), value);
    } else {
        return value;
    }
}

// Whole levels, cut toward zero.
HWY_INLINE Ints ToLevels(Ints change) {
    // The shift alone rounds down, so negative changes first gain one less than a whole level. For
    // -1.5 levels, -1572864 + 1048575 = -524289, which shifts to -1 and not -2, as the division in
    // the scalar form gives.
    const Ints bias =
        hn::And(hn::BroadcastSignBit(change), hn::Set(IntTag(), MaxSample(kAxisFractionBits)));
    return hn::ShiftRight<kAxisFractionBits>(change + bias);
}
HWY_INLINE Ints ToLevels(hn::Vec<hn::ScalableTag<float>> change) {
    return pixtune::HWY_NAMESPACE::TruncateToInt(change);
}

// One term of the three axes from `axes` on, by the channel that `rank` marks.
template <class T>
HWY_INLINE auto SelectTerm(const ChannelMasks& rank, const AxisTerms<T>* axes,
                           T AxisTerms<T>::*term) {
    const hn::ScalableTag<T> d;
    // Exactly one mask of a rank is set in each lane, so blue needs no test of its own.
    return hn::IfThenElse(
        hn::RebindMask(d, rank.red), hn::Set(d, axes[kRed].*term),
        hn::IfThenElse(hn::RebindMask(d, rank.green), hn::Set(d, axes[kGreen].*term),
                       hn::Set(d, axes[kBlue].*term)));
}

// Gives the same sectors as SectorOf without a table. With red 200, green 50, blue 120, a red turn
// of 0.25 and fade of 0.5, and zero for the other axes, the lane is backward and max - mid is 80:
// blue becomes 120 + 40 + 20 = 180 and green 50 + 40 - 20 = 70.
template <class T>
HWY_INLINE Colors Adjust(const Colors& in, const SixAxisTerms<T>& terms) {
    const Mask greenOverRed = in.green > in.red;
    const Mask blueOverRed = in.blue > in.red;
    const Mask blueOverGreen = in.blue > in.green;
    // Ties go to red before green before blue here, and the other way round for the smallest. A
    // grey thus has red as largest and blue as smallest, never one channel as both.
    const ChannelMasks largest{hn::Not(hn::Or(greenOverRed, blueOverRed)),
                               hn::AndNot(blueOverGreen, greenOverRed),
                               hn::And(blueOverRed, blueOverGreen)};
    const ChannelMasks smallest{hn::And(greenOverRed, blueOverRed),
                                hn::AndNot(greenOverRed, blueOverGreen),
                                hn::Not(hn::Or(blueOverRed, blueOverGreen))};
    // An odd number of true comparisons means that mid comes before max in the cycle red, green,
    // blue, which is direction -1 in the scalar form.
    const Mask backward = hn::Xor(hn::Xor(greenOverRed, blueOverRed), blueOverGreen);

    const Ints max = hn::Max(hn::Max(in.red, in.green), in.blue);
    const Ints min = hn::Min(hn::Min(in.red, in.green), in.blue);
    const Ints mid = in.red + in.green + in.blue - max - min;
    const auto amount = [](Ints levels) HWY_ATTR { return ToOperand<T>(levels); };
    const auto directed = [&](Ints levels) HWY_ATTR {
        return ToOperand<T>(hn::IfThenElse(backward, hn::Neg(levels), levels));
    };

    const AxisTerms<T>* primaries = terms.data();
    const AxisTerms<T>* secondaries = &terms[OppositeAxis(kRed)];
    constexpr auto kTurn = &AxisTerms<T>::turn;
    constexpr auto kFade = &AxisTerms<T>::fade;
    // In fixed point, settings that pass AxesInRange keep each sum of products within 510 * 2^20,
    // which fits 32 bits.
    const auto primaryTurn = SelectTerm(largest, primaries, kTurn) * directed(max - mid);
    const auto primaryFade = SelectTerm(largest, primaries, kFade) * amount(max - mid);
    const auto secondaryTurn = SelectTerm(smallest, secondaries, kTurn) * directed(mid - min);
    const auto secondaryFade = SelectTerm(smallest, secondaries, kFade) * amount(mid - min);

    const auto changed = [](Ints level, auto change) HWY_ATTR {
        // The clamp also protects neighbouring pixels: MapPixelVectors ors the results into shared
        // lanes, where a value outside a byte would spill over.
        return hn::Clamp(level + ToLevels(change), hn::Zero(IntTag()), hn::Set(IntTag(), kByteMax));
    };
    const Ints newMax = changed(max, secondaryTurn);
    const Ints newMid = changed(mid, primaryFade - secondaryTurn - primaryTurn);
    const Ints newMin = changed(min, secondaryFade + primaryFade + primaryTurn);
    const auto byRank = [&](Mask isLargest, Mask isSmallest) HWY_ATTR {
        return hn::IfThenElse(isLargest, newMax, hn::IfThenElse(isSmallest, newMin, newMid));
    };
    return {byRank(largest.red, smallest.red), byRank(largest.green, smallest.green),
            byRank(largest.blue, smallest.blue)};
}

template <class T>
int AdjustAxesVectors(const ByteRun& run, SixAxisTerms<T> terms) {
    // Covers whole vectors only; the caller finishes the run from the returned count.
    return MapPixelVectors(run, [&](const Colors& in) HWY_ATTR { return Adjust(in, terms); });
}

}  // namespace pixtune::color::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace pixtune::color {

template <class T>
int AdjustAxesVectors(CpuPath path, const ByteRun& run, const SixAxisTerms<T>& terms) {
    return PIXTUNE_SIMD_KERNEL(path, AdjustAxesVectors<T>)(run, terms);
}

// The template's body is visible only here, so the two types that six_axis.cpp calls it with must
// be instantiated here.
template int AdjustAxesVectors(CpuPath, const ByteRun&, const SixAxisTerms<int32_t>&);
template int AdjustAxesVectors(CpuPath, const ByteRun&, const SixAxisTerms<float>&);

}  // namespace pixtune::color
#endif
