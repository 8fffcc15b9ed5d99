/*
 * Tests the DDS process, which demosaics and denoises in one call. A mosaic and a noise curve go
 * through Dds, which configures a fresh Demosaicer and returns an R, G, B picture. That picture is
 * held against a known flat or step image, a plain NH result, a noise bound or ModelNh. The
 * comparisons run on the portable and the vector paths, which may rightly differ, so the model is
 * told which path it stands for. The last test makes the raw call instead and checks the order of
 * the refusals.
 */
#include <cmath>

#include "nh_model.h"

namespace pixtune::cfa {
namespace {

// One entry for all brightnesses gives the whole image the same noise level, so an expected value
// can be worked out by hand.
Denoise FlatCurve(uint32_t entry, int noiseCorrect = 128, int strength = 128) {
    Denoise denoise{{}, noiseCorrect, strength};
    denoise.curve.fill(entry);
    return denoise;
}

// Rises to `lastEntry`, so that a wrong brightness shows.
Denoise RisingCurve(uint32_t lastEntry, int noiseCorrect, int strength) {
    Denoise denoise{{}, noiseCorrect, strength};
    // The product is formed in 32 bits before the division, so lastEntry must stay below about
    // 13.4 million. For 4000, entry 0 is 4000 x 65 / 320 = 812 and entry 255 is 4000.
    for (uint32_t i = 0; i < kNoiseCurvePoints; ++i) denoise.curve[i] = lastEntry * (i + 65) / 320;
    return denoise;
}

// A new instance for each call keeps the keys of one case out of the next. The curve is passed by
// pointer, so `denoise` must live until Run returns.
Picture Dds(const Options& options, const Mosaic& mosaic, const Denoise& denoise) {
    Demosaicer demosaicer(options, mosaic.Size());
    demosaicer.Set(kKeyNoiseCorrect, denoise.noiseCorrect);
    demosaicer.Set(kKeyDenoiseStrength, denoise.strength);
    // PointNum 1 does not shorten the curve: the tests with rising curves still count on the
    // entries for brighter pixels.
    return demosaicer.Run(mosaic, kProcessDds,
                          KRACFA_DDS_PARAM{.pNoiseCurve = denoise.curve.data(), .PointNum = 1});
}

void ExpectModelOnEveryPath(const Options& options, const Mosaic& mosaic, const Denoise& denoise) {
    test::ForEachCpuPath([&](CpuPath path) {
        EXPECT_TRUE(
            SameSamples(Dds(options, mosaic, denoise), ModelNh(options, path, mosaic, denoise)));
    });
}

// Takes the root of the mean square less the squared mean. Values 3 and 5 give 34 / 2 - 4 x 4 = 1.
double Deviation(const Picture& picture, int channel) {
    double sum = 0;
    double squares = 0;
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            sum += picture.At(x, y, channel);
            squares += std::pow(picture.At(x, y, channel), 2);
        }
    }
    const int pixels = picture.Width() * picture.Height();
    return std::sqrt(squares / pixels - std::pow(sum / pixels, 2));
}

TEST(Dds, WithNothingToDenoiseIsCfaNhWithoutSmoothing) {
    const Mosaic mosaic = Mosaic::Noisy(100, 20, 128, 4, 255);
    test::ForEachCpuPath([&](CpuPath) {
        const Picture plain = Demosaic({kMethodNH}, mosaic);
        // Strength 0 with a real curve and a curve of zeros at full strength must each switch
        // denoising off. The filter is set for DDS but not for `plain`, so equality also shows
        // that the filter key has no effect here.
        for (const Denoise& denoise : {FlatCurve(512, 128, 0), FlatCurve(0)}) {
            EXPECT_TRUE(SameSamples(Dds({.filter = kFilterSmoothGreen}, mosaic, denoise), plain));
        }
    });
}

TEST(Dds, KeepsAStepAndHalvesNoise) {
    test::ForEachCpuPath([](CpuPath) {
        for (const bool across : {false, true}) {
            // An even and an odd position put the edge both between and inside the 2 x 2 Bayer
            // cells.
            for (const int at : {18, 19}) {
                const Mosaic step = Sample(GreyStep(across, at), kPhaseRggb);
                EXPECT_TRUE(SameSamples(Dds({}, step, FlatCurve(512)), GreyStep(across, at, -1)));
            }
        }
        const Picture picture = Dds({}, Mosaic::Noisy(200, 200, 128, 4, 255), FlatCurve(512));
        // The input deviation is 4, so green must fall to half of it, while red and blue have a
        // looser bound.
        EXPECT_LE(Deviation(picture, 0), 3.1);
        EXPECT_LE(Deviation(picture, 1), 2.0);
        EXPECT_LE(Deviation(picture, 2), 3.1);
    });
}

