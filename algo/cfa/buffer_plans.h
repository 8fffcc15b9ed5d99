// How large the work buffer is: the largest of three plans, each with room for whole planes of
// 16-bit samples. The kernels work in a few rows at its start and leave the rest untouched.
#pragma once

#include <cstdint>

#include "runtime/memory_plan.h"

namespace pixtune::cfa {

// For the edge-directed method: planes with 4 pixels to spare on every side.
struct CfaBufferPlanH {
    MemoryBlock pPlaneA;
    MemoryBlock pPlaneB;  // two samples for each pixel
    MemoryBlock pPlaneC;
    MemoryBlock pPlaneD;
    MemoryBlock pSmooth;  // two planes
};

// For the gradient method and DDS: planes with 8 pixels to spare on every side.
struct CfaBufferPlanNH {
    MemoryBlock pPlane0;
    MemoryBlock pPlane1;
    MemoryBlock pPlane2;
    MemoryBlock pPlane3;  // two samples for each pixel
    MemoryBlock pLine0;   // a row of int32 for each thread
    MemoryBlock pLine1;
    MemoryBlock pScratch;  // of the smoothing or the denoise step
};

CfaBufferPlanH CFA_LayoutBuffersH(MemoryPlan& plan, KRAISP_SIZE image);
CfaBufferPlanNH CFA_LayoutBuffersNHMt(MemoryPlan& plan, int32_t threadNum, KRAISP_SIZE image);

// The bytes of each plan. kErrOverflow when one of its planes would hold 2^31 samples or more.
Status CFA_GetBufferSizeH(KRAISP_SIZE image, uint64_t& bytes);
Status CFA_GetBufferSizeNHMt(int32_t threadNum, KRAISP_SIZE image, uint64_t& bytes);
Status CFA_GetPlaneSize16(KRAISP_SIZE image, uint64_t& bytes);

}  // namespace pixtune::cfa
