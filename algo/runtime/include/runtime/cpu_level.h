// Which vector instructions the kernels may use. The processor is asked once.
#pragma once

#include <cstdint>

#include "runtime/status.h"

namespace pixtune {

// On both scales a level implies all lower ones.
enum SseLevel : int32_t { kNoSse, kSse1, kSse2, kSse3, kSsse3, kSse41, kSse42 };
enum AvxLevel : int32_t { kNoAvx, kAvx1, kAvx2 };

struct alignas(8) KRAISP_SIMD_LEVEL {
    SseLevel sse;
    AvxLevel avx;

    bool operator==(const KRAISP_SIMD_LEVEL&) const = default;
};

void ALG_GetSseLevel(int32_t* level);
void ALG_GetAvxLevel(int32_t* level);
Status ALG_QuerySseLevel(int32_t* level);
Status ALG_QueryAvxLevel(int32_t* level);

// The three forms in which a kernel is compiled.
enum class CpuPath { kPortable, kSse, kAvx2 };

// kAvx2 at AVX level 2, else kSse at SSE4.2, else kPortable.
CpuPath CurrentCpuPath();

// From now on no level above `cap` is reported. For tests: hosts cannot reach it.
void CapSimdLevel(KRAISP_SIMD_LEVEL cap);
inline constexpr KRAISP_SIMD_LEVEL kNoSimdCap{kSse42, kAvx2};

// What the processor and the operating system say about themselves.
struct CpuFeatureWords {
    uint32_t leaf1Ecx;
    uint32_t leaf1Edx;
    uint32_t leaf7Ebx;
    uint64_t xcr0;  // the register state that the operating system saves
};

KRAISP_SIMD_LEVEL DecodeSimdLevel(const CpuFeatureWords& words);

}  // namespace pixtune