TEST(Dds, TheLargestCorrectionOverflowsNothing) {
    test::ForEachCpuPath([](CpuPath) {
        // The level is (800 >> 4) x (12800 >> 7) = 5000, and 8 x 60000 x 5000 = 2.4e9 is past
        // 2^31, so a signed 32-bit sum would wrap.
        EXPECT_TRUE(SameSamples(Dds({.depth = 16, .output = kRgb16}, Mosaic::Flat(50, 12, 60000),
                                    FlatCurve(800, 12800)),
                                Picture::Flat(50, 12, 59999)));
        EXPECT_TRUE(SameSamples(Dds({}, Mosaic::Flat(50, 12, 100), FlatCurve(8000, 12800)),
                                Picture::Flat(50, 12, 99)));
    });
}

// Entries from 2^31 are negative to the portable path, so its pixels keep their values, and vast
// noise levels to the vector paths, which take a flat area one step down.
TEST(Dds, ReadsTheCurveAsSignedOnlyOnThePortablePath) {
    for (const uint32_t entry : {0x80000000U, 0xFFFFFFFFU}) {
        test::ForEachCpuPath([&](CpuPath path) {
            const int step = path == CpuPath::kPortable ? 0 : 1;
            for (const int noiseCorrect : {128, 12800}) {
                EXPECT_TRUE(
                    SameSamples(Dds({}, Mosaic::Flat(50, 12, 100), FlatCurve(entry, noiseCorrect)),
                                Picture::Flat(50, 12, 100 - step)));
                EXPECT_TRUE(
                    SameSamples(Dds({.depth = 16, .output = kRgb16}, Mosaic::Flat(50, 12, 60000),
                                    FlatCurve(entry, noiseCorrect)),
                                Picture::Flat(50, 12, 60000 - step)));
            }
        });
    }

    // Dark pixels see small levels, bright ones levels from 2^31.
    Denoise denoise{{}, 256, 128};
    for (uint32_t i = 0; i < kNoiseCurvePoints; ++i) {
        // The lower half runs from 300 to 1316. The upper half starts at 0xB8000000 and stays
        // below 2^32, so no entry wraps back to a small level.
        denoise.curve[i] = i < 128 ? 300 + 8 * i : 0x80000000U + i * 0x700000U;
    }
    ExpectModelOnEveryPath({.phase = kPhaseGbrg}, Mosaic::Noisy(45, 20, 128, 60, 255), denoise);
    ExpectModelOnEveryPath({.depth = 12, .output = kRgb16}, Mosaic::Noisy(45, 20, 2048, 900, 4095),
                           denoise);
}

// Samples above the depth count as its maximum.
TEST(Dds, LimitsSamplesAboveTheDepth) {
    ExpectModelOnEveryPath({.depth = 10, .output = kRgb16}, Mosaic::Random(40, 16, 700, 1200),
                           RisingCurve(4000, 128, 128));
}

TEST(Dds, MatchesTheModelInEveryFormatAndPhase) {
    constexpr KRAISP_SIZE kSizes[] = {{12, 12}, {19, 29}, {20, 12}, {36, 13}, {67, 12}};
    constexpr int kCorrections[] = {128, 200, 64, 384, 128, 12800, 128};
    size_t turn = 0;
    ForEachFormatAndPhase({}, [&](const Options& options) {
        // DDS refuses 14 bits, as the last test checks. Returning before `turn` moves keeps the
        // rotation below unbroken.
        if (options.depth == 14) return;
        // Five sizes and seven corrections share no factor, so the 112 runs reach each pairing of
        // the two. The mean cycles too: for 8 bits it is 128, 1 and 255.
        const auto [width, height] = kSizes[++turn % std::size(kSizes)];
        const int max = MaxSample(options.depth);
        const int sigma = std::min(max / 16, 400);
        const int mean = max - static_cast<int>(turn % 3) * (max / 2);
        const Mosaic mosaic = Mosaic::Noisy(width, height, mean, sigma, max);
        ExpectModelOnEveryPath(
            options, mosaic,
            RisingCurve(100 * sigma, kCorrections[turn % std::size(kCorrections)],
                        turn % 4 == 0 ? 77 : 128));
    });
}

