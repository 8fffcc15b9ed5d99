/*
 * Checks green smoothing on single rows, first against numbers worked by hand and then by
 * comparing each CPU path with the portable one over many widths and value ranges.
 */
#include "smoothing/green_smoothing.h"

#include <gmock/gmock.h>

#include "support/cpu.h"
#include "support/image.h"

namespace pixtune::cfa {
namespace {

using test::Image;
using ::testing::ElementsAre;

TEST(GreenSmoothing, TruncatesTheMeanAndMovesTheMosaicWithinItsRange) {
    const uint16_t above[] = {300, 1, 2, 1000};
    const uint16_t green[] = {303, 2, 2, 20};
    uint16_t mosaic[] = {1, 1000, 50, 100};
    uint16_t smoothed[4];
    SmoothGreen<uint16_t>(above, {green, mosaic}, {smoothed, mosaic}, 4, 1023);
    // The first sample has no left neighbour and counts its own column twice: (300 + 300 + 303 +
    // 303) / 4 gives 301. The mosaic then moves by the change in green, so 1 - 2 stops at 0 and
    // 1000 + 149 at 1023.
    EXPECT_THAT(smoothed, ElementsAre(301, 151, 1, 256));
    EXPECT_THAT(mosaic, ElementsAre(0, 1023, 49, 336));
}

template <class T>
void ExpectEveryFormAlike(int low, int max) {
    // Small widths leave no room for a full vector, and the others end in remainders of differing
    // length.
    for (int width = 1; width <= 70; ++width) {
        const auto rows = Image<T>::Random(width, 3, low, max, width);
        const auto smooth = [&](CpuPath path) {
            Image<T> out(width, 2);
            SmoothGreenFor<T>(path)(&rows.At(0, 0), {&rows.At(0, 2), &rows.At(0, 1)},
                                    {&out.At(0, 0), &out.At(0, 1)}, width, max);
            return out;
        };
        const auto portable = smooth(CpuPath::kPortable);
        test::ForEachCpuPath(
            [&](CpuPath path) { EXPECT_TRUE(SameSamples(smooth(path), portable)); });
    }
}

TEST(GreenSmoothing, EveryPathGivesThePortableSamples) {
    ExpectEveryFormAlike<uint8_t>(0, 255);
    ExpectEveryFormAlike<uint16_t>(0, 1023);
    ExpectEveryFormAlike<uint16_t>(0, 65535);
    // Four such samples add up to more than 16 bits hold, so a sum kept too narrow would show.
    ExpectEveryFormAlike<uint16_t>(65530, 65535);
}

}  // namespace
}  // namespace pixtune::cfa
