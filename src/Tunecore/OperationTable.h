// The operations that a handle or a pipeline stage can be made for.
#pragma once

#include <cstdint>
#include <memory>

#include "Tunecore/ISP_Base.h"

namespace pixtune {

// Constructs the module of an ISP type. It still needs its Init.
Status CreateISPModule(uint32_t enISPType, std::unique_ptr<CISP_Base>& module);

// The ISP type of a stage name, which must match exactly.
Status GetISPTypeByName(const char* stageName, uint32_t* enISPType);

}  // namespace pixtune
