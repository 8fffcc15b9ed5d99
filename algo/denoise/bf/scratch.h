// The scratch of the BF kernels.
#pragma once

#include <cstdint>

#include "color_space.h"
#include "runtime/memory_plan.h"

namespace pixtune::denoise {

template <class T>
Plane<T> TakePadded(MemoryPlan& plan, KRAISP_SIZE image, int border) {
    return plan.TakePlane<T>(int64_t{image.nWidth} + 2 * border,
                             int64_t{image.nHeight} + 2 * border);
}

struct BfRgbScratch {
    uint8_t* padded;              // three samples for each pixel of the image and its border
    ColorPlanes<float> channels;  // of the padded size
    ColorPlanes<float> filtered;  // of the image's size
};

BfRgbScratch DENOISE_BfMonoRgbLayout(MemoryPlan& plan, KRAISP_SIZE image);

// Callers rely on these sizes. They leave room for whole planes of box means and noise levels,
// which the ray filter does without.
uint64_t DENOISE_BfMonoRgbMemSize(KRAISP_SIZE image, int threads);
uint64_t DENOISE_BfMonoHiBitMemSize(KRAISP_SIZE image);
uint64_t DENOISE_BfBayer8MemSize(KRAISP_SIZE image, int threads);
uint64_t DENOISE_BfBayerHiBitMemSize(KRAISP_SIZE image, int threads);

}  // namespace pixtune::denoise
