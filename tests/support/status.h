// Makes GoogleTest print statuses in hexadecimal.
#pragma once

#include <ostream>

#include "runtime/status.h"

namespace pixtune {

inline void PrintTo(Status status, std::ostream* out) {
    *out << "0x" << std::hex << static_cast<uint32_t>(status) << std::dec;
}

}  // namespace pixtune
