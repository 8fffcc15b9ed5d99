// The instance of the rescaling library.
#pragma once

#include "fixed_point.h"
#include "four_tap.h"
#include "kraisp_superres.h"

namespace pixtune {
namespace superres {

// Each resampler keeps its state and tables in an area of its own.
struct TableAreas {
    MemoryBlock fourTap;
    MemoryBlock fixed;
    MemoryBlock q11;
};

void SUPERRES_SetDefaults(SuperResContext& context);

}  // namespace superres

struct SuperResContext : InstanceBase, superres::Filter {
    // Each is null until its init has succeeded.
    const superres::SuperRes4TapState* fourTapState = nullptr;
    const superres::SuperResFixedState* fixedState = nullptr;
    const superres::SuperResQ11State* q11State = nullptr;

    superres::TableAreas areas;
    MemoryBlock scratch;

    [[nodiscard]] superres::Filter GetFilter() const { return {InterMethod, Scale}; }
};

}  // namespace pixtune