// Bright deep data has sums above 2^24, where the vector paths' float quotient shows.
TEST(Dds, ThreadsChangeNoPixel) {
    ExpectModelOnEveryPath({.threads = 3}, Mosaic::Noisy(70, 90, 100, 10, 255),
                           RisingCurve(1000, 128, 128));
    // This curve passes 2^16 from entry 244 on, so it also crosses a limit described for the next
    // test.
    ExpectModelOnEveryPath({.depth = 16, .output = kRgb16, .threads = 8},
                           Mosaic::Noisy(67, 300, 60000, 300, 65535), RisingCurve(68000, 128, 128));
}

// A flat grey v has eight ray means of v - 1 with weights of level - 3. At these greys their
// weighted sum as a float falls short, so the float quotient is v - 2. The vector paths take it
// only where their lanes hold every sum: entries below 2^16, levels below 2^16, and 8 x maximum x
// level below 2^31.
TEST(Dds, DividesInSinglePrecisionOnlyWhereTheLanesHoldTheSums) {
    // The cases sit on both sides of the three limits. Level 65535 at 12 bits gives 8 x 4095 x
    // 65535, just below 2^31, and qualifies. The third, fifth and last cases each break one limit
    // alone: the level, the entry, and the sum, as 8 x 65535 x 4097 exceeds 2^31.
    const struct {
        int depth;
        int noiseCorrect;
        uint32_t entry;  // the level is (entry >> 4) x (noiseCorrect >> 7)
        int grey;
    } cases[] = {
        {10, 31 * 128, 2114 * 16, 1023},  // level 65534
        {12, 17 * 128, 3855 * 16, 4095},  // level 65535
        {12, 32 * 128, 2048 * 16, 4073},  // level 65536
        {16, 128, 65535, 65535},          // level 4095
        {16, 128, 65536, 65513},          // level 4096 from an entry of 2^16
        {16, 2 * 128, 2048 * 16, 65513},  // level 4096
        {16, 17 * 128, 241 * 16, 65533},  // level 4097
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "entry " << c.entry << ", grey " << c.grey);
        ExpectModelOnEveryPath({.depth = c.depth, .output = kRgb16}, Mosaic::Flat(67, 12, c.grey),
                               FlatCurve(c.entry, c.noiseCorrect));
    }
}

// The call starts with several faults at once. Each step repairs the one just reported, so the
// next status shows which check follows; reordering the repairs would change the expected codes.
TEST(Dds, RefusesWhatItCannotDoInOrder) {
    Demosaicer demosaicer({.phase = kPhaseRbgg}, {16, 16});
    const test::Image<uint16_t> mosaic(16, 16);
    KRAISP_IMAGE source = DenseImage(kRgb8, {11, 12}, mosaic.Data());
    KRAISP_IMAGE destination{};
    KRACFA_DDS_PARAM in{&source};
    const auto run = [&] {
        return demosaicer.Process(kProcessDds, in, KRACFA_IMAGE_PARAM{&destination});
    };

    EXPECT_EQ(run(), kErrDataType);
    source.enDataType = kMono8;
    EXPECT_EQ(run(), kErrImageSize);
    source = mosaic.Describe(kBayerRg14);
    EXPECT_EQ(run(), kErrNullPointer);
    const Denoise denoise = FlatCurve(0);
    in.pNoiseCurve = denoise.curve.data();
    EXPECT_EQ(run(), kErrImageNull);
    const test::Image<uint8_t, 3> output(16, 16);
    destination = output.Describe(kRgb8);
    EXPECT_EQ(run(), kErrArgument);
    demosaicer.Set(kKeyBayerPhase, kPhaseRggb);
    // The point count is reached only after the phase is valid, and a count one past the array is
    // refused as well as 0.
    for (const int points : {0, kNoiseCurvePoints + 1}) {
        in.PointNum = points;
        EXPECT_EQ(run(), kErrPointNum);
    }
    for (const int points : {1, kNoiseCurvePoints}) {
        in.PointNum = points;
        EXPECT_EQ(run(), kOk);
    }
    demosaicer.Set(kKeyAlgrDataType, Options{.depth = 14}.AlgrDataType());
    EXPECT_EQ(run(), kErrArgument);
}

}  // namespace
}  // namespace pixtune::cfa
