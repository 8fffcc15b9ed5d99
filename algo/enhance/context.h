// An instance of the enhancement library.
#pragma once

#include "runtime/instance.h"
#include "runtime/memory_table.h"
#include "settings.h"

namespace pixtune::enhance {

inline constexpr int kMinImageSide = 8;

struct EnhanceContext : InstanceBase, EnhanceSettings {
    MemoryBlock work;  // each process call lays its own buffers over it
};
static_assert(sizeof(EnhanceContext) <= kMemAlignment);

void ENHANCE_SetDefaults(EnhanceContext& context);

}  // namespace pixtune::enhance
