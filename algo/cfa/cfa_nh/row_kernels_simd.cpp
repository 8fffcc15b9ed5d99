// The vector row kernels of CFA_NH.
#include <algorithm>

#include "cfa_nh/row_kernels.h"
#include "cfa_nh/site_rules.h"
#include "runtime/simd_targets.h"

#define HWY_TARGET_INCLUDE "cfa_nh/row_kernels_simd.cpp"
#include <hwy/foreach_target.h>

#include "pipeline/sites_simd.h"

HWY_BEFORE_NAMESPACE();
namespace pixtune::cfa::HWY_NAMESPACE {

namespace simd = pixtune::HWY_NAMESPACE;

// The vector paths weigh the two sides of a blend by the exact ratio of their gradients, except in
// the last columns of a row, which round it to 32nds as the portable path does everywhere.
enum class Weights { kExact, kTable };

// The columns that take exact weights: as many whole blocks as leave nearly a block to the table.
// The picture depends on this bound.
template <class T>
int ExactColumns(int width) {
    constexpr int kFewestTableColumns = kBlockColumns<T> - 3;
    return std::max(0, width - kFewestTableColumns) / kBlockColumns<T> * kBlockColumns<T>;
}

using Floats = hn::ScalableTag<float>;
using Ints = hn::ScalableTag<int32_t>;

HWY_INLINE hn::Vec<Floats> FloatQuotient(hn::Vec<Ints> a, hn::Vec<Ints> b) {
    return hn::ConvertTo(Floats(), a) / hn::ConvertTo(Floats(), b);
}

// a / b truncated towards zero, in 32-bit lanes. Single precision is exact for this as long as
// |a| < 2^24, 0 < b <= 128 and the quotient is below 2^17.
HWY_INLINE Sites<uint16_t> TruncatedDivide(Sites<uint16_t> a, Sites<uint16_t> b) {
    return simd::TruncateToInt(FloatQuotient(a, b));
}

// a / b to the nearest integer, halves upwards, in 16-bit lanes, and exact for either sign, since a
// tie of the diagonals averages 8-bit estimates unclamped. The even lanes and the odd ones are each
// divided as 16.16 fixed point, with a quarter added to the dividend: enough to send a half
// upwards, too little to turn any other quotient.
HWY_INLINE Sites<uint8_t> RoundedDivide(Sites<uint8_t> a, Sites<uint8_t> b) {
    constexpr int kFractionBits = 16;
    constexpr int kOne = 1 << kFractionBits;
    const auto evenLanes = [](Sites<uint8_t> v) HWY_ATTR {
        return hn::ShiftLeft<kFractionBits>(hn::BitCast(Ints(), v));
    };
    const auto oddLanes = [](Sites<uint8_t> v) HWY_ATTR {
        return hn::BitCast(Ints(), v) & hn::Set(Ints(), ~(kOne - 1));
    };
    const auto quarter = hn::Set(Ints(), kOne / 4);
    const auto even = simd::RoundToInt(FloatQuotient(evenLanes(a) | quarter, evenLanes(b)));
    const auto odd = simd::RoundToInt(FloatQuotient(oddLanes(a) | quarter, oddLanes(b)));

    const SiteTag<uint8_t> d;
    return hn::OddEven(hn::BitCast(d, hn::ShiftLeft<kFractionBits>(odd)), hn::BitCast(d, even));
}

// SiteRules for the sites of one block. The rules are explained there; here, only what differs.
template <class T, Weights kWeights>
class BlockRules {
    using V = Sites<T>;

public:
    explicit BlockRules(const RowFrame& frame)
        : stride_(frame.stride), max_(MaxSample(frame.DepthOf<T>())), shifts_(frame.DepthOf<T>()) {}

    HWY_INLINE V Green(const T* site) const {
        return PickSmoother({GreenAlong(site, 1), AxisRoughness(site, 1, stride_)},
                            {GreenAlong(site, stride_), AxisRoughness(site, stride_, 1)});
    }

