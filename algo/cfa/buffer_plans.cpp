#include "buffer_plans.h"

#include "noise_filter/box_mean.h"
#include "runtime/arithmetic.h"
#include "runtime/memory_plan.h"

namespace pixtune::cfa {
namespace {

constexpr int kMarginH = 4;
constexpr int kMarginNH = 8;
constexpr int kPairSamples = 2;  // red and blue

// For the edge-directed method: planes with kMarginH pixels to spare on every side.
struct CfaBufferPlanH {
    MemoryBlock pPlaneA;
    MemoryBlock pPlaneB;  // two samples for each pixel
    MemoryBlock pPlaneC;
    MemoryBlock pPlaneD;
    MemoryBlock pSmooth;  // two planes
};

// For the gradient method and DDS: planes with kMarginNH pixels to spare on every side.
struct CfaBufferPlanNH {
    MemoryBlock pPlane0;
    MemoryBlock pPlane1;
    MemoryBlock pPlane2;
    MemoryBlock pPlane3;  // two samples for each pixel
    MemoryBlock pLine0;   // a row of int32 for each thread
    MemoryBlock pLine1;
    MemoryBlock pScratch;  // of the smoothing or the denoise step
};

KRAISP_SIZE Padded(KRAISP_SIZE size, int margin) {
    return {size.nWidth + 2 * margin, size.nHeight + 2 * margin};
}

// Kernels may count the samples of a plane in an int.
Status CheckSampleCount(KRAISP_SIZE image, int margin, int samplesPerPixel) {
    const uint64_t width = int64_t{image.nWidth} + 2 * margin;
    const uint64_t height = int64_t{image.nHeight} + 2 * margin;
    return width * height * samplesPerPixel <= INT32_MAX ? kOk : kErrOverflow;
}

template <class T>
uint64_t PlaneBytes(int64_t width, int64_t height) {
    return RoundUp<uint64_t>(sizeof(T) * width * height, kMemAlignment);
}

uint64_t WordPlaneBytes(KRAISP_SIZE size, int samplesPerPixel = 1) {
    return PlaneBytes<uint16_t>(int64_t{size.nWidth} * samplesPerPixel, size.nHeight);
}

uint64_t CFA_GetSmoothBufferSize(KRAISP_SIZE size) {
    return WordPlaneBytes(size);
}

uint64_t CFA_GetSmoothHBuffersSize(KRAISP_SIZE size) {
    return 2 * CFA_GetSmoothBufferSize(size);
}

// A plane, and an area each for the samples, means, deviations and weights of one pixel's rays.
uint64_t CFA_GetDenoiseBufferSize(KRAISP_SIZE size) {
    constexpr uint64_t kRayAreas = 4;
    return WordPlaneBytes(size) + kRayAreas * kMemAlignment;
}

// The same, then a plane of noise levels, a plane of local means and the box mean's own scratch.
uint64_t CFA_GetDenoiseBuffers8uMtSize(int32_t threadNum, KRAISP_SIZE size) {
    const KRAISP_SIZE means = Padded(size, noise_filter::kWindowRadius);
    return CFA_GetDenoiseBufferSize(size) + WordPlaneBytes(size) +
           PlaneBytes<uint8_t>(means.nWidth, means.nHeight) +
           noise_filter::DENOISE_BoxMean8MemSize(size.nWidth, threadNum);
}

CfaBufferPlanH CFA_LayoutBuffersH(MemoryPlan& plan, KRAISP_SIZE image) {
    const KRAISP_SIZE padded = Padded(image, kMarginH);
    return {.pPlaneA = plan.TakeBlock(WordPlaneBytes(padded)),
            .pPlaneB = plan.TakeBlock(WordPlaneBytes(padded, kPairSamples)),
            .pPlaneC = plan.TakeBlock(WordPlaneBytes(padded)),
            .pPlaneD = plan.TakeBlock(WordPlaneBytes(padded)),
            .pSmooth = plan.TakeBlock(CFA_GetSmoothHBuffersSize(padded))};
}

CfaBufferPlanNH CFA_LayoutBuffersNHMt(MemoryPlan& plan, int32_t threadNum, KRAISP_SIZE image) {
    const KRAISP_SIZE padded = Padded(image, kMarginNH);
    const uint64_t lineBytes = PlaneBytes<int32_t>(padded.nWidth, threadNum);
    return {.pPlane0 = plan.TakeBlock(WordPlaneBytes(padded)),
            .pPlane1 = plan.TakeBlock(WordPlaneBytes(padded)),
            .pPlane2 = plan.TakeBlock(WordPlaneBytes(padded)),
            .pPlane3 = plan.TakeBlock(WordPlaneBytes(padded, kPairSamples)),
            .pLine0 = plan.TakeBlock(lineBytes),
            .pLine1 = plan.TakeBlock(lineBytes),
            .pScratch = plan.TakeBlock(CFA_GetDenoiseBuffers8uMtSize(threadNum, padded))};
}

}  // namespace

Status CFA_GetBufferSizeH(KRAISP_SIZE image, uint64_t& bytes) {
    PIXTUNE_TRY(CheckSampleCount(image, kMarginH, kPairSamples));
    bytes = MeasurePlan(CFA_LayoutBuffersH, image);
    return kOk;
}

Status CFA_GetBufferSizeNHMt(int32_t threadNum, KRAISP_SIZE image, uint64_t& bytes) {
    PIXTUNE_TRY(CheckSampleCount(image, kMarginNH, kPairSamples));
    bytes = MeasurePlan(CFA_LayoutBuffersNHMt, threadNum, image);
    return kOk;
}

Status CFA_GetPlaneSize16(KRAISP_SIZE image, uint64_t& bytes) {
    PIXTUNE_TRY(CheckSampleCount(image, 0, 1));
    bytes = WordPlaneBytes(image);
    return kOk;
}

}  // namespace pixtune::cfa
