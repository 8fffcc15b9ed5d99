/*
 * Checks the 5 by 5 box mean against a plain sum over mirrored windows. BoxMeanOf runs the 8-bit
 * or 16-bit form, chosen by the sample type, with scratch of exactly the size the library asks
 * for. ExpectWindowMeans compares the result with the scaled sum on each SIMD level, with and
 * without a thread pool. Separate tests fix the scratch sizes and the exact division used in
 * narrow planes.
 */
#include "noise_filter/box_mean.h"

#include <gtest/gtest.h>

#include "support/cpu.h"
#include "support/image.h"
#include "support/pool.h"

namespace pixtune::noise_filter {
namespace {

using test::Image;

// The 8-bit form takes no depth, so the argument matters only for 16-bit samples.
template <class T>
Image<T> BoxMeanOf(const Image<T>& src, int depth, const Workers& workers = {}) {
    Image<T> dst(src.Width(), src.Height());
    if constexpr (sizeof(T) == 1) {
        const test::GuardedBuffer scratch(DENOISE_BoxMean8MemSize(src.Width(), workers.Count()));
        DENOISE_BoxMean8(workers, src.View(), dst.View(), {scratch.data(), scratch.size()});
    } else {
        const test::GuardedBuffer scratch(DENOISE_BoxMean16MemSize(src.Width(), workers.Count()));
        DENOISE_BoxMean16(workers, src.View(), dst.View(), depth, {scratch.data(), scratch.size()});
    }
    return dst;
}

template <class T>
int WindowSumAt(const Image<T>& image, int x, int y) {
    // The edge sample is repeated: -1 maps to 0, -2 to 1, and size to size - 1. One fold is enough
    // only for sizes of at least 2.
    const auto mirror = [](int i, int size) {
        return std::min(std::max(i, -1 - i), 2 * size - 1 - i);
    };
    int sum = 0;
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            sum += image.At(mirror(x + dx, image.Width()), mirror(y + dy, image.Height()));
        }
    }
    return sum;
}

template <class T>
void ExpectWindowMeans(int depth, int low, int high, const Workers& workers) {
    // The widths start at 9 because planes up to 8 wide are divided exactly.
    for (const int width : {9, 15, 16, 17, 33, 70}) {
        const auto src = Image<T>::Random(width, 17, low, high);
        const auto expected = Image<T>::Generate(width, 17, [&](int x, int y) {
            // 41 / 1024 is slightly more than 1 / 25, and the further shift brings deeper samples
            // down to eight bits. The cap is needed even within the depth: twenty-five samples of
            // 4095 give 102375 * 41 >> 14 = 256.
            return std::min(WindowSumAt(src, x, y) * 41 >> (depth + 2), 255);
        });
        test::ForEachSimdLevel(
            [&] { EXPECT_TRUE(SameSamples(BoxMeanOf(src, depth, workers), expected)); });
    }
}

// The sizes fit width + 10 sums for each worker, two bytes each for 8-bit samples and four for
// 16-bit ones, with the total rounded up to 128. Eight workers at width 100 take 8 * 220 = 1760,
// hence 1792. Zero workers count as one.
TEST(BoxMean, ScratchIsARowOfSumsForEachWorker) {
    EXPECT_EQ(DENOISE_BoxMean8SingleMemSize(100), 256U);
    EXPECT_EQ(DENOISE_BoxMean8MemSize(118, 0), 256U);
    EXPECT_EQ(DENOISE_BoxMean8MemSize(119, 1), 384U);
    EXPECT_EQ(DENOISE_BoxMean8MemSize(100, 8), 1792U);
    EXPECT_EQ(DENOISE_BoxMean16MemSize(100, 1), 512U);
}

TEST(BoxMean, AveragesMirroredWindowsOnEveryPathAndThreadCount) {
    const test::Pool pool(3);
    for (const Workers& workers : {Workers(), pool.GetWorkers()}) {
        ExpectWindowMeans<uint8_t>(8, 0, 255, workers);
        ExpectWindowMeans<uint8_t>(8, 254, 255, workers);
        ExpectWindowMeans<uint16_t>(12, 0, 4095, workers);
        ExpectWindowMeans<uint16_t>(10, 0, 65535, workers);
        ExpectWindowMeans<uint16_t>(16, 65000, 65535, workers);
    }
}

// The two divisions differ for some sums: 1024 / 25 is 40, but 1024 * 41 >> 10 is 41. The 300 rows
// give the random windows many chances to hit such a sum.
TEST(BoxMean, DividesExactlyInNarrowPlanesExceptInTheSingleForm) {
    for (const int width : {2, 5, 8}) {
        const auto src = Image<uint8_t>::Random(width, 300, 0, 255);
        const auto exact = [&](int x, int y) { return WindowSumAt(src, x, y) / 25; };
        EXPECT_TRUE(SameSamples(BoxMeanOf(src, 8), Image<uint8_t>::Generate(width, 300, exact)));

        const Image<uint8_t> single(width, 300);
        const test::GuardedBuffer scratch(DENOISE_BoxMean8SingleMemSize(width));
        DENOISE_BoxMean8Single(src.View(), single.View(), {scratch.data(), scratch.size()});
        const auto scaled = [&](int x, int y) { return WindowSumAt(src, x, y) * 41 >> 10; };
        EXPECT_TRUE(SameSamples(single, Image<uint8_t>::Generate(width, 300, scaled)));
    }
}

}  // namespace
}  // namespace pixtune::noise_filter
