// The pair of log files: the current one, and the one before it.
#pragma once

#include <string>
#include <string_view>

#include "Platform/Platform.h"
#include "Tools/ApiStatus.h"

namespace pixtune {

inline constexpr const char* kLogFolderName = "ZtISPLog";

class LogFile {
public:
    // Opens the current file for appending, under `root` or else under the fallback root.
    Status Open(const std::string& root);

    // Writes and flushes a line, and starts a new file at 5 MiB. Once that has failed, lines are
    // dropped. It allocates nothing, so it cannot throw on the writer's thread.
    void Write(std::string_view line);

private:
    Status OpenUnder(const std::string& root);
    Status OpenLogFile(const char* mode);
    Status RotateLogFile();

    std::string currentPath_;
    std::string previousPath_;
    platform::File file_;
};

}  // namespace pixtune
