// What both fuzzers share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "host/handle.h"

namespace pixtune::fuzz {

// Moves into a temporary home, and keeps the logger running: stopping it takes milliseconds.
void EnterHome();

// Whether this input may do what takes seconds here, such as building a table of all colours.
// Few inputs may, and it is not inherited by their mutations.
bool MayBeSlow(std::span<const uint8_t> input);

// Runs an image operation twice, over different destination contents, and aborts unless both runs
// give the same status and, on success, the same output.
void ProcessImage(void* handle, ZT_ISP_IMAGE_PARAM param);

}  // namespace pixtune::fuzz
