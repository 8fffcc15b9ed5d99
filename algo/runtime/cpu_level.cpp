/*
 * Turns the processor's feature words into an SSE and an AVX level, from which the kernel path is
 * chosen. The words are read and decoded on the first query and the result is kept. Later queries
 * only take the lower of that result and a shared cap, so a new cap works without detecting again.
 */
#include "runtime/cpu_level.h"

#include <cpuid.h>

#include <algorithm>
#include <atomic>

namespace pixtune {
namespace {

constexpr uint64_t kSseAndAvxState = 0b110;  // in XCR0

std::atomic<KRAISP_SIMD_LEVEL> levelCap{kNoSimdCap};

CpuFeatureWords ReadFeatureWords() {
    // A leaf that the processor lacks leaves its words at zero, so its features count as absent.
    CpuFeatureWords words{};
    uint32_t unused = 0;
    __get_cpuid(1, &unused, &unused, &words.leaf1Ecx, &words.leaf1Edx);
    __get_cpuid_count(7, 0, &unused, &words.leaf7Ebx, &unused, &unused);
    if ((words.leaf1Ecx & bit_OSXSAVE) != 0) {  // without it XGETBV is an illegal instruction
        uint32_t low = 0;
        uint32_t high = 0;
        __asm__ volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
        words.xcr0 = uint64_t{high} << 32 | low;
    }
    return words;
}

// Stops at the first missing feature, so a processor reporting SSE4.2 but not SSSE3 gets kSse3.
SseLevel DecodeSseLevel(const CpuFeatureWords& words) {
    if ((words.leaf1Edx & bit_SSE) == 0) return kNoSse;
    if ((words.leaf1Edx & bit_SSE2) == 0) return kSse1;
    if ((words.leaf1Ecx & bit_SSE3) == 0) return kSse2;
    if ((words.leaf1Ecx & bit_SSSE3) == 0) return kSse3;
    if ((words.leaf1Ecx & bit_SSE4_1) == 0) return kSsse3;
    return (words.leaf1Ecx & bit_SSE4_2) == 0 ? kSse41 : kSse42;
}

AvxLevel DecodeAvxLevel(const CpuFeatureWords& words) {
    // The processor having AVX is not enough: the system must save both register states. An XCR0
    // of 0b011 masks to 0b010, which gives kNoAvx.
    const bool stateSaved =
        (words.leaf1Ecx & bit_OSXSAVE) != 0 && (words.xcr0 & kSseAndAvxState) == kSseAndAvxState;
    if (!stateSaved || (words.leaf1Ecx & bit_AVX) == 0) return kNoAvx;
    return (words.leaf7Ebx & bit_AVX2) == 0 ? kAvx1 : kAvx2;
}

KRAISP_SIMD_LEVEL CurrentLevel() {
    // CPUID costs microseconds in a virtual machine.
    static const KRAISP_SIMD_LEVEL found = DecodeSimdLevel(ReadFeatureWords());
    const KRAISP_SIMD_LEVEL cap = levelCap.load(std::memory_order_relaxed);
    // Each scale is capped on its own: a cap of {kSse42, kNoAvx} on an AVX2 processor leads to the
    // kSse path.
    return {std::min(found.sse, cap.sse), std::min(found.avx, cap.avx)};
}

}  // namespace

KRAISP_SIMD_LEVEL DecodeSimdLevel(const CpuFeatureWords& words) {
    return {DecodeSseLevel(words), DecodeAvxLevel(words)};
}

void CapSimdLevel(KRAISP_SIMD_LEVEL cap) {
    levelCap.store(cap, std::memory_order_relaxed);
}

void ALG_GetSseLevel(int32_t* level) {
    *level = CurrentLevel().sse;
}

void ALG_GetAvxLevel(int32_t* level) {
    *level = CurrentLevel().avx;
}

Status ALG_QuerySseLevel(int32_t* level) {
    if (level == nullptr) return kErrNullPointer;
    ALG_GetSseLevel(level);
    return kOk;
}

Status ALG_QueryAvxLevel(int32_t* level) {
    if (level == nullptr) return kErrNullPointer;
    ALG_GetAvxLevel(level);
    return kOk;
}

CpuPath CurrentCpuPath() {
    int32_t level = 0;
    ALG_GetAvxLevel(&level);
    if (level == kAvx2) return CpuPath::kAvx2;
    ALG_GetSseLevel(&level);
    return level == kSse42 ? CpuPath::kSse : CpuPath::kPortable;
}

}  // namespace pixtune
