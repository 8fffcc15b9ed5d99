/*
 * Pins the scratch sizes for a 100 x 60 image to exact byte counts; on the mono and RGB path the
 * noise maps add to the size only at SSE4.2.
 */
#include "bf/scratch.h"

#include <gtest/gtest.h>

#include "support/cpu.h"

namespace pixtune::denoise {
namespace {

TEST(BfScratch, HasTheSizesThatCallersAllocate) {
    constexpr KRAISP_SIZE kImage{100, 60};
    EXPECT_EQ(DENOISE_BfMonoHiBitMemSize(kImage), 13'312U + 512);
    EXPECT_EQ(DENOISE_BfBayer8MemSize(kImage, 4), 2 * 7424U + 512 + 12'032 + 1024);
    EXPECT_EQ(DENOISE_BfBayerHiBitMemSize(kImage, 4), 2 * 14'720U + 512 + 12'032 + 1920);

    test::ForEachSimdLevel([&](KRAISP_SIMD_LEVEL level) {
        const uint64_t noiseMaps = level.sse == kSse42 ? 12'032 + 6656 + 1024 : 0;
        EXPECT_EQ(DENOISE_BfMonoRgbMemSize(kImage, 4),
                  19'968 + 3 * 26'624 + 3 * 24'064 + 1024 + noiseMaps);
    });
    // The size for the largest image must come out above the limit, not wrap round to a small
    // number.
    EXPECT_GT(DENOISE_BfMonoRgbMemSize({INT32_MAX, INT32_MAX}, 1), kMaxMemSize);
}

}  // namespace
}  // namespace pixtune::denoise
