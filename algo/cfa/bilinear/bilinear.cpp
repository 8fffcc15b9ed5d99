/*
 * Fills in the two colours that each mosaic pixel lacks, and lists the resulting kernels by pixel
 * layout and CPU path. DemosaicBilinear splits the output into bands of rows through ForRows. In a
 * row inside the frame, the vector row function of the path goes first and returns the column it
 * reached, and InterpolatePixels carries on from there. On the portable path InterpolatePixels
 * does the whole row. FillBorderRow comes last in every row, because the vector step may have
 * written into the frame.
 */
#include "bilinear/bilinear.h"

#include <algorithm>

#include "replicate.h"

namespace pixtune::cfa {
namespace {

using enum CpuPath;

// Writes output row `y` from the even column `first` up to the frame.
template <class In, class Out, int Channels>
void InterpolatePixels(const DemosaicJob& job, int y, int first) {
    const Plane<const In> mosaic = job.Mosaic<In>();
    // The rows above and below must exist, which holds because the caller skips the frame's rows.
    const In* const above = mosaic.Row(y - 1);
    const In* const row = mosaic.Row(y);
    const In* const below = mosaic.Row(y + 1);
    Out* const output = job.Output<Out, Channels>().Row(y);
    const CfaPhaseLayout cell = CFA_GetPhaseLayout(job.phase);
    const bool redRow = cell.IsRedRow(y);
    const int max = job.format.Max();
    const int shift = job.format.Shift();

    // A row holds green and one colour; the other colour lies in the rows above and below.
    const auto store = [&](int x, int rowColor, int green, int otherColor) {
        // The row's own colour is red in a red row and blue in any other, so the two arguments
        // trade places. The limit is applied to the int values, before they are handed on with the
        // shift.
        StorePixel<Channels>(std::min(redRow ? rowColor : otherColor, max), std::min(green, max),
                             std::min(redRow ? otherColor : rowColor, max), shift,
                             output + x * Channels);
    };
    // When the vector step has finished the row, `first` equals this end. Neither loop then runs,
    // so it does no harm that an odd width can make `first` odd.
    const int end = mosaic.width - kFrame;
    // Red or blue sites: green comes from the four direct neighbours, the other colour from the
    // four diagonal ones. The shift drops the fraction: 10, 11, 11 and 11 add up to 43, which
    // gives 10. An even `first` is what keeps this loop on the colour sites.
    for (int x = first + cell.ColorCol(y); x < end; x += 2) {
        store(x, row[x], (row[x - 1] + row[x + 1] + above[x] + below[x]) >> 2,
              (above[x - 1] + above[x + 1] + below[x - 1] + below[x + 1]) >> 2);
    }
    // Green sites have just two neighbours of each colour: the row's own to the left and right,
    // the other above and below.
    for (int x = first + 1 - cell.ColorCol(y); x < end; x += 2) {
        store(x, (row[x - 1] + row[x + 1]) >> 1, row[x], (above[x] + below[x]) >> 1);
    }
}

template <class In, class Out, int Channels, CpuPath Path>
void DemosaicBilinear(const DemosaicJob& job) {
    // Only vector kernels with 8-bit input use the job's workers. All others get an empty Workers
    // and stay on the calling thread.
    constexpr bool kUsesPool = Path != kPortable && sizeof(In) == 1;
    ForRows(kUsesPool ? job.workers : Workers{}, job.size.nHeight, [&](int first, int count, int) {
        for (int y = first; y < first + count; ++y) {
            if (!IsFrameRow(y, job.size.nHeight)) {
                // The row function is looked up by the job's layout, not by In, Out and Channels.
                // The two must agree, or the vector part and the rest of the row would be written
                // in different formats.
                const int done = Path == kPortable
                                     ? kFrame
                                     : VectorBilinearRow(Path, job.format.GetLayout())(job, y);
                InterpolatePixels<In, Out, Channels>(job, y, done);
            }
            // Must follow the interpolation, which may leave pixels in the right side of the
            // frame. Frame rows get nothing but this.
            FillBorderRow<In, Out, Channels>(job, y);
        }
    });
}

constexpr auto& CFA_DemosaicBilinear8uToRgb8Plain =
    DemosaicBilinear<uint8_t, uint8_t, 3, kPortable>;
constexpr auto& CFA_DemosaicBilinear16uToRgb8Plain =
    DemosaicBilinear<uint16_t, uint8_t, 3, kPortable>;
constexpr auto& CFA_DemosaicBilinear16uToRgb16Plain =
    DemosaicBilinear<uint16_t, uint16_t, 3, kPortable>;
constexpr auto& CFA_DemosaicBilinear8uToRgba8Plain =
    DemosaicBilinear<uint8_t, uint8_t, 4, kPortable>;
constexpr auto& CFA_DemosaicBilinear16uToRgba8Plain =
    DemosaicBilinear<uint16_t, uint8_t, 4, kPortable>;
constexpr auto& CFA_DemosaicBilinear16uToRgba16Plain =
    DemosaicBilinear<uint16_t, uint16_t, 4, kPortable>;

// Each blue-first kernel is built from a portable one, so there are no vector forms of them.
constexpr auto& CFA_DemosaicBilinear8uToBgr8Plain = BlueFirst<CFA_DemosaicBilinear8uToRgb8Plain>;
constexpr auto& CFA_DemosaicBilinear16uToBgr8Plain = BlueFirst<CFA_DemosaicBilinear16uToRgb8Plain>;
constexpr auto& CFA_DemosaicBilinear16uToBgr16Plain =
    BlueFirst<CFA_DemosaicBilinear16uToRgb16Plain>;
constexpr auto& CFA_DemosaicBilinear8uToBgra8Plain = BlueFirst<CFA_DemosaicBilinear8uToRgba8Plain>;
constexpr auto& CFA_DemosaicBilinear16uToBgra8Plain =
    BlueFirst<CFA_DemosaicBilinear16uToRgba8Plain>;
constexpr auto& CFA_DemosaicBilinear16uToBgra16Plain =
    BlueFirst<CFA_DemosaicBilinear16uToRgba16Plain>;

// Mt marks the kernels for which kUsesPool is true, so the ones with 16-bit input go without it.
constexpr auto& CFA_DemosaicBilinear8uToRgb8SseMt = DemosaicBilinear<uint8_t, uint8_t, 3, kSse>;
constexpr auto& CFA_DemosaicBilinear16uToRgb8Sse = DemosaicBilinear<uint16_t, uint8_t, 3, kSse>;
constexpr auto& CFA_DemosaicBilinear16uToRgb16Sse = DemosaicBilinear<uint16_t, uint16_t, 3, kSse>;
constexpr auto& CFA_DemosaicBilinear8uToRgba8SseMt = DemosaicBilinear<uint8_t, uint8_t, 4, kSse>;
constexpr auto& CFA_DemosaicBilinear16uToRgba8Sse = DemosaicBilinear<uint16_t, uint8_t, 4, kSse>;
constexpr auto& CFA_DemosaicBilinear16uToRgba16Sse = DemosaicBilinear<uint16_t, uint16_t, 4, kSse>;

constexpr auto& CFA_DemosaicBilinear8uToRgb8Avx2Mt = DemosaicBilinear<uint8_t, uint8_t, 3, kAvx2>;
constexpr auto& CFA_DemosaicBilinear16uToRgb8Avx2 = DemosaicBilinear<uint16_t, uint8_t, 3, kAvx2>;
constexpr auto& CFA_DemosaicBilinear16uToRgb16Avx2 = DemosaicBilinear<uint16_t, uint16_t, 3, kAvx2>;
constexpr auto& CFA_DemosaicBilinear8uToRgba8Avx2Mt = DemosaicBilinear<uint8_t, uint8_t, 4, kAvx2>;
constexpr auto& CFA_DemosaicBilinear16uToRgba8Avx2 = DemosaicBilinear<uint16_t, uint8_t, 4, kAvx2>;
constexpr auto& CFA_DemosaicBilinear16uToRgba16Avx2 =
    DemosaicBilinear<uint16_t, uint16_t, 4, kAvx2>;

}  // namespace

// One line for each layout: portable, SSE, AVX2, then the blue-first kernel. The lines are in the
// same order as kRows in bilinear_simd.cpp, and the two should change together.
const MethodKernels kBilinearKernels = {{
    {CFA_DemosaicBilinear8uToRgb8Plain, CFA_DemosaicBilinear8uToRgb8SseMt,
     CFA_DemosaicBilinear8uToRgb8Avx2Mt, CFA_DemosaicBilinear8uToBgr8Plain},
    {CFA_DemosaicBilinear16uToRgb8Plain, CFA_DemosaicBilinear16uToRgb8Sse,
     CFA_DemosaicBilinear16uToRgb8Avx2, CFA_DemosaicBilinear16uToBgr8Plain},
    {CFA_DemosaicBilinear16uToRgb16Plain, CFA_DemosaicBilinear16uToRgb16Sse,
     CFA_DemosaicBilinear16uToRgb16Avx2, CFA_DemosaicBilinear16uToBgr16Plain},
    {CFA_DemosaicBilinear8uToRgba8Plain, CFA_DemosaicBilinear8uToRgba8SseMt,
     CFA_DemosaicBilinear8uToRgba8Avx2Mt, CFA_DemosaicBilinear8uToBgra8Plain},
    {CFA_DemosaicBilinear16uToRgba8Plain, CFA_DemosaicBilinear16uToRgba8Sse,
     CFA_DemosaicBilinear16uToRgba8Avx2, CFA_DemosaicBilinear16uToBgra8Plain},
    {CFA_DemosaicBilinear16uToRgba16Plain, CFA_DemosaicBilinear16uToRgba16Sse,
     CFA_DemosaicBilinear16uToRgba16Avx2, CFA_DemosaicBilinear16uToBgra16Plain},
}};

}  // namespace pixtune::cfa
