/*
 * Checks the conversion from packed RGB to three float planes and back. Single pixels are compared
 * with numbers worked by hand; long rows are then compared with the same pixels converted one at a
 * time, which must give identical bytes.
 */
#include "color_space.h"

#include <gmock/gmock.h>

#include "denoise/fixture.h"

namespace pixtune::denoise {
namespace {

using testing::ElementsAre;
using testing::FloatNear;
using testing::Pointwise;
using Color = std::array<float, 3>;

// The three views point into the caller's color, so it has to outlive them, and what a conversion
// writes lands there.
ColorPlanes<float> OnePixel(Color& color) {
    return {{{&color[0], 1, 1, 1}, {&color[1], 1, 1, 1}, {&color[2], 1, 1, 1}}};
}

TEST(ColorSpace, ConvertsAPixelAsWorkedByHand) {
    const uint8_t rgb[] = {200, 100, 40};
    Color color;
    ConvertFromRgb(kColorSpaceYcbcr, Plane<const uint8_t, 3>{rgb, 3, 1, 1}, OnePixel(color));
    // Y is 0.299 x 200 + 0.587 x 100 + 0.114 x 40 = 123.06.
    EXPECT_THAT(color, Pointwise(FloatNear(1e-4F), Color{123.06F, -46.9F, 54.86F}));
    ConvertFromRgb(kColorSpaceOpponent, Plane<const uint8_t, 3>{rgb, 3, 1, 1}, OnePixel(color));
    // The second channel is (200 - 40) / 2 and the third (200 - 2 x 100 + 40) / 4.
    EXPECT_THAT(color, Pointwise(FloatNear(1e-4F), Color{113.322F, 80, 10}));
}

TEST(ColorSpace, TruncatesAndLimitsOnTheWayBack) {
    const auto toRgb = [](ColorSpace space, Color color) {
        std::array<uint8_t, 3> rgb{};
        ConvertToRgb(space, OnePixel(color), Plane<uint8_t, 3>{rgb.data(), 3, 1, 1});
        return rgb;
    };
    EXPECT_THAT(toRgb(kColorSpaceYcbcr, {100, 20, 40}), ElementsAre(156, 64, 135));
    // Green is 100 - 4 x 10 / 3 = 86.67, which rounding would make 87.
    EXPECT_THAT(toRgb(kColorSpaceOpponent, {100, 20, 10}), ElementsAre(126, 86, 86));
    // Red comes to 300 and blue to -100, so both ends of the range are limited.
    EXPECT_THAT(toRgb(kColorSpaceOpponent, {100, 200, 0}), ElementsAre(255, 100, 0));
}

TEST(ColorSpace, ConvertsLongPackedRowsLikeTheirSinglePixels) {
    constexpr int kWidth = 2100;
    const auto rgb = test::Image<uint8_t, 3>::Random(kWidth, 2, 0, 255);
    // Six rows hold the three channels, two rows each, one below the other.
    const test::Image<float> floats(kWidth, 6);
    const ColorPlanes<float> channels{floats.View().Rows(0, 2), floats.View().Rows(2, 2),
                                      floats.View().Rows(4, 2)};
    const test::Image<uint8_t, 3> result(kWidth, 2);
    ConvertFromRgb(kColorSpaceYcbcr, rgb.ConstView(), channels);
    ConvertToRgb(kColorSpaceYcbcr, channels, result.View());

    const test::Image<uint8_t, 3> expected(kWidth, 2);
    for (int i = 0; i < 2 * kWidth; ++i) {
        const KRAISP_ROI_RECT pixel{i % kWidth, i / kWidth, 1, 1};
        Color color;
        ConvertFromRgb(kColorSpaceYcbcr, rgb.ConstView().Crop(pixel), OnePixel(color));
        ConvertToRgb(kColorSpaceYcbcr, OnePixel(color), expected.View().Crop(pixel));
    }
    EXPECT_TRUE(SameSamples(result, expected));
}

}  // namespace
}  // namespace pixtune::denoise
