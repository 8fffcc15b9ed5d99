// The vector row kernels of CFA_H: those of row_kernels.cpp, for the sites of a block at a time.
#include "cfa_h/row_kernels.h"
#include "runtime/arithmetic.h"
#include "runtime/simd_targets.h"

#define HWY_TARGET_INCLUDE "cfa_h/row_kernels_simd.cpp"
#include <hwy/foreach_target.h>

#include "pipeline/sites_simd.h"

HWY_BEFORE_NAMESPACE();
namespace pixtune::cfa::HWY_NAMESPACE {
namespace {

// Four times the green, with 2 added for rounding. Neighbours 10 and 12, a site of 20 and 16 two
// steps away on both sides give a curvature of 8, a sum of 44 + 8 + 2 = 54 and a cost of 2 + 8 =
// 10. That line alone suggests 54 >> 2 = 13.
template <class T>
HWY_INLINE Line<Sites<T>> GreenAlong(const T* site, ptrdiff_t step) {
    const Sites<T> before = LoadSites(site - step);
    const Sites<T> after = LoadSites(site + step);
    const Sites<T> curvature =
        hn::ShiftLeft<1>(LoadSites(site)) - LoadSites(site - 2 * step) - LoadSites(site + 2 * step);
    return {.sum = hn::ShiftLeft<1>(before + after) + curvature + hn::Set(SiteTag<T>(), 2),
            .cost = hn::Abs(before - after) + hn::Abs(curvature)};
}

// Twice the colour, with 1 added for rounding. Colours 30 and 34 beside a green of 50, whose
// neighbours are 40 and 44, give 64 + 16 + 1 = 81, so 40.
template <class T>
HWY_INLINE Line<Sites<T>> ColorAlong(GreenAndMosaic<const T> site, Sites<T> green, ptrdiff_t step) {
    const Sites<T> before = LoadSites(site.mosaic - step);
    const Sites<T> after = LoadSites(site.mosaic + step);
    const Sites<T> curvature =
        hn::ShiftLeft<1>(green) - LoadSites(site.green - step) - LoadSites(site.green + step);
    return {.sum = before + after + curvature + hn::Set(SiteTag<T>(), 1),
            .cost = hn::Abs(before - after) + hn::Abs(curvature)};
}

// If one cost is lower, both selections take that line's sum. If the costs are equal, each takes a
// different one, which makes a mean without a branch.
template <class V>
HWY_INLINE V TwiceTheCheaper(Line<V> a, Line<V> b) {
    return hn::IfThenElse(b.cost < a.cost, b.sum, a.sum) +
           hn::IfThenElse(a.cost < b.cost, a.sum, b.sum);
}

// A sum without its `Bits` bits of fraction, limited to 0..max.
template <int Bits, class V>
HWY_INLINE V ToSamples(V sum, V max) {
    // The curvature can push a sum below zero or above the depth. The shift keeps the sign, so a
    // negative sum is still negative when the clamp turns it into 0.
    return hn::Clamp(hn::ShiftRight<Bits>(sum), hn::Zero(hn::DFromV<V>()), max);
}

template <class T, GreenTie Tie>
void CFA_HGreen(const RowFrame& frame, int y, const T* mosaic, T* green) {
    const int width = frame.width;
    const ptrdiff_t stride = frame.stride;
    const Sites<T> max = hn::Set(SiteTag<T>(), MaxSample(frame.DepthOf<T>()));
    const int colorColumn = frame.cell.ColorCol(y);
    // The last block may reach past the width, so rows need room there, as well as two samples to
    // spare on each side and two rows above and below for GreenAlong.
    for (int x = 0; x < width; x += kBlockColumns<T>) {
        Line<Sites<T>> across = GreenAlong(mosaic + x + colorColumn, 1);
        Line<Sites<T>> down = GreenAlong(mosaic + x + colorColumn, stride);
        // Matters only in a tie: sums of 41 and 55 give 96 >> 3 = 12 exactly, but 20 + 27 = 47 >>
        // 2 = 11 when halved first. With a clear winner both ways give the same.
        constexpr int kLostBits = Tie == GreenTie::kHalvedFirst ? 1 : 0;
        across.sum = hn::ShiftRight<kLostBits>(across.sum);
        down.sum = hn::ShiftRight<kLostBits>(down.sum);
        // Green sites keep their mosaic sample, without a limit.
        StoreBlock(ToSamples<3 - kLostBits>(TwiceTheCheaper(across, down), max),
                   LoadSites(mosaic + x + 1 - colorColumn), colorColumn, green + x);
    }
}

template <class T>
void CFA_HColor(const RowFrame& frame, int y, GreenAndMosaic<const T> in, T* red, T* blue) {
    const int width = frame.width;
    const ptrdiff_t down = frame.stride;
    const Sites<T> max = hn::Set(SiteTag<T>(), MaxSample(frame.DepthOf<T>()));
    T* rowColor = frame.cell.IsRedRow(y) ? red : blue;
    T* otherColor = frame.cell.IsRedRow(y) ? blue : red;
    const int colorColumn = frame.cell.ColorCol(y);
    for (int x = 0; x < width; x += kBlockColumns<T>) {
        const GreenAndMosaic<const T> colorSite = in.At(x + colorColumn);
        const Sites<T> greenAtColor = LoadSites(colorSite.green);
        // The diagonal neighbours hold the other colour. Their green was interpolated, so the
        // green rows above and below must be finished before this row.
        const Sites<T> diagonal = TwiceTheCheaper(ColorAlong(colorSite, greenAtColor, down + 1),
                                                  ColorAlong(colorSite, greenAtColor, down - 1));

        const GreenAndMosaic<const T> greenSite = in.At(x + 1 - colorColumn);
        const Sites<T> green = LoadSites(greenSite.mosaic);
        // A green site has one line for each missing colour, so there is nothing to choose and the
        // costs go unused.
        const Sites<T> horizontal = ColorAlong(greenSite, green, 1).sum;
        const Sites<T> vertical = ColorAlong(greenSite, green, down).sum;

        StoreBlock(LoadSites(colorSite.mosaic), ToSamples<1>(horizontal, max), colorColumn,
                   rowColor + x);
        StoreBlock(ToSamples<2>(diagonal, max), ToSamples<1>(vertical, max), colorColumn,
                   otherColor + x);
    }
}

template <class T>
RowKernels<T> HKernels(GreenTie tie) {
    // The tie rule concerns green alone; the colour kernel is the same for both.
    return {tie == GreenTie::kExact ? CFA_HGreen<T, GreenTie::kExact>
                                    : CFA_HGreen<T, GreenTie::kHalvedFirst>,
            CFA_HColor<T>};
}

}  // namespace
}  // namespace pixtune::cfa::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace pixtune::cfa {

template <class T>
RowKernels<T> VectorHKernels(CpuPath path, GreenTie tie) {
    return PIXTUNE_SIMD_KERNEL(path, HKernels<T>)(tie);
}

// The header only declares the template, so other files can link to just the sample types
// instantiated here.
template RowKernels<uint8_t> VectorHKernels(CpuPath, GreenTie);
template RowKernels<uint16_t> VectorHKernels(CpuPath, GreenTie);

}  // namespace pixtune::cfa
#endif
