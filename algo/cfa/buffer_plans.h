// How large the work buffer is: the largest of three plans, each with room for whole planes of
// 16-bit samples. The kernels work in a few rows at its start and leave the rest untouched.
#pragma once

#include <cstdint>

#include "runtime/geometry.h"
#include "runtime/status.h"

namespace pixtune::cfa {

// The bytes for the edge-directed method, for the gradient method and DDS, and for the other two.
// kErrOverflow when a plane would hold 2^31 samples or more.
Status CFA_GetBufferSizeH(KRAISP_SIZE image, uint64_t& bytes);
Status CFA_GetBufferSizeNHMt(int32_t threadNum, KRAISP_SIZE image, uint64_t& bytes);
Status CFA_GetPlaneSize16(KRAISP_SIZE image, uint64_t& bytes);

}  // namespace pixtune::cfa
