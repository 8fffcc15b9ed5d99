// The denoise methods: which keys each reads, and which kernel it runs on each data type.
#pragma once

#include <cstdint>

#include "context.h"
#include "formats.h"
#include "job.h"

namespace pixtune::denoise {

struct MethodRow {
    Family family;
    Method method;
    ParamSet (*paramSet)(const Settings&);  // what a run leaves in the profile's entry
    void (*run)(const DenoiseJob&, const Settings&);
};

// Null when `method` does not serve the family.
const MethodRow* FindMethod(Family family, int32_t method);

}  // namespace pixtune::denoise
