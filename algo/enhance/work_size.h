// The size of an instance's work block.
#pragma once

#include <cstdint>

#include "kraisp_enhance.h"

namespace pixtune::enhance {

// In bytes; above kMaxMemSize when the arithmetic overflows.
uint64_t ENHANCE_PlanWorkMem(const KRAISP_ENHANCE_CREATE_PARAM& param);

}  // namespace pixtune::enhance
