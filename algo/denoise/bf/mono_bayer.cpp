// BF on images of one plane. The kernels differ in their noise levels, in where they divide in
// single precision, and in whether they use the pool.
#include "bf/bf.h"
#include "bf/scratch.h"
#include "mirror.h"
#include "noise_filter/ray_filter.h"

namespace pixtune::denoise {
namespace {

using noise_filter::NoiseLevels;
using noise_filter::RayFilter;

// A copy of the source that may be read up to `border` pixels beyond its edges.
template <class T>
Plane<const T> MirroredSource(const DenoiseJob& job, int border) {
    // The copy lies in the job's scratch, so the returned plane is valid only until that memory is
    // used again.
    MemoryPlan plan(job.scratch);
    const Plane<T> padded = TakePadded<T>(plan, job.source.Size(), border);
    if constexpr (sizeof(T) == 1) {
        DENOISE_PadImage8(job.Source<T>(), padded);
    } else {
        DENOISE_PadImage16(job.Source<T>(), padded);
    }
    // The inset plane has the source's size, and its pixel (0, 0) is the image's first pixel. The
    // border stays readable at negative offsets and past the far edges.
    return padded.Inset(border);
}

// The whole image is padded before the rows are shared out. Strips may then read rows of their
// neighbours, since those come from the copy and not from the destination being written.
template <class T>
void FilterMono(const DenoiseJob& job, const Workers& workers, const RayFilter& filter) {
    const Plane<const T> src = MirroredSource<T>(job, noise_filter::kRayBorder);
    const Plane<T> dst = job.Destination<T>();
    ForRows(workers, src.height, [&](int first, int count, int /*worker*/) {
        noise_filter::FilterRays(src.Rows(first, count), dst.Rows(first, count), filter);
    });
}

template <class T>
void DENOISE_BfBayerFilter(const DenoiseJob& job, const Workers& workers, const RayFilter& filter) {
    const Plane<const T> src = MirroredSource<T>(job, noise_filter::kBayerRayBorder);
    const Plane<T> dst = job.Destination<T>();
    // The position of green changes from row to row, so the first green column is worked out from
    // the strip's first row in the image. Taking row 0 for all strips would swap the colours in a
    // strip that starts on an odd row.
    ForRows(workers, src.height, [&](int first, int count, int /*worker*/) {
        noise_filter::FilterBayerRays(src.Rows(first, count), dst.Rows(first, count),
                                      FirstGreenColumn(job.source.enDataType, first), filter);
    });
}

// Leaves floatColumns at its default, unlike WholeMultipleFilter, whose callers choose how many
// columns are divided in single precision.
RayFilter ScaledFilter(const DenoiseJob& job, int noiseCorrect, int strength) {
    return {.levels = NoiseLevels::Scaled(job.curves[0], noiseCorrect),
            .depth = job.depth,
            .strength = strength};
}

RayFilter WholeMultipleFilter(const DenoiseJob& job, int noiseCorrect, int strength,
                              int floatColumns) {
    return {.levels = NoiseLevels::WholeMultiple16(job.curves[0], noiseCorrect),
            .depth = job.depth,
            .strength = strength,
            .floatColumns = floatColumns};
}

// The float columns are the whole 16-byte blocks that leave at least four columns over.
template <class T>
void FilterMonoSse42(const DenoiseJob& job, const DenoiseBfParam& param) {
    constexpr int kBlock = 16 / sizeof(T);
    constexpr int kMinTail = 4;
    // With 8-bit samples a block is 16 columns: a width of 100 gives 96 float columns and leaves
    // 4, while 99 gives 80 and leaves 19. Widths below 4 give 0, because integer division
    // truncates towards zero.
    const int floatColumns = (job.source.nWidth - kMinTail) / kBlock * kBlock;
    FilterMono<T>(
        job, job.workers,
        WholeMultipleFilter(job, param.nNoiseCorrectLum, param.nStrengthLum, floatColumns));
}

// Passes the full width as floatColumns, so no tail is left out as it is in FilterMonoSse42.
template <class T>
void FilterBayerOnPool(const DenoiseJob& job, const DenoiseBfBayerParam& param) {
    DENOISE_BfBayerFilter<T>(
        job, job.workers,
        WholeMultipleFilter(job, param.nNoiseCorrect, param.nStrength, job.source.nWidth));
}

}  // namespace

// The default Workers keep this kernel off the job's pool.
void DENOISE_BfMono8(const DenoiseJob& job, const DenoiseBfParam& param) {
    FilterMono<uint8_t>(job, Workers(),
                        ScaledFilter(job, param.nNoiseCorrectLum, param.nStrengthLum));
}

void DENOISE_BfMonoHiBit(const DenoiseJob& job, const DenoiseBfParam& param) {
    FilterMono<uint16_t>(job, Workers(),
                         ScaledFilter(job, param.nNoiseCorrectLum, param.nStrengthLum));
}

void DENOISE_BfMono8Sse42(const DenoiseJob& job, const DenoiseBfParam& param) {
    FilterMonoSse42<uint8_t>(job, param);
}

// Differs from the 8-bit form in the sample type alone, which halves the block to 8 columns. The
// depth still comes from the job.
void DENOISE_BfMono12Sse42(const DenoiseJob& job, const DenoiseBfParam& param) {
    FilterMonoSse42<uint16_t>(job, param);
}

void DENOISE_BfBayer8(const DenoiseJob& job, const DenoiseBfBayerParam& param) {
    FilterBayerOnPool<uint8_t>(job, param);
}

void DENOISE_BfBayerHiBit(const DenoiseJob& job, const DenoiseBfBayerParam& param) {
    // Depths below 16 take the pool and the whole-multiple levels. At 16 bits the filter runs
    // without the pool, on scaled levels and the default float columns, so the two paths need not
    // give equal results for equal pixels.
    if (job.depth < 16) return FilterBayerOnPool<uint16_t>(job, param);
    DENOISE_BfBayerFilter<uint16_t>(job, Workers(),
                                    ScaledFilter(job, param.nNoiseCorrect, param.nStrength));
}

}  // namespace pixtune::denoise
