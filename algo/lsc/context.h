// The instance of the lens-shading library.
#pragma once

#include <cstdint>

#include "orn_lsc.h"
#include "section_grid.h"

namespace pixtune {

struct LscState {
    KRAISP_SIZE size;
    KRAISP_DATA_TYPE dataType;
    lsc::Mode createdMode;

    int32_t method;
    int32_t targetGray;
    int32_t padCoef;
    int32_t reserved;
    int32_t mode;
    int32_t gainIntegerBits;

    // Only in an instance created to calibrate.
    lsc::SectionGrid grid;
    uint16_t* sectionEntries;  // the tables of the four phases, one after another

    // The buffers of the latest process call.
    uint16_t* gainMap;
    const void* src;
    void* dst;

    // No key of this library is gated.
    static constexpr bool Enables(uint32_t /*gate*/) { return true; }

    [[nodiscard]] int Depth() const { return DescribeDataType(dataType).depth; }
    [[nodiscard]] int GainFractionBits() const { return lsc::kGainBits - gainIntegerBits; }
};

namespace lsc {

void SetDefaults(LscState& state);

}  // namespace lsc
}  // namespace pixtune
