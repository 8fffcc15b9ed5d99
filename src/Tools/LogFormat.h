// printf-style formatting whose arguments carry their type, so that a format can be data.
#pragma once

#include <concepts>
#include <cstdint>
#include <span>
#include <variant>

#include "runtime/status.h"

namespace pixtune {

class LogArg {
public:
    using Value = std::variant<int64_t, double, const char*, const void*>;

    LogArg(std::integral auto number) : value_(static_cast<int64_t>(number)) {}
    LogArg(Status status) : LogArg(static_cast<uint32_t>(status)) {}
    LogArg(double number) : value_(number) {}
    LogArg(const char* text) : value_(text == nullptr ? "" : text) {}
    LogArg(const void* pointer) : value_(pointer) {}

    [[nodiscard]] const Value& Get() const { return value_; }

private:
    Value value_;
};

// Writes as much as fits, without a NUL, and returns the length. It knows %d, %x, %f, %s, %ws and
// %p with an optional width; each takes the next argument, and spare arguments are ignored.
size_t FormatLogText(std::span<char> out, const char* format, std::span<const LogArg> args);

}  // namespace pixtune
