// Noise estimation through the library's entry points.
#include <gmock/gmock.h>

#include <bit>
#include <functional>

#include "denoise/fixture.h"

namespace pixtune::denoise {
namespace {

using test::Curve;
using test::Denoiser;
using test::FlatCurve;
using test::Image;
using test::ProfileFile;
using testing::Each;
using testing::ElementsAre;

// Squares of `cell` pixels, `swing` above and below `mean`. Its response is 16 x swing.
template <class T>
Image<T> Checkerboard(int mean, int swing, int cell = 1, int side = 64) {
    return Image<T>::Generate(side, side, [&](int x, int y) {
        return (x / cell + y / cell) % 2 == 0 ? mean + swing : mean - swing;
    });
}

// An instance with the buffers of an estimation, which start out full of junk.
struct Estimation {
    Estimation(KRAISP_DATA_TYPE dataType, KRAISP_SIZE maxSize = {64, 64})
        : type(dataType),
          bayer(DescribeDataType(type).layout == SampleLayout::kBayer),
          denoiser(maxSize, bayer ? kEnableBayerEstimation : kEnableMonoRgbEstimation),
          profile(type) {
        // Filled with junk, the buffers show which fields a run writes and which it leaves alone.
        std::fill_n(profile.Data(), profile.Size(), 0xA5);
        usb.fill(kJunk);
        // A range from 0 to 0 holds one gain, so unless a test starts again, the first step
        // completes the profile.
        EXPECT_EQ(Start(0, 0, 0), kOk);
    }

    // The number of gains is the truncated (max - min) / step, plus one. That many steps complete
    // the profile.
    Status Start(float min, float max, float step) {
        return denoiser.Process(bayer ? kProcessBayerEstInit : kProcessMonoRgbEstInit,
                                KRAISP_DENOISE_EST_INIT_PARAM{min, max, step}, 0);
    }

    Status Step(const KRAISP_DENOISE_EST_IN& in) {
        return denoiser.Process(bayer ? kProcessBayerEst : kProcessMonoRgbEst, in, out);
    }

    // Describes the pixels with the instance's own data type. Without regions the count is 0, and
    // the whole image is used.
    template <class T, int Channels>
    Status Step(const Image<T, Channels>& pixels, float gain = 0,
                const std::vector<KRAISP_ROI_RECT>& regions = {}) {
        const KRAISP_IMAGE image = pixels.Describe(type);
        return Step({&image, regions.data(), static_cast<int32_t>(regions.size()), gain});
    }

