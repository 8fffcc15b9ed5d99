/*
 * Tests the BF filter for colour images, first on one float channel and then as a whole.
 * FilterChannel averages rays of neighbours whose spread stays below a level looked up by
 * brightness, and the vector versions must match it exactly. The later tests send RGB images
 * through a Denoiser, which filters in a luminance and chrominance space with a curve and keys per
 * channel. They check each channel's settings, and that neither the memory layout nor a row's
 * position changes the result.
 */
#include <gtest/gtest.h>

#include "bf/channel_filter.h"
#include "denoise/fixture.h"
#include "support/cpu.h"

namespace pixtune::denoise {
namespace {

using test::Denoiser;
using test::FlatCurve;
using test::Image;
using test::ProfileFile;
using test::SameSamples;
using Rgb = Image<uint8_t, 3>;

TEST(BfChannel, FloorsTheWeightedMeanAndBlendsWithoutRounding) {
    // Every ray holds 11, -50, -50: mean -29.67, spread 81.33. The box mean is -47.56.
    const auto padded = Image<float>::Flat(12, 5, -50);
    padded.At(2, 2) = 11;
    const Image<float> result(8, 1);
    const auto filtered = [&](float level, float strength) {
        ChannelFilter filter{.curveOffset = 127.5F, .strength = strength};
        // The box mean plus the offset is -47.56 + 127.5 = 79.94, which has to round to entry 80;
        // the other entries are 0.
        filter.levels[80] = level;
        FilterChannel(padded.View().Inset(2), result.View(), filter);
        return result.At(0, 0);
    };
    // A level of 81 is below the spread of 81.33, so no ray has a weight and the sample stays. At
    // 82 the mean of -29.67 is floored to -30.
    EXPECT_EQ(filtered(81, 128), 11);
    EXPECT_EQ(filtered(82, 128), -30);
    // A quarter of the way from 11 to -30 is 11 - 10.25 = 0.75, and this blend keeps its fraction.
    EXPECT_EQ(filtered(82, 32), 0.75F);

    // With 10.74995 the spread is 4 / 3 x 60.74995, just below 81: the weights add up to about
    // 5e-4, which is still a weight. The mean is -29.75.
    padded.At(2, 2) = 10.74995F;
    EXPECT_EQ(filtered(81, 128), -30);
}

TEST(BfChannel, GivesTheSameFloatsOnEveryPath) {
    ChannelFilter filter{.curveOffset = 127.5F, .strength = 101};
    for (int i = 0; i < 256; ++i) filter.levels[i] = static_cast<float>(i * 7 % 40);

    // Widths just below, at and above multiples of 8 and 16 exercise the vector blocks and the
    // columns left over.
    for (const int width : {8, 9, 15, 16, 17, 515}) {
        // With the offset of 127.5, the outer means lie around the two ends of the 256 levels, so
        // indices outside the table have to be clamped alike on each path.
        for (const int mean : {-130, 0, 127}) {
            const auto padded = Image<float>::Random(width + 4, 20, 3 * mean - 40, 3 * mean + 40);
            // Dividing by roughly three gives samples that are not whole numbers, which would
            // expose a different order of float operations.
            for (float& value : padded.Samples()) value *= 0.3333F;
            const Image<float> expected(width, 16);
            FilterChannel(padded.View().Inset(2), expected.View(), filter);

            test::ForEachCpuPath([&](CpuPath path) {
                // The portable filter already produced the expected values.
                if (path == CpuPath::kPortable) return;
                const Image<float> result(width, 16);
                VectorFilterChannel(path)(padded.View().Inset(2), result.View(), filter);
                EXPECT_TRUE(SameSamples(result, expected));
            });
        }
    }
}

TEST(BfRgb, SteersEachChannelByItsOwnCurveAndKeys) {
    // In the opponent space the odd pixel is (109.99, 30, 0) and the others are (99.99, 0, 0). The
    // rays' means floor to 103 and 10, with spreads 13.3 and 40, at brightnesses 100 and 129.
    const auto image = Rgb::Flat(9, 9, 100);
    image.At(4, 4, 0) = 140;
    image.At(4, 4, 1) = 110;
    image.At(4, 4, 2) = 80;
    ProfileFile profile(kRgb8, FlatCurve(0));
    // 14 just exceeds the luminance spread of 13.3, and 41 just exceeds the chrominance spread of
    // 40. A small cut in either one therefore switches off that channel's filter alone.
    profile.Noise(0, 0)[100] = 14 * 16;
    profile.Noise(0, 1)[129] = 41 * 16;

    // Filtered, the channels are 103 and 10, giving (103 + 10, 103, 103 - 10). Factor 127 / 128
    // cuts level 14 to 13, so luminance stays at 109.99; 120 / 128 cuts 41 to 38, so chrominance
    // stays at 30. Strength 64 goes halfway, to 106.5 or to 20. The cases that leave the colour
    // space unset show that the opponent space is the default.
    const struct {
        uint32_t key;
        int value;
        std::array<int, 3> expected;
    } cases[] = {
        {kKeyRGBColorSpace, kColorSpaceOpponent, {113, 103, 93}},
        {kKeyRGBNoiseCorrectLumBF, 127, {119, 109, 99}},
        {kKeyRGBNoiseCorrectChromBF, 120, {133, 103, 73}},
        {kKeyRGBStrengthLumBF, 64, {116, 106, 96}},
        {kKeyRGBStrengthChromBF, 64, {123, 103, 83}},
    };
    for (const auto& c : cases) {
        Denoiser denoiser(image.Size(), kEnableMonoRgbDenoise);
        denoiser.Set(c.key, c.value);
        const Rgb result = denoiser.Denoise(image, profile);
        EXPECT_EQ((std::array<int, 3>{result.At(4, 4, 0), result.At(4, 4, 1), result.At(4, 4, 2)}),
                  c.expected);
    }
}

TEST(BfRgb, DependsNeitherOnTheLayoutNorOnWhereAStripEnds) {
    constexpr int kWidth = 13;
    constexpr int kHeight = 77;
    constexpr int kShift = 11;
    const auto image = Rgb::Random(kWidth, kHeight, 100, 140);
    // The same picture without its first 11 rows, so that a given row falls at another place
    // within the strips.
    const auto lower = Rgb::Generate(
        kWidth, kHeight - kShift, [&](int x, int y, int c) { return image.At(x, y + kShift, c); });

    for (const ColorSpace space : {kColorSpaceYcbcr, kColorSpaceOpponent}) {
        Denoiser denoiser(image.Size(), kEnableMonoRgbDenoise);
        denoiser.Set(kKeyRGBColorSpace, space);
        const Rgb packed = denoiser.Denoise(image, ProfileFile(kRgb8, FlatCurve(640)));
        const Rgb shifted = denoiser.Denoise(lower, ProfileFile(kRgb8, FlatCurve(640)));
        // The upper two rows of the shifted image mirror at its new edge, where the full image has
        // real neighbours, so a border of two is left out.
        EXPECT_TRUE(SameSamples(shifted.View().Inset(2),
                                packed.View().Rows(kShift, kHeight - kShift).Inset(2)));

        const Image<uint8_t> planes = StackPlanes(image);
        ProfileFile profile(kRgb8Planar, FlatCurve(640));
        // The planar image is filtered in place, and must still equal the packed result plane by
        // plane.
        EXPECT_EQ(denoiser.TryDenoise(DescribePlanar(planes), DescribePlanar(planes), profile),
                  kOk);
        EXPECT_TRUE(SameSamples(planes, StackPlanes(packed)));
    }
}

}  // namespace
}  // namespace pixtune::denoise
