// Times a library call for the "cost" of its log line.
#pragma once

#include "Platform/Platform.h"

namespace pixtune {

class Stopwatch {
public:
    [[nodiscard]] double ElapsedMs() const { return platform::GetTimeMs() - startMs_; }

private:
    double startMs_ = platform::GetTimeMs();
};

}  // namespace pixtune
