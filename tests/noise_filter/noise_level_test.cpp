/*
 * Checks how a noise curve is turned into levels and how a map of means is turned into a map of
 * levels. A curve entry is divided by 16 and multiplied by a correction in units of 1 / 128, in
 * one of three forms that differ in rounding and saturation. The sigma map then looks each mean up
 * in the curve scaled by whole multiples.
 */
#include "noise_filter/noise_level.h"

#include <gtest/gtest.h>

#include "support/image.h"
#include "support/pool.h"

namespace pixtune::noise_filter {
namespace {

using test::Image;

// The entry is cut to a whole level before it is scaled: 175 / 16 is 10, and 10 * 127 / 128 is 9.
// The whole multiple cuts the factor as well, so 127 gives 0 and 320 gives 2 * 10 = 20.
TEST(NoiseLevels, ScaleTheCurveWithoutWrapping) {
    const struct {
        int32_t entry;
        int noiseCorrect;
        int64_t scaled, wholeMultiple, wholeMultiple16;
    } cases[] = {
        {175, 128, 10, 10, 10},
        {175, 127, 9, 0, 0},
        {175, 320, 25, 20, 20},
        {-16, 128, 0, 0, 0},
        {16'000, 12'800, 100'000, 100'000, 32'767},
        {INT32_MAX, 12'800, 13'421'772'700, 13'421'772'700, 32'767},
    };
    for (const auto& c : cases) {
        std::array<int32_t, kCurvePoints> curve{};
        // The other points stay zero, so Max() has only this entry to find.
        curve[7] = c.entry;
        EXPECT_EQ(NoiseLevels::Scaled(curve, c.noiseCorrect)[7], c.scaled);
        EXPECT_EQ(NoiseLevels::WholeMultiple(curve, c.noiseCorrect).Max(), c.wholeMultiple);
        EXPECT_EQ(NoiseLevels::WholeMultiple16(curve, c.noiseCorrect)[7], c.wholeMultiple16);
    }
}

TEST(SigmaMap, LooksUpEveryMeanOnAnyThreadCount) {
    std::array<int32_t, kCurvePoints> curve{};
    // The added 15 is lost when the entry is divided by 16, so point i has level i. Rounding to
    // nearest would give i + 1.
    for (int i = 0; i < kCurvePoints; ++i) curve[i] = 16 * i + 15;
    const auto ramp = [](int x, int y) { return 16 * y + x; };
    const auto expected =
        Image<int16_t>::Generate(16, 16, [&](int x, int y) { return 2 * ramp(x, y); });

    const Image<int16_t> levels8(16, 16);
    // 383 / 128 is cut to 2, so this call and the one with 256 expect the same levels.
    DENOISE_SigmaMap8({}, Image<uint8_t>::Generate(16, 16, ramp).View(), levels8.View(), curve,
                      383);
    EXPECT_TRUE(SameSamples(levels8, expected));

    const Image<int16_t> levels16(16, 16);
    // The temporary pool lives until the end of this full expression, which covers the whole call.
    DENOISE_SigmaMap16(test::Pool(3).GetWorkers(), Image<uint16_t>::Generate(16, 16, ramp).View(),
                       levels16.View(), curve, 256);
    EXPECT_TRUE(SameSamples(levels16, expected));
}

}  // namespace
}  // namespace pixtune::noise_filter
