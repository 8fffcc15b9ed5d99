// An instance of the enhancement library.
#pragma once

#include "runtime/instance.h"
#include "runtime/memory_table.h"
#include "settings.h"

namespace pixtune {

struct EnhanceContext : InstanceBase, enhance::EnhanceSettings {
    MemoryBlock work;  // each process call lays its own buffers over it
};
static_assert(sizeof(EnhanceContext) <= kMemAlignment);

namespace enhance {

inline constexpr int kMinImageSide = 8;

void ENHANCE_SetDefaults(EnhanceContext& context);

}  // namespace enhance
}  // namespace pixtune
