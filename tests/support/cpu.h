// Running a test as an older processor would.
#pragma once

#include <gtest/gtest.h>

#include <type_traits>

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

// The levels at which some kernel changes: SSE4.1 brings packed colour tables and the vector blur,
// SSE4.2 the vector paths of most kernels, AVX2 their wide form.
inline constexpr KRAISP_SIMD_LEVEL kKernelLevels[] = {
    {kSse2, kNoAvx}, {kSse41, kNoAvx}, {kSse42, kNoAvx}, {kSse42, kAvx2}};

// Calls body(level), or body(), at each of those levels that this machine has, with the level
// capped to it.
template <class Body>
void ForEachSimdLevel(Body body) {
    for (const KRAISP_SIMD_LEVEL level : kKernelLevels) {
        const ScopedSimdCap cap(level);
        int32_t sse = kNoSse;
        int32_t avx = kNoAvx;
        ALG_GetSseLevel(&sse);
        ALG_GetAvxLevel(&avx);
        if (sse != level.sse || avx != level.avx) continue;
        SCOPED_TRACE(testing::Message()
                     << "SSE level " << level.sse << ", AVX level " << level.avx);
        if constexpr (std::is_invocable_v<Body&, KRAISP_SIMD_LEVEL>) {
            body(level);
        } else {
            body();
        }
    }
}

}  // namespace pixtune::test
