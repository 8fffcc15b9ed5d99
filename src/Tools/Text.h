// Paths and their encoding.
#pragma once

#include <string_view>

#include "Platform/Platform.h"

namespace pixtune {

// Both count on every platform.
inline constexpr const char* kPathSeparators = "\\/";

inline bool IsNullOrEmpty(const char* text) {
    return text == nullptr || *text == '\0';
}

// What follows the last separator.
const char* FileNameOf(const char* path);

// Whether the text is well-formed UTF-8 and not just ASCII.
bool IsUtf8(std::string_view text);

// A host's path, taken as UTF-8 when it looks like it.
inline platform::FilePath HostPath(const char* path) {
    return {path, IsUtf8(path)};
}

}  // namespace pixtune