    static constexpr int32_t kJunk = -1;
    // The order of these members matters, since they are initialized in it: bayer reads type, the
    // denoiser reads bayer, and out takes pointers into profile and usb. A copy of an Estimation
    // would still point into the original's buffers.
    KRAISP_DATA_TYPE type;
    bool bayer;
    Denoiser denoiser;
    ProfileFile profile;
    std::array<int32_t, 2304 / 4> usb{};
    KRAISP_DENOISE_EST_OUT out{profile.Data(), profile.Size(), -1, usb.data(), sizeof(usb)};
};

// The profile of one image.
template <class T, int Channels>
ProfileFile Estimate(KRAISP_DATA_TYPE type, const Image<T, Channels>& image,
                     const std::vector<KRAISP_ROI_RECT>& regions = {}) {
    // The instance is made exactly as large as the image and expects a single gain, so one step
    // has to finish the profile.
    Estimation estimation(type, image.Size());
    EXPECT_EQ(estimation.Step(image, 0, regions), kOk);
    EXPECT_EQ(estimation.out.out_flag, 1);
    return estimation.profile;
}

TEST(Estimation, CompletesSortedWithTheLastGainAndStartsOver) {
    for (const KRAISP_DATA_TYPE type : {kMono8, kBayerRg8}) {
        Estimation run(type);
        // (3.5 - 1) / 1 is truncated to 2, which makes three gains. The six steps below are
        // therefore two full rounds, and the second has to replace the first.
        ASSERT_EQ(run.Start(1, 3.5F, 1), kOk);
        for (const int gain : {4, 1, 2, 4, 2, 1}) {
            // The swing equals the gain, so the noise level of an entry tells which image it came
            // from. Bayer squares are two pixels wide, so that neighbours of the same color
            // differ.
            const auto image = Checkerboard<uint8_t>(128, gain, run.bayer ? 2 : 1, 32);
            ASSERT_EQ(run.Step(image, static_cast<float>(gain)), kOk);
            // A gain of 4 opens each round, so the flag has to fall back to 0 after the first
            // round has completed.
            if (gain == 4) {
                EXPECT_EQ(run.out.out_flag, 0);
            }
        }
        EXPECT_EQ(run.out.out_flag, 1);
        ProfileFile& profile = run.profile;
        EXPECT_THAT((std::array{profile.Version(), profile.DataType(), profile.Kind(),
                                profile.SetCount(), profile.Width(), profile.Height()}),
                    ElementsAre(273, type, 1, 1, 32, 32));
        EXPECT_THAT(profile.Gains(), ElementsAre(1, 2, 4));
        // Entry 1 holds gain 2, whose response is 32. Bayer gives 32 x 13 / 64, truncated to 6,
        // times 16; mono gives (32 x 0.20888568 + 0.5) x 16 = 114.95, rounded.
        EXPECT_EQ(profile.Level(1), run.bayer ? 96 : 115);

        // Only the keys of the image's family are stored, in all entries.
        const int32_t junk = std::bit_cast<int32_t>(0xA5A5A5A5);
        const ProfileFile::Params bayerKeys{128, 0, 128, junk, junk, junk, junk, junk};
        const ProfileFile::Params monoKeys{junk, junk, junk, 100, 100, 100, 100, 100};
        EXPECT_EQ(profile.ParamSet(19), run.bayer ? bayerKeys : monoKeys);
        // Only three entries have a gain. In the others the Bayer path clears the curve, while the
        // mono path leaves the old bytes in place.
        EXPECT_THAT(profile.Noise(19), Each(run.bayer ? 0 : junk));

        const std::span<const int32_t> usb = run.usb;
        // The short profile keeps just two entries of the full one, those of the lowest and the
        // highest gain. Its word 1 is not written.
        EXPECT_THAT(usb.first(7), ElementsAre(273, Estimation::kJunk, type, 1, 32, 32, 2));
        EXPECT_EQ(std::bit_cast<float>(usb[32]), 1);
        EXPECT_EQ(std::bit_cast<float>(usb[33]), 4);
        EXPECT_THAT(usb.subspan(64, 256), testing::ElementsAreArray(profile.Noise(0)));
        EXPECT_THAT(usb.subspan(320, 256), testing::ElementsAreArray(profile.Noise(2)));
    }
}

TEST(Estimation, EqualGainsKeepTheirOrder) {
    Estimation run(kBayerRg8);
    ASSERT_EQ(run.Start(0, 2, 1), kOk);
    // The levels identify the images: swings of 4, 2 and 1 give 208, 96 and 48. Gain 0 moves to
    // the front, and the two images of gain 5 stay in the order of their steps.
    ASSERT_EQ(run.Step(Checkerboard<uint8_t>(128, 4, 2), 5), kOk);
    ASSERT_EQ(run.Step(Checkerboard<uint8_t>(128, 2, 2), 5), kOk);
    ASSERT_EQ(run.Step(Checkerboard<uint8_t>(128, 1, 2), 0), kOk);
    EXPECT_THAT(std::span(&run.profile.Level(0), 3), ElementsAre(48, 208, 96));
}

TEST(Estimation, ARefusedStartChangesNothingAndClearingStops) {
    for (const KRAISP_DATA_TYPE type : {kMono8, kBayerRg8}) {
        const auto image = Checkerboard<uint8_t>(128, 2, 1, 8);
        Estimation run(type);
        // Twenty gains are the most that fit, so 0 to 19 is accepted and 0 to 20 is not.
        EXPECT_EQ(run.Start(0, 19, 1), kOk);
        // Two gains are expected from here on. One is stepped before the refused starts and one
        // after them, and the flag shows that the first was not lost.
        ASSERT_EQ(run.Start(0, 1, 1), kOk);
        ASSERT_EQ(run.Step(image), kOk);

        EXPECT_EQ(run.Start(0, 20, 1), kErrGainCount);
        // The quotient is far beyond any integer type, so the limit has to hold for the float
        // before it is converted to a count.
        EXPECT_EQ(run.Start(0, 3e38F, 1e-6F), kErrGainCount);
        const float ranges[][3] = {{-1, 1, 1},  {2, 1, 1},        {0, 1, -1},      {NAN, 1, 1},
                                   {0, NAN, 1}, {0, INFINITY, 0}, {0, 1, INFINITY}};
        for (const auto& [min, max, step] : ranges) {
            EXPECT_EQ(run.Start(min, max, step), kErrGainRange);
        }
        ASSERT_EQ(run.Step(image), kOk);
        EXPECT_EQ(run.out.out_flag, 1);

        // Configuration type 4 takes no record. It drops the started estimation, so the next step
        // is refused until another start.
        EXPECT_EQ(KRAISP_DENOISE_SetConfig(run.denoiser.Handle(), 4, nullptr, 0), kOk);
        EXPECT_EQ(run.Step(image), kErrEstimationNotStarted);
    }
}

// A step of 1.1920929e-7 is not below the tolerance: 1e-6 / step gives 8 more gains.
TEST(Estimation, TheSmallestStepStillCountsGains) {
    Estimation run(kMono8);
    ASSERT_EQ(run.Start(0, 1e-6F, 1.1920929e-7F), kOk);
    // 1e-6 / 1.1920929e-7 is 8.39, so nine steps are needed, and the flag may rise only at the
    // ninth.
    for (int gain = 0; gain < 9; ++gain) {
        ASSERT_EQ(run.Step(Checkerboard<uint8_t>(128, 2, 1, 8)), kOk);
        EXPECT_EQ(run.out.out_flag, gain == 8 ? 1 : 0);
    }
}

// Each fault is added to those before it, and is the one reported.
TEST(Estimation, AStepReportsFaultsInOrderAndWritesNothing) {
    for (const KRAISP_DATA_TYPE type : {kMono8, kBayerRg8}) {
        Estimation run(type);
        // Taken after the start, so the comparison at the end covers the steps alone.
        const std::vector<uint8_t> before = run.profile.Bytes();
        const auto pixels = Checkerboard<uint8_t>(128, 2);
        KRAISP_IMAGE image = pixels.Describe(type);
        KRAISP_ROI_RECT regions[] = {{0, 0, 64, 64}, {56, 56, 8, 8}};
        KRAISP_DENOISE_EST_IN in{&image, regions, 2, 0};

        // Read from the bottom up, the rows give the order of the checks. The second row restores
        // the short profile's size, so that the same status must now come from the full profile's
        // size. Column 57 is inside the image but 57 + 8 is past its edge, a fault of size; column
        // 64 is a fault of origin. With both faults present, Bayer reports the null profile before
        // the wrong data type, and mono the data type first.
        const std::pair<Status, std::function<void()>> faults[] = {
            {kErrProfileTooShort, [&] { run.out.nUSBNoiseProfileSize -= 1; }},
            {kErrProfileTooShort,
             [&] { run.out.nUSBNoiseProfileSize += 1, run.out.nNoiseProfileSize -= 1; }},
            {kErrGain, [&] { in.fGain = NAN; }},
            {kErrRoiSize, [&] { regions[1].nX = 57; }},
            {kErrRoiOrigin, [&] { regions[1].nX = 64; }},
            {kErrRoiOrigin, [&] { regions[1].nY = 64; }},
            {kErrRoiSize, [&] { regions[0].nHeight = 7; }},
            {kErrNullPointer, [&] { in.pROI = nullptr; }},
            {kErrRoiCount, [&] { in.nROINum = -1; }},
            {kErrImageStride, [&] { image.nStride[0] = 63; }},
            {kErrImageSize, [&] { image.nWidth = 65; }},
            {kErrDataType, [&] { image.enDataType = run.bayer ? kMono8 : kBayerRg8; }},
            {run.bayer ? kErrNullPointer : kErrDataType, [&] { run.out.pNoiseProfile = nullptr; }},
            {kErrImageNull, [&] { image.pPlane[0] = nullptr; }},
        };
        for (int i = 0; const auto& [status, addFault] : faults) {
            SCOPED_TRACE(i++);
            addFault();
            EXPECT_EQ(run.Step(in), status);
        }
        EXPECT_EQ(run.profile.Bytes(), before);
    }
}

// Both steps truncate: 13 x 32 / 64 is 6.5, and the five-point mean of 96, 96 x 65 / 64, is 97.5.
TEST(BayerEstimation, ACheckerboardGivesItsResponseTimes13Over64) {
    const struct {
        int swing;
        int32_t level;     // 16 x (16 x swing x 13 / 64)
        int32_t smoothed;  // level x 65 / 64
    } cases[] = {{4, 208, 211}, {2, 96, 97}};
    for (const auto& c : cases) {
        ProfileFile profile = Estimate(kBayerRg8, Checkerboard<uint8_t>(128, c.swing, 2));
        EXPECT_EQ(profile.Level(0), c.level);
        EXPECT_EQ(profile.Length(0), 256);
        Curve curve = FlatCurve(c.smoothed);
        // The two bins at each end lack a full window of five and keep the unsmoothed level.
        curve[0] = curve[1] = curve[254] = curve[255] = c.level;
        EXPECT_EQ(profile.Noise(0), curve);
        // A bin that received samples stores its own index and the others store 0. A mean of 128
        // fills bins 127 and 128.
        Curve bins{};
        bins[127] = 127;
        bins[128] = 128;
        EXPECT_EQ(profile.Bins(0), bins);
    }
}

TEST(BayerEstimation, AcceptsOnlyResponsesAboveZeroAndBelowTheThreshold) {
    EXPECT_EQ(Estimate(kBayerRg8, Checkerboard<uint8_t>(128, 0)).Noise(0), FlatCurve(0));
    // The response is 64 and must lie strictly below the threshold, so 64 rejects it and 65 lets
    // it in. With nothing accepted the level is 0.
    for (const int threshold : {64, 65}) {
        Estimation run(kBayerRg8);
        run.denoiser.Set(kKeyBayerNoiseThreshold, threshold);
        ASSERT_EQ(run.Step(Checkerboard<uint8_t>(128, 4, 2)), kOk);
        EXPECT_EQ(run.profile.Level(0), threshold == 65 ? 208 : 0);
    }

    // A flat region beside the checkerboard has windows of response 0, which count for nothing.
    const auto halves = Image<uint8_t>::Generate(64, 64, [](int x, int y) {
        return x >= 32 ? 128 : (x / 2 + y / 2) % 2 == 0 ? 132 : 124;
    });
    EXPECT_EQ(Estimate(kBayerRg8, halves, {{0, 0, 32, 64}, {32, 0, 32, 64}}).Level(0), 208);
}

TEST(BayerEstimation, BinsEachRegionByItsTopEightBits) {
    const std::pair<KRAISP_DATA_TYPE, int> depths[] = {
        {kBayerGr10, 2}, {kBayerGb12, 4}, {kBayerBg16, 8}};
    for (const auto& [type, shift] : depths) {
        // The 2 lifts the mean clear of the lower edge of bin 40; a mean right on an edge can fill
        // two bins, as 127 and 128 show above.
        const int dark = (40 << shift) + 2;
        const int bright = 60002;  // over range below 16 bits
        const auto image = Image<uint16_t>::Generate(32, 16, [&](int x, int y) {
            const int sign = (x / 2 + y / 2) % 2 == 0 ? 1 : -1;
            return x < 16 ? dark + 4 * sign : bright + 8 * sign;
        });
        ProfileFile profile = Estimate(type, image, {{8, 8, 8, 8}, {16, 0, 8, 8}});
        // The mean response is 96, and 96 x 13 / 64 = 19.5 is truncated to 19.
        EXPECT_EQ(profile.Level(0), 19 * 16);  // of responses 64 and 128 in equal numbers
        // Bin 40 has its own noise, 64 x 13 / 64 = 13, and its four empty neighbours take the
        // overall 19. The factor 13 / 64 stands for a division by five: 89 x 16 x 13 / 64 = 289.
        EXPECT_EQ(profile.Noise(0)[40], (13 + 4 * 19) * 16 * 13 / 64);
        Curve bins{};
        // 60002 shifted by 8 is 234, but at 10 and 12 bits the result is far above 255 and is
        // limited to the last bin.
        const int brightBin = std::min(bright >> shift, 255);
        bins[40] = 40;
        bins[brightBin] = brightBin;
        EXPECT_EQ(profile.Bins(0), bins);
    }
}

TEST(BayerEstimation, OneBinHoldsSumsBeyond32Bits) {
    // The responses add up to 516128000, and that times 13 no longer fits 32 bits. 2000 x 13 / 64
    // is 406.25, truncated to 406.
    const auto image = Checkerboard<uint16_t>(128, 125, 2, 512);  // 258064 responses of 2000
    ProfileFile profile = Estimate(kBayerRg16, image);
    EXPECT_EQ(profile.Noise(0)[0], 406 * 16);
}

TEST(MonoEstimation, ACheckerboardGivesItsResponsePlusTheFloor) {
    ProfileFile mono8 = Estimate(kMono8, Checkerboard<uint8_t>(128, 2));
    EXPECT_EQ(mono8.Level(0), 115);
    EXPECT_EQ(mono8.Noise(0), FlatCurve(115));
    EXPECT_EQ(mono8.Bins(0), test::RampCurve(0, 1));
    // A swing of 32 responds with 512: (512 x 0.20888568 + 0.5) x 16 = 1719.2.
    ProfileFile mono12 = Estimate(kMono12, Checkerboard<uint16_t>(2048, 32));
    EXPECT_EQ(mono12.Level(0), 1719);
    EXPECT_EQ(mono12.Noise(0), FlatCurve(1719));
}

TEST(MonoEstimation, FindsTheDeviationOfGaussianNoise) {
    for (const double sigma : {2, 4, 8}) {
        ProfileFile profile = Estimate(kMono8, Image<uint8_t>::Noisy(512, 512, 128, sigma, 255));
        // The curve is in sixteenths and includes the floor of 0.5, hence the division and the
        // added half. In the 16-bit case the floor disappears in the tolerance of 3 percent.
        EXPECT_NEAR(profile.Noise(0)[128] / 16.0, sigma + 0.5, 0.25);
    }
    ProfileFile deep = Estimate(kMono16, Image<uint16_t>::Noisy(512, 512, 32768, 1024, 65535));
    EXPECT_NEAR(deep.Noise(0)[128] / 16.0, 1024, 0.03 * 1024);
}

TEST(MonoEstimation, WithoutUsableSamplesTheCurveIsTheFloor) {
    EXPECT_EQ(Estimate(kMono8, Checkerboard<uint8_t>(128, 0)).Noise(0), FlatCurve(8));
    // A swing of 15 responds with 240, a deviation of 50.1, and is left out just as a flat image
    // is. What remains is the floor, 0.5 x 16 = 8.
    EXPECT_EQ(Estimate(kMono8, Checkerboard<uint8_t>(128, 15)).Noise(0), FlatCurve(8));
}

// A dot of 20 on grey 100 has four textured blocks around it, one of them where the dot lies on
// the centre (response 80). Two of the four have a single pair of unequal neighbours, and count
// as well. All four samples have one intensity, so the smoothing gives every point the noise of
// the second one, the centre's: 80 x 0.20888568 + 0.5.
TEST(MonoEstimation, ABlockIsTexturedWhereAnyNeighbouringPairDiffers) {
    const auto image =
        Image<uint8_t>::Generate(16, 16, [](int x, int y) { return x == 8 && y == 8 ? 120 : 100; });
    EXPECT_EQ(Estimate(kMono8, image).Noise(0), FlatCurve(275));
}

// Dark and noisy, dead flat, and bright with nothing but edges: only the first counts.
TEST(MonoEstimation, FlatAreasAndEdgesAreLeftOut) {
    const auto image = Image<uint16_t>::Generate(48, 16, [](int x, int y) {
        const int sign = (x + y) % 2 == 0 ? 1 : -1;
        return x < 16 ? 100 + 2 * sign : x < 32 ? 400 : 800 + 100 * sign;
    });
    // Each region covers one area, so no block straddles the step between two greys and counts as
    // texture.
    ProfileFile profile =
        Estimate(kMono10, image, {{0, 0, 16, 16}, {16, 0, 16, 16}, {32, 0, 16, 16}});
    EXPECT_EQ(profile.Noise(0), FlatCurve(115));
}

TEST(MonoEstimation, RegionsMayOverlapWhileTheirSamplesFit) {
    Estimation run(kMono8, {9, 9});  // 81 floats are padded to 96
    const auto image = Checkerboard<uint8_t>(128, 2, 1, 9);
    std::vector<KRAISP_ROI_RECT> regions{{0, 0, 9, 9}, {0, 0, 8, 9}};  // 49 and 42 samples
    EXPECT_EQ(run.Step(image, 0, regions), kOk);
    EXPECT_EQ(run.profile.Level(0), 115);
    // Two full regions bring 2 x 49 = 98 samples, more than the 96 that fit; the 49 + 42 = 91
    // before did fit.
    regions[1].nWidth = 9;
    EXPECT_EQ(run.Step(image, 0, regions), kErrRoiSize);
}

TEST(RgbEstimation, EachChannelOfTheColorSpaceHasItsCurve) {
    // Red alone swings, by 8.
    const auto packed = Image<uint8_t, 3>::Generate(32, 32, [](int x, int y, int c) {
        return c != 0 ? 100 : (x + y) % 2 == 0 ? 108 : 92;
    });
    const auto planes = test::StackPlanes(packed);
    // The factors by which red enters each channel. As red alone swings, a channel swings by 8
    // times its factor.
    const std::pair<ColorSpace, std::array<double, 3>> sharesOfRed[] = {
        {kColorSpaceYcbcr, {0.299, 0.169, 0.5}}, {kColorSpaceOpponent, {0.3333, 0.5, 0.25}}};
    for (const auto& [space, shares] : sharesOfRed) {
        // The planar description points into planes, and both layouts of the same pixels must give
        // the same curves.
        for (const KRAISP_IMAGE& image : {packed.Describe(kRgb8), test::DescribePlanar(planes)}) {
            Estimation run(image.enDataType);
            run.denoiser.Set(kKeyRGBColorSpace, space);
            ASSERT_EQ(run.Step({&image}), kOk);
            EXPECT_EQ(run.profile.SetCount(), 3);
            EXPECT_EQ(run.out.nNoiseProfileSize, 165632U);
            for (int c = 0; c < 3; ++c) {
                // For Y this is 16 x 8 x 0.299 = 38.272, times 0.20888568 plus 0.5 is 8.49, and in
                // sixteenths 136.
                const auto expected = std::lround((16 * 8 * shares[c] * 0.20888568 + 0.5) * 16);
                EXPECT_THAT(run.profile.Noise(0, c), Each(expected)) << c;
            }
            // An RGB run writes neither gains nor curves to the short profile.
            EXPECT_THAT(std::span(run.usb).subspan(32), Each(Estimation::kJunk));
        }
    }
}

// A block counts as textured where every channel steps by more than 0.255. The squares of these
// checkerboards differ by the given RGB steps; their steps in Y, Cb and Cr are worked by hand.
TEST(RgbEstimation, MarksBlocksOnlyWhereEveryChannelStepsByMoreThan255Thousandths) {
    // The first two rows lie on either side of the limit in Y, with 0.254 and 0.256, and the last
    // two in Cr, with 0.243 and 0.257. Some of these steps are negative, so the magnitude is what
    // counts.
    const struct {
        std::array<int, 3> rgb;
        std::array<double, 3> ycbcr;
        bool textured;
    } cases[] = {
        {{1, 1, -10}, {-0.254, -5.5, 0.891}, false},
        {{2, 0, -3}, {0.256, -1.838, 1.243}, true},
        {{0, 0, 3}, {0.342, 1.5, -0.243}, false},
        {{2, 3, 0}, {2.359, -1.331, -0.257}, true},
    };
    for (const auto& [rgb, ycbcr, textured] : cases) {
        SCOPED_TRACE(testing::Message() << rgb[0] << ", " << rgb[1] << ", " << rgb[2]);
        const auto image = Image<uint8_t, 3>::Generate(32, 32, [step = rgb](int x, int y, int c) {
            return 100 + ((x + y) % 2 == 0 ? step[c] : 0);
        });
        Estimation run(kRgb8);
        run.denoiser.Set(kKeyRGBColorSpace, kColorSpaceYcbcr);
        ASSERT_EQ(run.Step(image), kOk);
        // The step between squares is twice the swing, so the response is 8 x step, not 16 x. The
        // Y step of 0.256 gives (2.048 x 0.20888568 + 0.5) x 16 = 14.8, rounded to 15.
        for (int c = 0; c < 3; ++c) {
            // Without a mark the one group has noise 0: the floor of 0.5 alone.
            const double response = textured ? 8 * std::abs(ycbcr[c]) : 0;
            const auto expected = std::lround((response * 0.20888568 + 0.5) * 16);
            EXPECT_THAT(run.profile.Noise(0, c), Each(expected)) << c;
        }
    }
}

TEST(RgbEstimation, ColorDifferencesAreCentredAndGreyMarksNothing) {
    // Red minus blue is -80 on the left and 80 on the right, where it swings twice as far.
    const auto image = Image<uint8_t, 3>::Generate(32, 16, [](int x, int y, int c) {
        const int sign = (x + y) % 2 == 0 ? 1 : -1;
        return c != 0 ? 100 : x < 16 ? 20 + 4 * sign : 180 + 8 * sign;
    });
    // Set 1 is half of red minus blue, moved up by 128, so the areas lie at bins 88 and 168. Red
    // enters by half: its swings of 4 and 8 become 2 and 4, which give 115 and 222. Bin 128 is
    // halfway along the line between them.
    const Curve redBlue = Estimate(kRgb8, image, {{0, 0, 10, 10}, {16, 0, 10, 10}}).Noise(0, 1);
    EXPECT_NEAR(redBlue[128 - 40], 115, 3);
    EXPECT_NEAR(redBlue[128], (115 + 222) / 2.0, 3);
    EXPECT_NEAR(redBlue[128 + 40], 222, 3);

    // In grey pixels both color differences are 0 everywhere. Since every channel has to step, the
    // noise in the brightness marks no block, and only the floor is left.
    const auto noise = Image<uint8_t>::Random(16, 16, 120, 130);
    const auto grey =
        Image<uint8_t, 3>::Generate(16, 16, [&](int x, int y) { return noise.At(x, y); });
    EXPECT_EQ(Estimate(kRgb8, grey).Noise(0), FlatCurve(8));
}

}  // namespace
}  // namespace pixtune::denoise
