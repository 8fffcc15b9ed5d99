// The box mean of a whole plane.
#include "noise_filter/box_mean.h"

#include <algorithm>

#include "box_mean_rows.h"
#include "runtime/memory_plan.h"

namespace pixtune::noise_filter {
namespace {

// Computes a 5 x 5 mean at each pixel from one row of column sums per worker, kept in the caller's
// scratch block. For each output row, five mirrored source rows are summed down their columns, the
// row of sums is mirrored at both ends, and each run of five sums becomes a mean. One planning
// function both measures the scratch and lays it out, so the size queries and the run agree.
constexpr int kMaxNarrowWidth = 8;

// Entries before a worker's first column sum. The last two of them take the left mirror.
constexpr int kLeadingSums = 8;

// A row of column sums for each worker.
template <class T>
Plane<WindowSum<T>> PlanColumnSums(MemoryPlan& plan, int64_t width, int threads) {
    return plan.TakePlane<WindowSum<T>>(kLeadingSums + width + kWindowRadius, std::max(threads, 1));
}

// Reflects only once, so `size` must be at least 2. With 10 rows, -2 gives 1 and 11 gives 8.
constexpr int MirrorRepeatingEdge(int index, int size) {
    if (index < 0) return -1 - index;
    return index < size ? index : 2 * size - 1 - index;
}

template <class T>
WindowRows<T> MirroredRowsAround(Plane<const T> plane, int y) {
    WindowRows<T> rows;
    for (int i = 0; i < kWindowSide; ++i) {
        rows[i] = plane.Row(MirrorRepeatingEdge(y - kWindowRadius + i, plane.height));
    }
    return rows;
}

// Can come out one lower than the multiplication by 41 / 1024: a sum of 1024 gives 40 here and 41
// there.
void AverageWindowsExactly(const uint16_t* columnSums, int count, int /*depth*/, uint8_t* means) {
    for (int x = 0; x < count; ++x) means[x] = SumWindow(columnSums + x) / kWindowArea;
}

// `dst` must not share memory with `src`, since later rows still read the source rows above them.
template <class T>
void BoxMean(const Workers& workers, BoxMeanKernels<T> kernels, Plane<const T> src, Plane<T> dst,
             int depth, MemoryBlock scratch) {
    MemoryPlan plan(scratch);
    const auto workerSums = PlanColumnSums<T>(plan, src.width, workers.Count());
    const bool worthSplitting = src.height >= workers.Count() * kWindowSide;

    ForRows(worthSplitting ? workers : Workers(), src.height,
            [&](int first, int count, int worker) {
                WindowSum<T>* sums = workerSums.Pixel(kLeadingSums, worker);
                for (int y = first; y < first + count; ++y) {
                    kernels.sumColumns(MirroredRowsAround(src, y), src.width, sums);
                    // Mirrored columns have mirrored sums, so copying two sums per side replaces
                    // any mirroring of pixels. At width 2 the right side takes sums 1 and 0.
                    for (int i = 0; i < kWindowRadius; ++i) {
                        sums[-1 - i] = sums[i];
                        sums[src.width + i] = sums[src.width - 1 - i];
                    }
                    kernels.averageWindows(sums - kWindowRadius, src.width, depth, dst.Row(y));
                }
            });
}

void DENOISE_BoxMean8Narrow(Plane<const uint8_t> src, Plane<uint8_t> dst, MemoryBlock scratch) {
    BoxMean(Workers(), {.averageWindows = AverageWindowsExactly}, src, dst, kMeanDepth, scratch);
}

}  // namespace

uint64_t DENOISE_BoxMean8MemSize(int64_t width, int threads) {
    return MeasurePlan(PlanColumnSums<uint8_t>, width, threads);
}

uint64_t DENOISE_BoxMean8SingleMemSize(int64_t width) {
    return DENOISE_BoxMean8MemSize(width, 1);
}

uint64_t DENOISE_BoxMean16MemSize(int64_t width, int threads) {
    return MeasurePlan(PlanColumnSums<uint16_t>, width, threads);
}

void DENOISE_BoxMean8(const Workers& workers, Plane<const uint8_t> src, Plane<uint8_t> dst,
                      MemoryBlock scratch) {
    if (src.width <= kMaxNarrowWidth) return DENOISE_BoxMean8Narrow(src, dst, scratch);
    BoxMean(workers, ChooseBoxMeanKernels<uint8_t>(), src, dst, kMeanDepth, scratch);
}

// Has no exact path for narrow planes, so up to 8 columns it can differ by one from
// DENOISE_BoxMean8.
void DENOISE_BoxMean8Single(Plane<const uint8_t> src, Plane<uint8_t> dst, MemoryBlock scratch) {
    BoxMean(Workers(), ChooseBoxMeanKernels<uint8_t>(), src, dst, kMeanDepth, scratch);
}

void DENOISE_BoxMean16(const Workers& workers, Plane<const uint16_t> src, Plane<uint16_t> dst,
                       int depth, MemoryBlock scratch) {
    BoxMean(workers, ChooseBoxMeanKernels<uint16_t>(), src, dst, depth, scratch);
}

}  // namespace pixtune::noise_filter