    HWY_INLINE V ColorAcross(GreenAndMosaic<const T> site) const {
        return Clamp(ColorAlong(site, 1));
    }
    HWY_INLINE V ColorDown(GreenAndMosaic<const T> site) const {
        return Clamp(ColorAlong(site, stride_));
    }
    HWY_INLINE V ColorDiagonal(GreenAndMosaic<const T> site) const {
        Direction<V> falling = Diagonal(site, stride_ + 1);
        Direction<V> rising = Diagonal(site, stride_ - 1);
        // Deep data under exact weights is clamped before a tie is averaged, all else after.
        if constexpr (sizeof(T) > 1 && kWeights == Weights::kExact) {
            falling.estimate = Clamp(falling.estimate);
            rising.estimate = Clamp(rising.estimate);
            return PickSmoother(falling, rising);
        } else {
            return Clamp(PickSmoother(falling, rising));
        }
    }

private:
    static HWY_INLINE V All(int value) { return hn::Set(SiteTag<T>(), value); }

    HWY_INLINE V Clamp(V value) const { return hn::Clamp(value, All(0), All(max_)); }

    static HWY_INLINE V RoundedShift(V value, int bits) {
        return hn::ShiftRightSame(value + All(1 << (bits - 1)), bits);
    }

    // The entries of CfaBlendWeights for each lane's two gradients, taken one lane at a time, since
    // SSE has no way to gather them.
    static HWY_INLINE V TableWeight(V gradientA, V gradientB) {
        using Lane = hn::TFromV<V>;
        constexpr size_t kLanes = HWY_LANES(Lane);
        const SiteTag<T> d;
        HWY_ALIGN Lane a[kLanes];
        HWY_ALIGN Lane b[kLanes];
        HWY_ALIGN Lane weights[kLanes];
        hn::Store(gradientA, d, a);
        hn::Store(gradientB, d, b);
        for (size_t i = 0; i < kLanes; ++i) {
            weights[i] = static_cast<Lane>(BlendWeight(a[i], b[i]));
        }
        return hn::Load(d, weights);
    }

    // A side weighs as much as the other side's gradient: exactly, or in 32nds from the table.
    static HWY_INLINE V Blend(Side<V> a, Side<V> b, int extraBits) {
        if constexpr (kWeights == Weights::kExact) {
            const V weightA = hn::Max(b.gradient, All(1));
            const V weightB = hn::Max(a.gradient, All(1));
            const V dividend = a.estimate * weightA + b.estimate * weightB;
            const V divisor = hn::ShiftLeftSame(weightA + weightB, extraBits);
            if constexpr (sizeof(T) == 1) {
                return RoundedDivide(dividend, divisor);
            } else {
                // Halves go upwards, but a negative quotient may come out one too high, which does
                // no harm: deep data clamps it to 0 at once.
                return TruncatedDivide(dividend + hn::ShiftRight<1>(divisor), divisor);
            }
        } else {
            const V weight = TableWeight(a.gradient, b.gradient);
            return RoundedShift(a.estimate * weight + b.estimate * (All(kFullWeight) - weight),
                                kWeightBits + extraBits);
        }
    }

    // Both picks fall on the smoother direction, or on one each in a tie.
    static HWY_INLINE V PickSmoother(Direction<V> a, Direction<V> b) {
        const V preferA = hn::IfThenElse(b.roughness < a.roughness, b.estimate, a.estimate);
        const V preferB = hn::IfThenElse(a.roughness < b.roughness, a.estimate, b.estimate);
        return hn::ShiftRight<1>(preferA + preferB);
    }

    static HWY_INLINE V Variation(const T* centre, ptrdiff_t step) {
        const V before = LoadSites(centre) - LoadSites(centre - step);
        const V after = LoadSites(centre) - LoadSites(centre + step);
        return hn::Abs(before) + hn::Abs(after) + hn::Abs(before + after);
    }

    static HWY_INLINE V Span(const T* centre, ptrdiff_t step) {
        return hn::Abs(LoadSites(centre - step) - LoadSites(centre + step));
    }

    static HWY_INLINE V LineRoughness(const T* centre, ptrdiff_t step) {
        return Span(centre, step) + hn::ShiftRight<2>(Variation(centre, 2 * step));
    }

    HWY_INLINE V AxisRoughness(const T* site, ptrdiff_t step, ptrdiff_t aside) const {
        const V beside = LineRoughness(site - aside, step) + LineRoughness(site + aside, step);
        return hn::ShiftRightSame(hn::ShiftLeft<1>(LineRoughness(site, step)) + beside,
                                  shifts_.axis);
    }

    static HWY_INLINE V ColorStep(const T* site, ptrdiff_t to) {
        return LoadSites(site) - LoadSites(site + 2 * to);
    }

    static HWY_INLINE V GreenEstimate(const T* site, ptrdiff_t to) {
        return hn::ShiftLeft<1>(LoadSites(site + to)) + ColorStep(site, to);
    }

