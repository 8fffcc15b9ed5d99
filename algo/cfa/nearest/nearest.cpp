/*
 * Fills each output pixel with samples copied from the mosaic around it, without interpolating.
 * For the Bayer phases one row loop serves all layouts and processors: a vector function writes
 * the bulk of a row and ReplicateCells the rest. Its instantiations are gathered in
 * kNearestKernels, from which a kernel is picked by layout and path. The cell R B / G G has a
 * scalar 8-bit loop of its own, reached through two functions that differ in channel order. No row
 * depends on the output of another.
 */
#include "nearest/nearest.h"

#include "replicate.h"

namespace pixtune::cfa {
namespace {

using enum CpuPath;

template <class In, class Out, int Channels, CpuPath Path>
void DemosaicNearest(const DemosaicJob& job) {
    for (int y = 0; y < job.size.nHeight; ++y) {
        // The vector function stops at the last whole vector and returns that column, where the
        // scalar code takes over. With 16 lanes and a width of 100 it returns 96, leaving columns
        // 96 to 99. The portable path starts at 0 and so does the whole row here.
        const int done =
            Path == kPortable ? 0 : VectorNearestRow(Path, job.format.GetLayout())(job, y);
        ReplicateCells<In, Out, Channels>(job, y, done, job.size.nWidth);
    }
}

// The first channel is the colour in column `firstColumn` of the cell's top row.
void DemosaicNearestRbgg(const DemosaicJob& job, int firstColumn) {
    const Plane<const uint8_t> mosaic = job.Mosaic<uint8_t>();
    const Plane<uint8_t, 3> output = job.Output<uint8_t, 3>();
    for (int y = 0; y < mosaic.height; ++y) {
        // Row 0 of this cell alternates red and blue, and row 1 is all green. That is why green
        // can be read at x itself, while the two colours need a column chosen within the cell.
        const uint8_t* colors = mosaic.Row(CellMember(y, 0, mosaic.height));
        const uint8_t* greens = mosaic.Row(CellMember(y, 1, mosaic.height));
        for (int x = 0; x < mosaic.width; ++x) {
            // With firstColumn 0 the channels are red, green, blue; with 1 the outer two trade
            // places. The 0 after them is the shift, as 8-bit samples lose no bits.
            StorePixel<3>(colors[CellMember(x, firstColumn, mosaic.width)], greens[x],
                          colors[CellMember(x, 1 - firstColumn, mosaic.width)], 0,
                          output.Pixel(x, y));
        }
    }
}

constexpr auto& CFA_DemosaicNearest8uToRgb8Plain = DemosaicNearest<uint8_t, uint8_t, 3, kPortable>;
constexpr auto& CFA_DemosaicNearest16uToRgb8Plain =
    DemosaicNearest<uint16_t, uint8_t, 3, kPortable>;
constexpr auto& CFA_DemosaicNearest16uToRgb16Plain =
    DemosaicNearest<uint16_t, uint16_t, 3, kPortable>;
constexpr auto& CFA_DemosaicNearest8uToRgba8Plain = DemosaicNearest<uint8_t, uint8_t, 4, kPortable>;
constexpr auto& CFA_DemosaicNearest16uToRgba8Plain =
    DemosaicNearest<uint16_t, uint8_t, 4, kPortable>;
constexpr auto& CFA_DemosaicNearest16uToRgba16Plain =
    DemosaicNearest<uint16_t, uint16_t, 4, kPortable>;

// These exist for the portable path alone. The vector kernels have no blue-first form in the
// table, so they count on a job whose phase is already exchanged.
constexpr auto& CFA_DemosaicNearest8uToBgr8Plain = BlueFirst<CFA_DemosaicNearest8uToRgb8Plain>;
constexpr auto& CFA_DemosaicNearest16uToBgr8Plain = BlueFirst<CFA_DemosaicNearest16uToRgb8Plain>;
constexpr auto& CFA_DemosaicNearest16uToBgr16Plain = BlueFirst<CFA_DemosaicNearest16uToRgb16Plain>;
constexpr auto& CFA_DemosaicNearest8uToBgra8Plain = BlueFirst<CFA_DemosaicNearest8uToRgba8Plain>;
constexpr auto& CFA_DemosaicNearest16uToBgra8Plain = BlueFirst<CFA_DemosaicNearest16uToRgba8Plain>;
constexpr auto& CFA_DemosaicNearest16uToBgra16Plain =
    BlueFirst<CFA_DemosaicNearest16uToRgba16Plain>;

constexpr auto& CFA_DemosaicNearest8uToRgb8Sse = DemosaicNearest<uint8_t, uint8_t, 3, kSse>;
constexpr auto& CFA_DemosaicNearest16uToRgb8Sse = DemosaicNearest<uint16_t, uint8_t, 3, kSse>;
constexpr auto& CFA_DemosaicNearest16uToRgb16Sse = DemosaicNearest<uint16_t, uint16_t, 3, kSse>;
constexpr auto& CFA_DemosaicNearest8uToRgba8Sse = DemosaicNearest<uint8_t, uint8_t, 4, kSse>;
constexpr auto& CFA_DemosaicNearest16uToRgba8Sse = DemosaicNearest<uint16_t, uint8_t, 4, kSse>;
constexpr auto& CFA_DemosaicNearest16uToRgba16Sse = DemosaicNearest<uint16_t, uint16_t, 4, kSse>;

constexpr auto& CFA_DemosaicNearest8uToRgb8Avx2 = DemosaicNearest<uint8_t, uint8_t, 3, kAvx2>;
constexpr auto& CFA_DemosaicNearest16uToRgb8Avx2 = DemosaicNearest<uint16_t, uint8_t, 3, kAvx2>;
constexpr auto& CFA_DemosaicNearest16uToRgb16Avx2 = DemosaicNearest<uint16_t, uint16_t, 3, kAvx2>;
constexpr auto& CFA_DemosaicNearest8uToRgba8Avx2 = DemosaicNearest<uint8_t, uint8_t, 4, kAvx2>;
constexpr auto& CFA_DemosaicNearest16uToRgba8Avx2 = DemosaicNearest<uint16_t, uint8_t, 4, kAvx2>;
constexpr auto& CFA_DemosaicNearest16uToRgba16Avx2 = DemosaicNearest<uint16_t, uint16_t, 4, kAvx2>;

}  // namespace

// The rows must stay in the order of Layout. All kernels have the same type, so a misplaced one
// would still compile and then read or write samples of the wrong size. For example, 12 bits to
// 16-bit RGBA is k16uToRgba16, the last row.
const MethodKernels kNearestKernels = {{
    {CFA_DemosaicNearest8uToRgb8Plain, CFA_DemosaicNearest8uToRgb8Sse,
     CFA_DemosaicNearest8uToRgb8Avx2, CFA_DemosaicNearest8uToBgr8Plain},
    {CFA_DemosaicNearest16uToRgb8Plain, CFA_DemosaicNearest16uToRgb8Sse,
     CFA_DemosaicNearest16uToRgb8Avx2, CFA_DemosaicNearest16uToBgr8Plain},
    {CFA_DemosaicNearest16uToRgb16Plain, CFA_DemosaicNearest16uToRgb16Sse,
     CFA_DemosaicNearest16uToRgb16Avx2, CFA_DemosaicNearest16uToBgr16Plain},
    {CFA_DemosaicNearest8uToRgba8Plain, CFA_DemosaicNearest8uToRgba8Sse,
     CFA_DemosaicNearest8uToRgba8Avx2, CFA_DemosaicNearest8uToBgra8Plain},
    {CFA_DemosaicNearest16uToRgba8Plain, CFA_DemosaicNearest16uToRgba8Sse,
     CFA_DemosaicNearest16uToRgba8Avx2, CFA_DemosaicNearest16uToBgra8Plain},
    {CFA_DemosaicNearest16uToRgba16Plain, CFA_DemosaicNearest16uToRgba16Sse,
     CFA_DemosaicNearest16uToRgba16Avx2, CFA_DemosaicNearest16uToBgra16Plain},
}};

void CFA_DemosaicNearest8uToRgb8Phase4(const DemosaicJob& job) {
    DemosaicNearestRbgg(job, 0);
}

void CFA_DemosaicNearest8uToBgr8Phase4(const DemosaicJob& job) {
    DemosaicNearestRbgg(job, 1);
}

}  // namespace pixtune::cfa
