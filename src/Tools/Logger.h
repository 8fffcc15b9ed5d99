// The process's one logger. Callers format a line and queue it; a writer thread does the file work.
// Logging never fails or blocks on the disk: a line that cannot be queued is dropped.
#pragma once

#include <cstdint>
#include <span>

#include "Tools/ApiStatus.h"
#include "Tools/LogFormat.h"

namespace pixtune {

// The level of a line.
inline constexpr int32_t kLogError = 1;
inline constexpr int32_t kLogWarning = 2;
inline constexpr int32_t kLogInfo = 3;

// Takes a reference on the logger, starting it when there is none. A failure takes none.
Status InitLog();

// Drops a reference. The last one writes out the queue and stops the logger.
void DeinitLog();

// How talkative "LogServer.ini" asks us to be: 0 to 3, and 0 while no logger runs.
int32_t GetLogLevel();

// Queues one line. A message too long for it is cut; the solution always ends the line.
void WriteLog(int32_t level, const char* source, int32_t line, const char* device,
              const char* solution, const char* format, std::span<const LogArg> args);

}  // namespace pixtune
