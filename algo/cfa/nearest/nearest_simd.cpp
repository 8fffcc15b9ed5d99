// The vector form of the nearest method's rows.
#include "nearest/nearest.h"
#include "replicate.h"
#include "runtime/simd_targets.h"

// Highway includes the file named here again for each target it compiles, so the name must remain
// this file's own path.
#define HWY_TARGET_INCLUDE "nearest/nearest_simd.cpp"
#include <hwy/foreach_target.h>

#include "pixel_store_simd.h"

HWY_BEFORE_NAMESPACE();
namespace pixtune::cfa::HWY_NAMESPACE {
namespace {

// The byte shuffle that gives both lanes of every cell the sample in its column `column`.
template <class D>
HWY_INLINE hn::Vec<D> SpreadColumn(D d, int column) {
    // TableLookupBytes looks no further than its own 16-byte block. A cell takes 2 or 4 bytes, so
    // none straddles a block and one pattern serves them all.
    constexpr int kBlockBytes = 16;
    constexpr int kSampleBytes = sizeof(hn::TFromD<D>);
    alignas(kBlockBytes) uint8_t shuffle[kBlockBytes];
    for (int i = 0; i < kBlockBytes; ++i) {
        // Clearing this bit moves a byte index from the odd column to the even one and keeps its
        // place within the sample. For 16-bit samples and column 1, bytes 5 and 7 both become 5,
        // then 5 + 2 = 7.
        const int inEvenColumn = i & ~kSampleBytes;
        shuffle[i] = inEvenColumn + column * kSampleBytes;
    }
    return hn::BitCast(d, hn::LoadDup128(hn::Repartition<uint8_t, D>(), shuffle));
}

template <class D, class V = hn::Vec<D>>
HWY_INLINE V LoadCells(D d, const hn::TFromD<D>* samples, V spread, V max) {
    // The limit keeps the later shift within 8 bits: at 12 bits, 5000 >> 4 would be 312, but 4095
    // >> 4 is 255.
    return hn::Min(hn::TableLookupBytes(hn::LoadU(d, samples), spread), max);
}

template <class In, class Out, int Channels>
int NearestRow(const DemosaicJob& job, int y) {
    const hn::ScalableTag<In> d;
    const CellRows<In> rows = FindCellRows<In>(job, y);
    const auto spreadRed = SpreadColumn(d, rows.red.column);
    const auto spreadGreen = SpreadColumn(d, rows.green.column);
    const auto spreadBlue = SpreadColumn(d, rows.blue.column);
    const auto max = hn::Set(d, static_cast<In>(job.format.Max()));
    const int shift = job.format.Shift();
    Out* const output = job.Output<Out, Channels>().Row(y);

    const int lanes = hn::Lanes(d);
    const int end = job.size.nWidth / lanes * lanes;
    // The lane count is even, so each vector starts at the first column of a cell, as the shuffles
    // assume. A row narrower than one vector skips the loop and returns 0.
    for (int x = 0; x < end; x += lanes) {
        StorePixels<Channels>(LoadCells(d, rows.red.row + x, spreadRed, max),
                              LoadCells(d, rows.green.row + x, spreadGreen, max),
                              LoadCells(d, rows.blue.row + x, spreadBlue, max), shift,
                              output + x * Channels);
    }
    return end;
}

NearestRowFn* NearestRowOf(Layout layout) {
    // Indexed by Layout, so the order must follow that enum.
    constexpr NearestRowFn* kRows[kLayouts] = {
        NearestRow<uint8_t, uint8_t, 3>,   NearestRow<uint16_t, uint8_t, 3>,
        NearestRow<uint16_t, uint16_t, 3>, NearestRow<uint8_t, uint8_t, 4>,
        NearestRow<uint16_t, uint8_t, 4>,  NearestRow<uint16_t, uint16_t, 4>};
    return kRows[layout];
}

}  // namespace
}  // namespace pixtune::cfa::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace pixtune::cfa {

NearestRowFn* VectorNearestRow(CpuPath path, Layout layout) {
    return PIXTUNE_SIMD_KERNEL(path, NearestRowOf)(layout);
}

}  // namespace pixtune::cfa
#endif
