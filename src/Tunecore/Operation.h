// One row of the operation table: everything that follows from an ISP type.
#pragma once

#include <cstdint>

namespace pixtune {

class CISP_Base;

struct Operation {
    uint32_t enISPType;
    const char* category;   // of its parameters in the tree
    const char* stageName;  // in a camera's pipeline; null when it cannot be a stage
    int32_t nModuEnable;    // the parts of the library that it uses
    CISP_Base* (*construct)(const Operation&);  // null when there is no memory
};

}  // namespace pixtune
