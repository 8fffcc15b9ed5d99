// One process call of each type, on buffers of exactly the sizes that its record declares.
#pragma once

#include "choices.h"

namespace pixtune::fuzz {

// The frames that a host means to send.
struct Stream {
    uint32_t width;
    uint32_t height;
    uint32_t pixelType;
};

void Process(Choices& choose, void* handle, uint32_t prcType, const Stream& stream);

// Valid contents for the file that `key` names, as far as the stream's format has any.
host::Bytes ValidFile(Choices& choose, std::string_view key, const Stream& stream);

}  // namespace pixtune::fuzz
