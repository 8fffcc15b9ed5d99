// The vector form of the bilinear method's rows. Every lane computes all four means, and keeps
// those that its site lacks.
#include <algorithm>

#include "bilinear/bilinear.h"
#include "replicate.h"
#include "runtime/simd_targets.h"

// Highway includes this very file again for each target, so the path has to follow the file if it
// moves.
#define HWY_TARGET_INCLUDE "bilinear/bilinear_simd.cpp"
#include <hwy/foreach_target.h>

#include "pixel_store_simd.h"

HWY_BEFORE_NAMESPACE();
namespace pixtune::cfa::HWY_NAMESPACE {
namespace {

// RedRow is a template argument so that the choice of channel order is settled outside the loop.
template <class In, class Out, int Channels, bool RedRow>
int InterpolateRow(const DemosaicJob& job, int y, int colorCol) {
    const hn::ScalableTag<In> d;
    const Plane<const In> mosaic = job.Mosaic<In>();
    const In* const above = mosaic.Row(y - 1);
    const In* const row = mosaic.Row(y);
    const In* const below = mosaic.Row(y + 1);
    Out* const output = job.Output<Out, Channels>().Row(y);
    const int shift = job.format.Shift();
    const auto max = hn::Set(d, static_cast<In>(job.format.Max()));
    // Marks lanes by their parity within the block, not by their column. That is right only while
    // every block starts at an even column, so kFrame has to be even too.
    const auto isColor = hn::Eq(hn::And(hn::Iota(d, 0), hn::Set(d, 1)), hn::Set(d, colorCol));

    // The last step starts at an even column, and leaves one for its neighbours on the right.
    const int lanes = hn::Lanes(d);
    // The load at x + 1 reads up to column x + lanes, which must stay below the width. With 16
    // lanes and a width of 100, 83 becomes 82: the last block reads up to column 98 and covers
    // pixels 82 to 97.
    const int lastStep = (mosaic.width - 1 - lanes) & ~1;
    // Too narrow for a single block: the caller's scalar loops then do the whole row.
    if (lastStep < kFrame) return kFrame;

    for (int next = kFrame; next < mosaic.width - kFrame; next += lanes) {
        // The last block moves back to fit and computes some columns a second time, with the same
        // result.
        const int x = std::min(next, lastStep);
        const auto own = hn::LoadU(d, row + x);
        const auto left = hn::LoadU(d, row + x - 1);
        const auto right = hn::LoadU(d, row + x + 1);
        const auto up = hn::LoadU(d, above + x);
        const auto down = hn::LoadU(d, below + x);
        const auto horizontal = simd::TruncatedMean(left, right);
        const auto vertical = simd::TruncatedMean(up, down);
        // All four samples go in at once, since a mean of the two means above would truncate
        // twice. For the pairs 0, 1 and 1, 2 that would give 0, while the sum 4 shifted by 2 gives
        // 1, as in the scalar loop.
        const auto cross = simd::TruncatedMean(left, right, up, down);
        const auto corners =
            simd::TruncatedMean(hn::LoadU(d, above + x - 1), hn::LoadU(d, above + x + 1),
                                hn::LoadU(d, below + x - 1), hn::LoadU(d, below + x + 1));

        const auto rowColor = hn::Min(hn::IfThenElse(isColor, own, horizontal), max);
        const auto green = hn::Min(hn::IfThenElse(isColor, cross, own), max);
        const auto otherColor = hn::Min(hn::IfThenElse(isColor, corners, vertical), max);
        StorePixels<Channels>(RedRow ? rowColor : otherColor, green, RedRow ? otherColor : rowColor,
                              shift, output + x * Channels);
    }
    return mosaic.width - kFrame;
}

// Turns the row's phase, known only at run time, into the RedRow template argument.
template <class In, class Out, int Channels>
int BilinearRow(const DemosaicJob& job, int y) {
    const CfaPhaseLayout cell = CFA_GetPhaseLayout(job.phase);
    return cell.IsRedRow(y) ? InterpolateRow<In, Out, Channels, true>(job, y, cell.ColorCol(y))
                            : InterpolateRow<In, Out, Channels, false>(job, y, cell.ColorCol(y));
}

BilinearRowFn* BilinearRowOf(Layout layout) {
    // Indexed by Layout, so the order must be that of the enum's values.
    constexpr BilinearRowFn* kRows[kLayouts] = {
        BilinearRow<uint8_t, uint8_t, 3>,   BilinearRow<uint16_t, uint8_t, 3>,
        BilinearRow<uint16_t, uint16_t, 3>, BilinearRow<uint8_t, uint8_t, 4>,
        BilinearRow<uint16_t, uint8_t, 4>,  BilinearRow<uint16_t, uint16_t, 4>};
    return kRows[layout];
}

}  // namespace
}  // namespace pixtune::cfa::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace pixtune::cfa {

// Lies outside the part that is compiled for each target, so it is defined only once.
BilinearRowFn* VectorBilinearRow(CpuPath path, Layout layout) {
    return PIXTUNE_SIMD_KERNEL(path, BilinearRowOf)(layout);
}

}  // namespace pixtune::cfa
#endif
