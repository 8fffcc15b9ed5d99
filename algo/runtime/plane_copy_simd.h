// The vector forms of the packed-to-planar copies.
#pragma once

#include "runtime/cpu_level.h"
#include "runtime/plane_copy.h"

namespace pixtune {

// They need rows of at least one vector.
inline constexpr int kMinVectorCopyWidth = 32;

decltype(&ALG_SplitRGB8) VectorSplitRGB8(CpuPath path);
decltype(&ALG_MergeRGB8) VectorMergeRGB8(CpuPath path);

}  // namespace pixtune
