/*
 * Checks how CPUID feature words become an SSE and an AVX level, and how the level of the running
 * machine is reported. The decoder is fed made-up words, so its cases do not depend on the
 * hardware. The queries are compared with the compiler's own probe, after which a cap shows that
 * the chosen path follows the lowered level.
 */
#include "runtime/cpu_level.h"

#include <gtest/gtest.h>

#include "support/cpu.h"
#include "support/status.h"

namespace pixtune {
namespace {

TEST(CpuLevel, FollowsTheFeatureBits) {
    constexpr uint32_t kEdx = 1U << 25 | 1U << 26;
    constexpr uint32_t kCore2 = 1U << 0 | 1U << 9;
    constexpr uint32_t kPenryn = kCore2 | 1U << 19;
    constexpr uint32_t kNehalem = kPenryn | 1U << 20;
    constexpr uint32_t kOsxsave = 1U << 27;
    constexpr uint32_t kSandyBridge = kNehalem | kOsxsave | 1U << 28;
    constexpr uint32_t kAvx2Bit = 1U << 5;
    // The words are ECX and EDX of CPUID leaf 1, EBX of leaf 7, and XCR0. In XCR0 bit 1 stands for
    // the SSE state and bit 2 for the AVX state, so 7 has both, 3 lacks AVX and 5 lacks SSE.
    const std::pair<CpuFeatureWords, KRAISP_SIMD_LEVEL> cases[] = {
        {{kNehalem, 0, 0, 0}, {kNoSse, kNoAvx}},
        {{kNehalem, 1U << 25, 0, 0}, {kSse1, kNoAvx}},
        {{0, kEdx, 0, 0}, {kSse2, kNoAvx}},
        {{1U << 0 | 1U << 19, kEdx, 0, 0}, {kSse3, kNoAvx}},
        {{kCore2 | 1U << 20, kEdx, 0, 0}, {kSsse3, kNoAvx}},  // the first gap decides
        {{kPenryn, kEdx, 0, 0}, {kSse41, kNoAvx}},
        {{kSandyBridge, kEdx, 0, 7}, {kSse42, kAvx1}},
        {{kSandyBridge, kEdx, kAvx2Bit, 7}, {kSse42, kAvx2}},
        {{kSandyBridge, kEdx, kAvx2Bit, 3}, {kSse42, kNoAvx}},  // the system drops the AVX state
        {{kSandyBridge, kEdx, kAvx2Bit, 5}, {kSse42, kNoAvx}},  // or the SSE state
        {{kSandyBridge ^ kOsxsave, kEdx, kAvx2Bit, 7}, {kSse42, kNoAvx}},
    };
    for (const auto& [words, level] : cases) EXPECT_EQ(DecodeSimdLevel(words), level);
}

TEST(CpuLevel, AgreesWithTheCompilersProbeUntilCapped) {
    int32_t sse = -1;
    int32_t avx = -1;
    ASSERT_EQ(ALG_QuerySseLevel(&sse), kOk);
    ASSERT_EQ(ALG_QueryAvxLevel(&avx), kOk);
    // Comparing two truth values lets the test pass on machines with and without the feature.
    EXPECT_EQ(sse == kSse42, __builtin_cpu_supports("sse4.2") != 0);
    EXPECT_EQ(avx == kAvx2, __builtin_cpu_supports("avx2") != 0);
    EXPECT_EQ(ALG_QuerySseLevel(nullptr), kErrNullPointer);
    EXPECT_EQ(ALG_QueryAvxLevel(nullptr), kErrNullPointer);

    // The cap comes last because the queries above must see the real machine.
    const test::ScopedSimdCap cap({kSse41, kAvx1});
    EXPECT_EQ(CurrentCpuPath(), CpuPath::kPortable);
}

}  // namespace
}  // namespace pixtune