    HWY_INLINE Side<V> GreenSide(const T* site, ptrdiff_t to, V guess) const {
        const V change = hn::Abs(ColorStep(site, to)) + hn::Abs(guess - LoadSites(site + to));
        return {GreenEstimate(site, to), RoundedShift(change, shifts_.greenSide)};
    }

    HWY_INLINE V GreenAlong(const T* site, ptrdiff_t step) const {
        const V guess =
            Clamp(hn::ShiftRight<2>(GreenEstimate(site, -step) + GreenEstimate(site, step)));
        return Clamp(Blend(GreenSide(site, -step, guess), GreenSide(site, step, guess), 1));
    }

    HWY_INLINE Side<V> ColorSide(GreenAndMosaic<const T> site, ptrdiff_t to) const {
        const V greenStep = LoadSites(site.green) - LoadSites(site.green + to);
        return {LoadSites(site.mosaic + to) + greenStep,
                RoundedShift(hn::Abs(greenStep), shifts_.colorSide)};
    }

    HWY_INLINE V ColorAlong(GreenAndMosaic<const T> site, ptrdiff_t step) const {
        return Blend(ColorSide(site, -step), ColorSide(site, step), 0);
    }

    HWY_INLINE Direction<V> Diagonal(GreenAndMosaic<const T> site, ptrdiff_t step) const {
        const V roughness =
            Span(site.mosaic, step) + hn::ShiftRight<1>(Variation(site.green, step));
        return {ColorAlong(site, step), hn::ShiftRightSame(roughness, shifts_.diagonal)};
    }

    ptrdiff_t stride_;
    int max_;
    GradientShifts shifts_;
};

template <class T, Weights kWeights>
void GreenSpan(const RowFrame& frame, int y, const T* mosaic, T* green, int first, int end) {
    const BlockRules<T, kWeights> rules(frame);
    const int colorColumn = frame.cell.ColorCol(y);
    for (int x = first; x < end; x += kBlockColumns<T>) {
        StoreBlock(rules.Green(mosaic + x + colorColumn), LoadSites(mosaic + x + 1 - colorColumn),
                   colorColumn, green + x);
    }
}

template <class T, Weights kWeights>
void ColorSpan(const RowFrame& frame, int y, GreenAndMosaic<const T> in, T* red, T* blue, int first,
               int end) {
    const BlockRules<T, kWeights> rules(frame);
    T* rowColor = frame.cell.IsRedRow(y) ? red : blue;
    T* otherColor = frame.cell.IsRedRow(y) ? blue : red;
    const int colorColumn = frame.cell.ColorCol(y);
    for (int x = first; x < end; x += kBlockColumns<T>) {
        const GreenAndMosaic<const T> colorSite = in.At(x + colorColumn);
        const GreenAndMosaic<const T> greenSite = in.At(x + 1 - colorColumn);
        StoreBlock(LoadSites(colorSite.mosaic), rules.ColorAcross(greenSite), colorColumn,
                   rowColor + x);
        StoreBlock(rules.ColorDiagonal(colorSite), rules.ColorDown(greenSite), colorColumn,
                   otherColor + x);
    }
}

template <class T>
void CFA_NhPassGreen(const RowFrame& frame, int y, const T* mosaic, T* green) {
    const int bound = ExactColumns<T>(frame.width);
    GreenSpan<T, Weights::kExact>(frame, y, mosaic, green, 0, bound);
    GreenSpan<T, Weights::kTable>(frame, y, mosaic, green, bound, frame.width);
}

template <class T>
void CFA_NhPassRB(const RowFrame& frame, int y, GreenAndMosaic<const T> in, T* red, T* blue) {
    const int bound = ExactColumns<T>(frame.width);
    ColorSpan<T, Weights::kExact>(frame, y, in, red, blue, 0, bound);
    ColorSpan<T, Weights::kTable>(frame, y, in, red, blue, bound, frame.width);
}

}  // namespace pixtune::cfa::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace pixtune::cfa {

template <class T>
RowKernels<T> VectorNhKernels(CpuPath path) {
    return {PIXTUNE_SIMD_KERNEL(path, CFA_NhPassGreen<T>),
            PIXTUNE_SIMD_KERNEL(path, CFA_NhPassRB<T>)};
}

template RowKernels<uint8_t> VectorNhKernels(CpuPath);
template RowKernels<uint16_t> VectorNhKernels(CpuPath);

}  // namespace pixtune::cfa
#endif
