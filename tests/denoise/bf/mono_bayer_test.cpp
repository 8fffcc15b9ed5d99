/*
 * Runs the BF denoiser on single-channel and Bayer images and compares its output with values
 * worked out by hand, with other runs or with the untouched input. Most tests go through Bf, which
 * builds a denoiser and a profile from a noise curve and a Tuning. A curve entry is 16 times a
 * level, picked by local brightness and scaled by noiseCorrect / 128; the level decides how much a
 * ray of neighbours counts. Several tests repeat this per data type and SIMD level, because the
 * kernels differ in how they round.
 */
#include <gtest/gtest.h>

#include "denoise/fixture.h"
#include "support/cpu.h"

namespace pixtune::denoise {
namespace {

using test::Denoiser;
using test::FlatCurve;
using test::Image;
using test::ProfileFile;
using test::SameSamples;

// Both values are in units of 1/128: the defaults use the curve as it is and apply the whole
// correction.
struct Tuning {
    int noiseCorrect = 128;
    int strength = 128;
};

bool IsBayer(KRAISP_DATA_TYPE type) {
    return DescribeDataType(type).layout == SampleLayout::kBayer;
}

// Bayer and mono data read different keys, and the mono ones are the luminance keys of the RGB
// filter.
void Tune(Denoiser& denoiser, KRAISP_DATA_TYPE type, Tuning tuning) {
    denoiser.Set(IsBayer(type) ? kKeyBayerNoiseCorrect : kKeyRGBNoiseCorrectLumBF,
                 tuning.noiseCorrect);
    denoiser.Set(IsBayer(type) ? kKeyBayerDenoiseStrength : kKeyRGBStrengthLumBF, tuning.strength);
}

template <class T>
Image<T> Bf(const Image<T>& image, KRAISP_DATA_TYPE type, const test::Curve& curve,
            Tuning tuning = {}) {
    // The denoiser is made for exactly this image size, with just the operation for its layout
    // enabled.
    Denoiser denoiser(image.Size(), IsBayer(type) ? kEnableBayerDenoise : kEnableMonoRgbDenoise);
    Tune(denoiser, type, tuning);
    return denoiser.Denoise(image, ProfileFile(type, curve));
}

// Calls body(sample, type, depth) for every depth of Mono and Bayer.
template <class Body>
void ForEachFormat(Body body) {
    for (const auto type :
         {kMono8, kMono10, kMono12, kMono16, kBayerRg8, kBayerGr10, kBayerBg12, kBayerGb16}) {
        SCOPED_TRACE(testing::Message() << "data type " << type);
        const int depth = DescribeDataType(type).depth;
        // The sample's value is unused. It is passed so that a generic lambda can deduce uint8_t
        // or uint16_t as its T.
        depth == 8 ? body(uint8_t{}, type, depth) : body(uint16_t{}, type, depth);
    }
}

TEST(Bf, ReducesGaussianNoiseByTheExpectedShare) {
    const auto noisy = Image<uint8_t>::Noisy(256, 256, 128, 8, 255);
    const auto remaining = [&](KRAISP_DATA_TYPE type) {
        // The noise has deviation 8 and 512 / 128 scales the level by 4, so the filter works with
        // a level of 32, four deviations. The result is the share of the noise that survives.
        return InnerDeviation(Bf(noisy, type, FlatCurve(8 * 16), {512})) / InnerDeviation(noisy);
    };
    EXPECT_NEAR(remaining(kMono8), 0.49, 0.02);
    EXPECT_NEAR(remaining(kBayerRg8), 0.38, 0.02);
}

TEST(Bf, TakesTheLevelAtTheLocalBrightnessAndBlendsByStrength) {
    ForEachFormat([]<class T>(T, KRAISP_DATA_TYPE type, int depth) {
        // Around a pixel 60 above the rest, line rays have mean +19 and Bayer rays +15.
        const int grey = 100 << (depth - 8);
        const auto image = Image<T>::Flat(40, 12, grey);
        image.At(5, 5) = grey + 60;
        // The mean of a 5 x 5 box in 8-bit terms, with 41 / 1024 standing for 1 / 25. At depth 8
        // this is 2560 x 41 >> 10 = 102.
        const int brightness = (25 * grey + 60) * 41 >> (depth + 2);
        test::Curve curve{};
        // This is the sole entry above 0, so the pixel is filtered only if the lookup lands
        // exactly here.
        curve[brightness] = 100 * 16;

        EXPECT_EQ(Bf(image, type, curve).At(5, 5), grey + (IsBayer(type) ? 15 : 19));
        // Strength 32 applies a quarter of the change and drops the fraction. Mono goes from 60
        // towards 19: 41 / 4 is cut to 10, leaving 50. Bayer goes towards 15: 45 / 4 is cut to 11,
        // leaving 49.
        EXPECT_EQ(Bf(image, type, curve, {.strength = 32}).At(5, 5),
                  grey + (IsBayer(type) ? 49 : 50));
        curve = FlatCurve(100 * 16);
        // The reverse case: with a level of 0 the pixel must stay as it is, even though the
        // neighbouring entries are large.
        curve[brightness] = 0;
        EXPECT_EQ(Bf(image, type, curve).At(5, 5), grey + 60);
    });
}

// Mono8 and Mono12 have pooled kernels at SSE level 6 alone, not with SSE4.1.
TEST(Bf, DropsTheFractionOfTheCorrectionInThePooledKernels) {
    test::ForEachSimdLevel([](KRAISP_SIMD_LEVEL level) {
        ForEachFormat([&]<class T>(T, KRAISP_DATA_TYPE type, int depth) {
            const bool pooled =
                IsBayer(type) ? depth < 16 : level.sse == kSse42 && (depth == 8 || depth == 12);
            const auto image = Image<T>::Random(40, 12, 100, 120);
            // 192 / 128 is 1.5. The pooled kernels cut it to 1 and keep level 16, the others reach
            // 16 x 1.5 = 24.
            EXPECT_TRUE(SameSamples(Bf(image, type, FlatCurve(16 * 16), {192}),
                                    Bf(image, type, FlatCurve((pooled ? 16 : 24) * 16))));
        });
    });
}

TEST(Bf, KeepsFlatAreasAtTheLargestSettings) {
    test::ForEachSimdLevel([] {
        ForEachFormat([]<class T>(T, KRAISP_DATA_TYPE type, int depth) {
            const int bright = 128 << (depth - 8);  // a power of two, which floats divide exactly
            // The mono filter lowers a flat area by one level, so its input starts one higher to
            // end on the same power of two.
            const auto image = Image<T>::Flat(40, 8, IsBayer(type) ? bright : bright + 1);
            for (const int32_t entry : {1600, 16'000, INT32_MAX}) {
                // 12800 / 128 multiplies the level by 100. With INT32_MAX the product is far
                // beyond 32 bits, and it still has to act as a large positive level.
                EXPECT_TRUE(SameSamples(Bf(image, type, FlatCurve(entry), {12'800}),
                                        Image<T>::Flat(40, 8, bright)));
            }
            // A negative level must turn the filter off. For mono this is visible, as the value
            // stays at bright + 1.
            EXPECT_TRUE(SameSamples(Bf(image, type, FlatCurve(-1600), {12'800}), image));
        });
    });
}

TEST(Bf, DividesInSinglePrecisionInTheBlocksOfThePooledKernels) {
    // Eight weights of 4197 on means of 4001 sum to 134337576, which as a float is 8 less.
    const auto mosaic = Image<uint16_t>::Flat(27, 8, 4001);
    // One higher than the mosaic, because the mono means come out one lower.
    const auto mono = Image<uint16_t>::Flat(27, 8, 4002);
    test::ForEachSimdLevel([&](KRAISP_SIMD_LEVEL level) {
        EXPECT_TRUE(SameSamples(Bf(mosaic, kBayerRg12, FlatCurve(4197 * 16)),
                                Image<uint16_t>::Flat(27, 8, 4000)));
        EXPECT_TRUE(SameSamples(Bf(mosaic, kBayerRg16, FlatCurve(4197 * 16)), mosaic));

        // The vector blocks cover 16 of the 27 columns. The remaining 11 use exact division, as
        // does the whole row at the other levels.
        const int floatColumns = level.sse == kSse42 ? 16 : 0;
        const auto expected = [&](int x, int) { return x < floatColumns ? 4000 : 4001; };
        EXPECT_TRUE(SameSamples(Bf(mono, kMono12, FlatCurve(4200 * 16)),
                                Image<uint16_t>::Generate(27, 8, expected)));
    });
}

TEST(Bf, MirrorsTheImageWithoutRepeatingItsEdge) {
    ForEachFormat([]<class T>(T, KRAISP_DATA_TYPE type, int) {
        const auto image = Image<T>::Random(9, 8, 100, 140);
        // Continues the image by reflection about its edge samples, with the original at (8, 6).
        // Column 7 repeats image column 1 and column 17 repeats column 7. Reflection keeps odd and
        // even apart, and the offsets are even, so the Bayer pattern stays in phase.
        const auto unfolded = Image<T>::Generate(25, 21, [&](int x, int y) {
            return image.At(8 - std::abs(8 - std::abs(x - 8)), 7 - std::abs(7 - std::abs(y - 6)));
        });
        const auto whole = Bf(unfolded, type, FlatCurve(640));
        // Inside the unfolded image the filter finds real samples where the small one has to
        // mirror, so the two results must agree up to the border.
        EXPECT_TRUE(
            SameSamples(Bf(image, type, FlatCurve(640)).View(), whole.View().Crop({8, 6, 9, 8})));
    });
}

TEST(Bf, FindsTheGreenSitesOfEveryPhase) {
    for (const auto type : {kBayerGr8, kBayerRg8, kBayerBg8, kBayerGb8}) {
        const int firstGreen = type == kBayerGr8 || type == kBayerGb8 ? 0 : 1;
        // Green is 200, and the other two colours are 50 and 90 on alternate rows. Each colour is
        // flat by itself, so the image stays unchanged as long as no ray mixes colours.
        const auto mosaic = Image<uint8_t>::Generate(
            21, 9, [&](int x, int y) { return (x + y) % 2 == firstGreen ? 200 : 50 + y % 2 * 40; });
        EXPECT_TRUE(SameSamples(Bf(mosaic, type, FlatCurve(1600)), mosaic));
    }
}

// Bands of 1 to 4 rows start on rows of both parities, and the last band is short.
TEST(Bf, GivesTheSameInPlaceWithAStrideAndOnAnyThreadCount) {
    test::ForEachSimdLevel([] {
        ForEachFormat([]<class T>(T, KRAISP_DATA_TYPE type, int) {
            const auto image = Image<T>::Random(45, 31, 100, 140);
            const auto filtered = Bf(image, type, test::RampCurve(400, 3));
            // The last five columns hold copies of the first input columns and must come through
            // unfiltered, since they lie outside the described width.
            const auto expected = Image<T>::Generate(50, 31, [&](int x, int y) {
                return x < 45 ? filtered.At(x, y) : image.At(x - 45, y);
            });

            for (const int threads : {2, 3, 8}) {
                SCOPED_TRACE(testing::Message() << threads << " threads");
                const auto frame = Image<T>::Generate(50, 31, [&](int x, int y) {
                    return x < 45 ? image.At(x, y) : image.At(x - 45, y);
                });
                KRAISP_IMAGE left = frame.Describe(type);
                // Narrowing the width alone leaves the stride at 50 samples, so the rows are no
                // longer contiguous.
                left.nWidth = 45;
                ProfileFile profile(type, test::RampCurve(400, 3));
                // Source and destination are the same image, so a band must not read rows that
                // another one has already overwritten.
                EXPECT_EQ(Denoiser({64, 64}, kEnableAll, threads).TryDenoise(left, left, profile),
                          kOk);
                EXPECT_TRUE(SameSamples(frame, expected));
            }
        });
    });
}

TEST(Bf, LeavesItsKeysInTheProfile) {
    // Sets keys of every kind, runs one denoising in place and returns the parameter set that the
    // profile holds afterwards.
    const auto storedSet = [](KRAISP_DATA_TYPE type) {
        const auto image = Image<uint8_t>::Flat(8, 8, 100);
        Denoiser denoiser(image.Size());
        Tune(denoiser, type, {300, 90});
        denoiser.Set(kKeyRGBNoiseCorrectChromBF, 400);
        denoiser.Set(kKeyRGBStrengthChromBF, 80);
        denoiser.Set(kKeyBayerSharpenStrength, 5);
        ProfileFile profile(type, FlatCurve(0));
        EXPECT_EQ(denoiser.TryDenoise(image.Describe(type), image.Describe(type), profile), kOk);
        return profile.ParamSet(0);
    };
    // For mono, the four luminance and chrominance values are stored and the sharpening strength
    // is not.
    EXPECT_EQ(storedSet(kMono8), (ProfileFile::Params{0, 0, 0, 300, 400, 90, 80, 0}));
    // For Bayer, the strength goes to slot 0 and the noise correction to slot 2; the RGB keys
    // leave no trace.
    EXPECT_EQ(storedSet(kBayerRg8), (ProfileFile::Params{90, 0, 300, 0, 0, 0, 0, 0}));
}

}  // namespace
}  // namespace pixtune::denoise
