// Running a test as an older processor would.
#pragma once

#include <gtest/gtest.h>

#include "runtime/cpu_level.h"

namespace pixtune::test {

class ScopedSimdCap {
public:
    explicit ScopedSimdCap(KRAISP_SIMD_LEVEL cap) { CapSimdLevel(cap); }
    explicit ScopedSimdCap(CpuPath path)
        : ScopedSimdCap({path == CpuPath::kPortable ? kSse2 : kSse42,
                         path == CpuPath::kAvx2 ? kAvx2 : kNoAvx}) {}
    ScopedSimdCap(const ScopedSimdCap&) = delete;
    ScopedSimdCap& operator=(const ScopedSimdCap&) = delete;
    ~ScopedSimdCap() { CapSimdLevel(kNoSimdCap); }
};

// Calls body(path) on each path that this machine has, portable first, with the level capped to it.
template <class Body>
void ForEachCpuPath(Body body) {
    constexpr const char* kNames[] = {"portable path", "SSE path", "AVX2 path"};
    for (const CpuPath path : {CpuPath::kPortable, CpuPath::kSse, CpuPath::kAvx2}) {
        const ScopedSimdCap cap(path);
        if (CurrentCpuPath() != path) continue;
        SCOPED_TRACE(kNames[static_cast<int>(path)]);
        body(path);
    }
}

}  // namespace pixtune::test
