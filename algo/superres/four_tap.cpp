// The floating-point resampler. Sums are truncated, so their rounding shows in the result: the
// filter is not run as two passes, and every CPU path adds in the same order.
#include "four_tap.h"

#include "four_tap_row.h"
#include "runtime/memory_plan.h"

namespace pixtune::superres {
namespace {

// The 16 weighted source samples of one output sample, row by row.
using Products = std::array<TapWeights, kTaps>;

// The source view already starts at the first tap's row, so `down` alone picks the row.
template <class T, int Channels>
Products WeighTaps(const FourTapRow<T, Channels>& row, int x, int channel) {
    Products products;
    for (int down = 0; down < kTaps; ++down) {
        const T* const samples = row.src.Pixel(row.firstTaps[x], down) + channel;
        for (int across = 0; across < kTaps; ++across) {
            // The two weights are multiplied first and the sample last, as in the vector form.
            // Another grouping could round differently and make the CPU paths disagree.
            const float weight = row.rowWeights[down] * row.columnWeights[x][across];
            products[down][across] = weight * samples[across * Channels];
        }
    }
    return products;
}

// Adds down each column, then joins neighbouring columns in pairs, the order in which the vector
// form adds.
float SumByColumns(const Products& products) {
    TapWeights sums = products[0];
    for (int down = 1; down < kTaps; ++down) {
        for (int across = 0; across < kTaps; ++across) sums[across] += products[down][across];
    }
    // The brackets matter: for sums of 16777216, 0, 1 and 1 the pairs give 16777218, while adding
    // from left to right loses both ones and gives 16777216.
    return (sums[0] + sums[1]) + (sums[2] + sums[3]);
}

float SumInReadingOrder(const Products& products) {
    float sum = 0;
    for (const TapWeights& row : products) {
        for (const float product : row) sum += product;
    }
    return sum;
}

// Handles outputs from `first` up to but not including `end`, so an empty range does nothing.
template <auto Sum, class T, int Channels>
void ResampleColumns(const FourTapRow<T, Channels>& row, int first, int end) {
    for (int x = first; x < end; ++x) {
        T* const pixel = row.dst + ptrdiff_t{x} * Channels;
        for (int channel = 0; channel < Channels; ++channel) {
            pixel[channel] = ClampSample<T>(Sum(WeighTaps(row, x, channel)), kMaxSample<T>);
        }
    }
}

template <class T, int Channels>
void ResampleRow(CpuPath path, const FourTapRow<T, Channels>& row, int width) {
    // The last pixel of a packed row has an order of its own.
    const int regular = Channels == 1 ? width : width - 1;
    // The vector form may stop early and returns how far it got; the portable loop carries on from
    // there. For a packed row of 100 pixels, 99 are regular: if the vectors do 96, the loop does
    // 96 to 98 and pixel 99 is summed in reading order.
    const int done = path == CpuPath::kPortable ? 0 : Resample4TapVectors(path, row, regular);
    ResampleColumns<SumByColumns>(row, done, regular);
    ResampleColumns<SumInReadingOrder>(row, regular, width);
}

}  // namespace

template <class T, int Channels>
void Resample4Tap(const SuperRes4TapState& state, const ResampleJob& job) {
    static_assert(sizeof(int) <= kScratchPerColumn);
    // Filled before any rows go to the pool; from then on the workers only read it, so they can
    // share it.
    int* const firstTaps = MemoryPlan(job.scratch).Take<int>(job.dst.nWidth);
    for (int x = 0; x < job.dst.nWidth; ++x) {
        firstTaps[x] = Locate4Tap(x, job.scale, job.region.nWidth).firstTap;
    }

    const CpuPath path = CurrentCpuPath();
    // With 4 workers and 1080 rows the grain is 1080 / 4 / 4 = 67 rows.
    const int grain = Grain4Tap(job.workers, job.dst.nHeight);
    job.ForPlanes<T, Channels>([&](Plane<const T, Channels> src, Plane<T, Channels> dst) {
        ForRows(job.workers, dst.height, grain, [&](int first, int count, int) {
            // Each pass writes only its own output rows, so the chunks may run in any order. The
            // weights are looked up by output index, so the state must have been built for the
            // region and scale of this job.
            for (int y = first; y < first + count; ++y) {
                const FourTapRow<T, Channels> row{
                    .src = src.Rows(Locate4Tap(y, job.scale, src.height).firstTap, kTaps),
                    .rowWeights = state.rowWeights[y],
                    .columnWeights = state.columnWeights,
                    .firstTaps = firstTaps,
                    .dst = dst.Row(y)};
                ResampleRow(path, row, dst.width);
            }
        });
    });
}

template void Resample4Tap<uint8_t, 1>(const SuperRes4TapState&, const ResampleJob&);
template void Resample4Tap<uint16_t, 1>(const SuperRes4TapState&, const ResampleJob&);
template void Resample4Tap<uint8_t, 3>(const SuperRes4TapState&, const ResampleJob&);

}  // namespace pixtune::superres
