// How the front end logs: a Message says what and when, and a Log says who is speaking.
//
//     log_.Write(Error("[LSC]malloc failed, NeedSize[%d]"), size);
#pragma once

#include <array>
#include <cstdint>

#include "Tools/Logger.h"

namespace pixtune {

// The default message is silent.
struct Message {
    const char* format = nullptr;
    int32_t level = kLogInfo;
    int32_t fromLogLevel = 0;  // written when the log level is at least this
    int32_t line = 0;
};

// Written at every log level.
constexpr Message Error(const char* format, int32_t line = __builtin_LINE()) {
    return {format, kLogError, 0, line};
}

// Written at every log level.
constexpr Message Info(const char* format, int32_t line = __builtin_LINE()) {
    return {format, kLogInfo, 0, line};
}

// Written from log level 2: that a call succeeded, and what it cost.
constexpr Message Success(const char* format, int32_t line = __builtin_LINE()) {
    return {format, kLogInfo, 2, line};
}

// Written from log level 3: single values.
constexpr Message Dump(const char* format, int32_t line = __builtin_LINE()) {
    return {format, kLogInfo, 3, line};
}

struct Log {
    const char* source;
    const char* device = "";

    void WriteList(const Message& message, std::span<const LogArg> args) const {
        if (message.format == nullptr || GetLogLevel() < message.fromLogLevel) return;
        WriteLog(message.level, source, message.line, device, "\r\n", message.format, args);
    }

    template <class... Args>
    void Write(const Message& message, const Args&... args) const {
        WriteList(message, std::array<LogArg, sizeof...(Args)>{LogArg(args)...});
    }

    // Writes the message and returns `status`.
    template <class... Args>
    Status Fail(Status status, const Message& message, const Args&... args) const {
        Write(message, args...);
        return status;
    }

    // Returns `status`. A failure first writes the message, with the status as its last argument.
    template <class... Args>
    Status Check(Status status, const Message& message, const Args&... args) const {
        return status == kOk ? kOk : Fail(status, message, args..., status);
    }
};

}  // namespace pixtune
