// The numbers of a parameter tree, read the same way in every locale. Reading stops at the first
// character that does not belong, and a text that starts with one gives 0.
#pragma once

#include <cstdint>
#include <optional>

namespace pixtune {

// Hexadecimal after "0x" or "0X", else decimal. Values beyond 32 bits saturate.
int32_t ParseSigned(const char* text);
uint32_t ParseUnsigned(const char* text);

float ParseFloat(const char* text);

// A hexadecimal number, "0", "1", or "True" or "False" in any case; nothing else.
std::optional<int32_t> ParseBoolean(const char* text);

}  // namespace pixtune
