/*
 * Works out how much scratch the BF kernels ask for, and lays out the part used for RGB. The size
 * functions make their requests on a MemoryPlan that has no memory and return its total.
 * DENOISE_BfMonoRgbLayout serves both purposes: it is measured here and then run on real scratch
 * by the RGB kernels, so the size and the layout change together.
 */
#include "bf/scratch.h"

#include "bf/bf.h"
#include "noise_filter/box_mean.h"
#include "noise_filter/ray_filter.h"

namespace pixtune::denoise {
namespace {

using noise_filter::kBayerRayBorder;
using noise_filter::kRayBorder;

// For the samples, means, spreads and weights of one pixel's rays.
constexpr uint64_t kRayBufferBytes = 4 * kMemAlignment;

// A plane of noise levels, a padded plane of box means, and the box mean's own scratch.
template <class T>
void ReserveNoiseMaps(MemoryPlan& plan, KRAISP_SIZE image, int border, int threads) {
    const auto boxMeanMemSize = sizeof(T) == 1 ? noise_filter::DENOISE_BoxMean8MemSize
                                               : noise_filter::DENOISE_BoxMean16MemSize;
    // The noise levels need no border, unlike the box means, which are padded by the same border
    // as the image.
    plan.TakePlane<int16_t>(image.nWidth, image.nHeight);
    TakePadded<T>(plan, image, border);
    plan.TakeBlock(
        boxMeanMemSize(int64_t{image.nWidth} + 2 * noise_filter::kWindowRadius, threads));
}

template <class T>
uint64_t BayerMemSize(KRAISP_SIZE image, int threads) {
    MemoryPlan plan;
    TakePadded<T>(plan, image, kBayerRayBorder);
    plan.TakeBlock(kRayBufferBytes);
    ReserveNoiseMaps<T>(plan, image, kBayerRayBorder, threads);
    return plan.Size();
}

}  // namespace

// The order of the requests fixes where each buffer lies. On a plan without memory, the returned
// pointers must not be used.
BfRgbScratch DENOISE_BfMonoRgbLayout(MemoryPlan& plan, KRAISP_SIZE image) {
    BfRgbScratch scratch{.padded = plan.Take<uint8_t>(int64_t{image.nWidth} + 2 * kRayBorder,
                                                      int64_t{image.nHeight} + 2 * kRayBorder,
                                                      kColorChannels)};
    for (auto& plane : scratch.channels) plane = TakePadded<float>(plan, image, kRayBorder);
    for (auto& plane : scratch.filtered) plane = plan.TakePlane<float>(image.nWidth, image.nHeight);
    return scratch;
}

uint64_t DENOISE_BfMonoRgbMemSize(KRAISP_SIZE image, int threads) {
    MemoryPlan plan;
    DENOISE_BfMonoRgbLayout(plan, image);
    plan.TakeBlock(2 * kRayBufferBytes);  // integer and float
    // The size depends on the processor as well as the image, so it has to be queried on the
    // machine that runs the filter.
    if (HasSse42()) ReserveNoiseMaps<uint8_t>(plan, image, kRayBorder, threads);
    return plan.Size();
}

// Reserves no noise maps and therefore needs no thread count.
uint64_t DENOISE_BfMonoHiBitMemSize(KRAISP_SIZE image) {
    MemoryPlan plan;
    TakePadded<uint16_t>(plan, image, kRayBorder);
    plan.TakeBlock(kRayBufferBytes);
    return plan.Size();
}

uint64_t DENOISE_BfBayer8MemSize(KRAISP_SIZE image, int threads) {
    return BayerMemSize<uint8_t>(image, threads);
}

uint64_t DENOISE_BfBayerHiBitMemSize(KRAISP_SIZE image, int threads) {
    return BayerMemSize<uint16_t>(image, threads);
}

}  // namespace pixtune::denoise
