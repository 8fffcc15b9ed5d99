// Noise estimation, profile parsing and spatial denoising through the exports.
#include <cstring>
#include <filesystem>

#include "denoise/profile_file.h"
#include "host/noise_estimation.h"
#include "support/host.h"

namespace pixtune {
namespace {

using host::Frame;
using host::Handle;
using host::NoiseEstimation;
using test::FlatCurve;
using test::Image;
using test::ProfileFile;
using testing::ElementsAre;
using testing::HasSubstr;

// Flat, but for one pixel that stands out by 9.
Frame Spike() {
    // The image is const, yet At hands out a writable pixel: const covers the object and not its
    // samples.
    const auto image = Image<uint8_t>::Flat(32, 32, 100);
    image.At(16, 16) = 109;
    return ToFrame(image, ZT_ISP_PIXEL_MONO8);
}

int SpikeAfter(Handle& handle) {
    // Row 16 of 32 bytes plus column 16 is byte 528, the pixel that Spike raises. In the tests
    // below, 109 there means that it came through unchanged, and 102 that smoothing left 2 of the
    // 9.
    return handle.Run(Spike()).bytes[16 * 32 + 16];
}

// No noise at gain 0, and a standard deviation of 20 at gain 20.
ProfileFile RisingNoise() {
    // Curves hold the deviation in sixteenths, so 320 stands for 20. Gains between 0 and 20 have
    // no curve of their own in this file and must be derived from the two.
    return ProfileFile(kMono8, FlatCurve(0)).Add(20, FlatCurve(320));
}

// Of the differences between samples that lie six bytes apart, which are of one colour.
double Roughness(const Frame& frame) {
    double sum = 0;
    // Starting at 6 keeps i - 6 from wrapping below zero. The bytes become int before the
    // subtraction, so a falling pair gives a negative number for abs and not a huge unsigned one.
    for (size_t i = 6; i < frame.bytes.size(); ++i) {
        sum += std::abs(frame.bytes[i] - frame.bytes[i - 6]);
    }
    // Dividing by all bytes, and not by the six fewer differences, scales frames of equal size
    // alike, and the results are compared only between such frames.
    return sum / static_cast<double>(frame.bytes.size());
}

// One estimated profile goes two ways, into a single handle and into a pipeline's camera file.
// Both get the same keys except for the thread count, so equal output also shows that splitting
// the work leaves no mark on the pixels.
TEST(DenoiseModule, AnEstimatedProfileDenoisesByHandleAndInAThreadedPipeline) {
    const std::pair<uint32_t, int> cases[] = {{ZT_ISP_PIXEL_MONO8, ZT_ISP_DENOISE_SWDCT},
                                              {ZT_ISP_PIXEL_MONO8, ZT_ISP_DENOISE_BF},
                                              {ZT_ISP_PIXEL_RGB8, ZT_ISP_DENOISE_SWDCT},
                                              {ZT_ISP_PIXEL_RGB8, ZT_ISP_DENOISE_BF},
                                              {ZT_ISP_PIXEL_BAYER_RG8, ZT_ISP_DENOISE_SWWALSH},
                                              {ZT_ISP_PIXEL_BAYER_RG8, ZT_ISP_DENOISE_BF}};
    for (const auto& [pixelType, method] : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << pixelType << ", method " << method);
        const Frame noisy = pixelType == ZT_ISP_PIXEL_RGB8
                                ? ToFrame(Image<uint8_t, 3>::Noisy(96, 64, 128, 4, 255), pixelType)
                                : ToFrame(Image<uint8_t>::Noisy(96, 64, 128, 4, 255), pixelType);
        // The file must exist before the name is set below, because setting it on a handle reads
        // the file at once. Each case overwrites it with a profile of its own pixel type.
        host::WriteFile("camera.bin", host::EstimateProfile(noisy));

        Handle handle(ZT_ISP_TYPE_SPATIAL_DENOISE, 96, 64);
        host::CameraFile camera({"SpatialDenoise"});
        handle.Set("NoiseProfile", std::string("camera.bin"));
        camera.Set("SpatialDenoise", "NoiseProfile", "camera.bin");
        const std::pair<const char*, int> keys[] = {{"DenoiseMethod", method},
                                                    {"BayerNoiseCorrect", 1280},
                                                    {"RGBNoiseCorrectLumBF", 512},
                                                    {"RGBNoiseCorrectChromBF", 512}};
        // The same values go to the handle as numbers and to the camera file as text. A key set on
        // one side only would make the byte comparison at the end meaningless.
        for (const auto& [key, value] : keys) {
            handle.Set(key, value);
            camera.Set("SpatialDenoise", key, std::to_string(value));
        }
        // The thread count stays out of the shared keys because it is the one setting meant to
        // differ, 1 against 3.
        handle.Set("ThreadNum", 1);
        camera.Set("SpatialDenoise", "ThreadNum", "3").Install("SN1");

        const Frame clean = handle.Run(noisy);
        EXPECT_THAT(clean,
                    testing::FieldsAre(96, 64, pixelType, testing::SizeIs(noisy.bytes.size())));
        // Noise has to fall by more than 35 percent: a roughness of 4 before must end below 2.6.
        // Without this bound, a stage that merely copied its input would pass the other checks.
        EXPECT_LT(Roughness(clean), 0.65 * Roughness(noisy));
        EXPECT_EQ(Handle(ZT_ISP_TYPE_PIPELINE, 96, 64, "Model;SN1").Run(noisy).bytes, clean.bytes);
    }
}

TEST(DenoiseModule, AnyNumberOfGainsMayFollowEachOther) {
    host::WriteFile("NoiseProfile.bin", RisingNoise().Bytes());
    Handle handle(ZT_ISP_TYPE_SPATIAL_DENOISE, 32, 32);
    // Counting in halves keeps the gains exact, with no rounding error building up. The 41 steps
    // run from 0 to 20, and the 39 between the ends have no curve in the file.
    for (int halves = 0; halves <= 40; ++halves) {
        const float gain = static_cast<float>(halves) / 2;
        handle.Set("Gain", gain);
        // The first frame meets a new gain and the second repeats it, so both deriving a curve and
        // using it again are covered.
        for (int frame = 0; frame < 2; ++frame) {
            // The change falls between 23 halves, a gain of 11.5 that still leaves 109, and 24
            // halves, a gain of 12 that gives 102.
            EXPECT_EQ(SpikeAfter(handle), gain < 12 ? 109 : 102) << gain;
        }
    }
}

// The working copy needs room for one gain more than the file has.
TEST(DenoiseModule, OnlyAFullProfileRefusesGainsThatItLacks) {
    ProfileFile profile(kMono8);
    // Nineteen gains leave one place free, as the twentieth, added further down, makes the profile
    // full.
    for (int gain = 1; gain <= 19; ++gain) profile.Add(static_cast<float>(gain), FlatCurve(320));
    host::WriteFile("NoiseProfile.bin", profile.Bytes());
    Handle handle(ZT_ISP_TYPE_SPATIAL_DENOISE, 32, 32);
    // The file has the whole gains 1 to 19, so none of these is in it: a repeat, a new one, one
    // below the range, one above it and a return. Four different gains pass through one free
    // place, so it must be reusable. All curves are equal, hence the same 102 throughout.
    for (const float gain : {1.5F, 1.5F, 2.5F, 0.0F, 30.0F, 2.5F}) {
        handle.Set("Gain", gain);
        EXPECT_EQ(SpikeAfter(handle), 102) << gain;
    }

    host::WriteFile("full.bin", profile.Add(20, FlatCurve(320)).Bytes());
    handle.Set("NoiseProfile", std::string("full.bin"));
    // The gain is still 2.5 from the loop. It needs a place of its own, and twenty stored gains
    // leave none.
    EXPECT_EQ(handle.TryRun(Spike()), Status{ZT_ISP_E_PROFILE_FULL});
    // Gain 20 is in the file itself, so even a full profile serves it.
    handle.Set("Gain", 20.0F);
    EXPECT_EQ(SpikeAfter(handle), 102);
}

TEST(DenoiseModule, TheProfileIsLoadedWhenSetOrFirstNeededAndThenKept) {
    Handle handle(ZT_ISP_TYPE_SPATIAL_DENOISE, 32, 32);
    handle.Set("Gain", 15.0F);
    // The failure does not stick: once the file is there, the next frame tries again and loads it,
    // without another Set.
    EXPECT_EQ(handle.TryRun(Spike()), kApiErrFile);
    host::WriteFile("NoiseProfile.bin", RisingNoise().Bytes());
    EXPECT_EQ(SpikeAfter(handle), 102);

    // With the file gone from disk, the 102 below can only come from the profile already in
    // memory. The failed Set must replace neither that profile nor the name.
    std::filesystem::remove("NoiseProfile.bin");
    EXPECT_EQ(handle.TrySet("NoiseProfile", std::string("missing.bin")), kApiErrFile);
    EXPECT_STREQ(handle.Get("NoiseProfile").stString.szCurValue, "NoiseProfile.bin");
    EXPECT_EQ(SpikeAfter(handle), 102);

    // Zero noise at the current gain of 15 makes the switch visible, as the spike now stays at
    // 109.
    host::WriteFile("quiet.bin", ProfileFile(kMono8).Add(15, FlatCurve(0)).Bytes());
    handle.Set("NoiseProfile", std::string("quiet.bin"));
    EXPECT_EQ(SpikeAfter(handle), 109);
    // A file with a single gain serves just that gain. With no second curve to derive from, even
    // half a step away is refused.
    handle.Set("Gain", 15.5F);
    EXPECT_EQ(handle.TryRun(Spike()), Status{ZT_ISP_E_GAIN});
}

TEST(DenoiseModule, RefusesWhatItCannotDenoiseWith) {
    Handle handle(ZT_ISP_TYPE_SPATIAL_DENOISE, 32, 32);
    // Without "NoiseProfile.bin": the profile is loaded after the keys and before the pixel type.
    const Frame packed{32, 32, 0x010C0004, std::vector<uint8_t>(32 * 32 * 3 / 2)};
    EXPECT_EQ(handle.TryRun(packed), kApiErrFile);
    // Set takes the value and the frame refuses it. As the profile is still absent, the range
    // error also shows that keys are checked before the file is loaded.
    handle.Set("RGBStrengthLumSD", 101);
    EXPECT_EQ(handle.TryRun(packed), kErrRange);
    // Back in range, or the range error would hide every status expected below.
    handle.Set("RGBStrengthLumSD", 100);
    // The file comes by value because it is cut, or padded with zeros, to the given length. The
    // status is that of the frame, where length and pixel type are judged.
    const auto runWith = [&](std::vector<uint8_t> file, size_t length) {
        file.resize(length);
        host::WriteFile("p.bin", file);
        handle.Set("NoiseProfile", std::string("p.bin"));
        return handle.TryRun(Spike());
    };
    // The last length is one byte below the 42240 that this pixel type needs.
    for (const size_t length : {0, 152, 42239}) {
        EXPECT_EQ(runWith(RisingNoise().Bytes(), length), Status{ZT_ISP_E_PROFILE_LENGTH});
    }
    EXPECT_EQ(runWith(ProfileFile(kMono12, FlatCurve(0)).Bytes(), 42240),
              Status{ZT_ISP_E_PROFILE_PIXEL_TYPE});
    // Extra bytes at the end are accepted, so the length is a minimum. This also leaves a usable
    // profile for the checks that follow.
    EXPECT_EQ(runWith(RisingNoise().Bytes(), 50000), kOk);

    const Frame frame = Spike();
    std::vector<uint8_t> small(32 * 32 - 1);
    ZT_ISP_IMAGE_PARAM param = host::ImageParam(frame, small);
    EXPECT_EQ(handle.TryProcess(ZT_ISP_PRC_IMAGE, param), kApiErrBufferSize);
    EXPECT_EQ(param.nDstBufLen, 32U * 32);
    // Every ordered comparison with NaN is false, so a check that only looks for values outside a
    // range would let it through.
    handle.Set("Gain", NAN);
    EXPECT_EQ(handle.TryRun(frame), Status{ZT_ISP_E_GAIN});

    // A camera file without the key leaves the stage with no profile at all. That gives a null
    // pointer error, where a lone handle reports a file error.
    host::CameraFile({"SpatialDenoise"}).Remove("SpatialDenoise", "NoiseProfile").Install("SN1");
    EXPECT_EQ(Handle(ZT_ISP_TYPE_PIPELINE, 32, 32, "Model;SN1").TryRun(frame), kErrNullPointer);
}

TEST(DenoiseModule, EstimationReportsItsLengthsWithTheLastImage) {
    const std::array<uint32_t, 3> cases[] = {{ZT_ISP_PIXEL_MONO12, 42240, 2304},
                                             {ZT_ISP_PIXEL_BAYER_RG8, 42240, 2304},
                                             {ZT_ISP_PIXEL_RGB8, 165632, 0}};
    // Widening to 64 bits lets the flag and the lengths share one array without a narrowing
    // conversion.
    const auto outcome = [](const ZT_ISP_NOISE_EST_PARAM& record) {
        return std::array<int64_t, 3>{record.out_flag, record.nNoiseProfileLen,
                                      record.nUSBNoiseProfileLen};
    };
    for (const auto& [pixelType, length, usbLength] : cases) {
        const Frame field = host::FlatField(pixelType, 16, 12);
        NoiseEstimation estimation(field, 2);
        EXPECT_THAT(outcome(estimation.Add(field, 6)), ElementsAre(0, 0, 0));
        // The gains arrive as 6 and then 3, yet the parsed table below lists 3 before 6, so the
        // profile is ordered by gain and not by arrival.
        EXPECT_THAT(outcome(estimation.Add(field, 3)), ElementsAre(1, length, usbLength));

        std::vector<uint8_t>& profile = estimation.profile;
        // Marks in otherwise unused places show where the parser looks: byte 4 comes back as
        // reserved1, and byte 87 as reserved2[7].
        profile[4] = 44;
        profile[87] = 87;
        ZT_ISP_NOISE_PROFILE_PARSE_PARAM parsed{profile.data(), length};
        Handle(ZT_ISP_TYPE_NOISE_PROFILE_PARSE, 8, 8)
            .Process(ZT_ISP_PRC_NOISE_PROFILE_PARSE, parsed);
        const bool rgb = usbLength == 0;
        EXPECT_THAT((std::array{parsed.nVersion, parsed.reserved1, parsed.nWidth, parsed.nHeight,
                                parsed.nKind, parsed.nCurveSetNum, parsed.nGainCount}),
                    ElementsAre(273, 44, 16, 12, 1, rgb ? 3 : 1, 2));
        EXPECT_EQ(parsed.enPixelType, pixelType);
        EXPECT_THAT(std::span(parsed.pGainTable, 2), ElementsAre(3, 6));
        EXPECT_EQ(parsed.pCurveLenTable[1], 256);
        // The parsed pointers lead into the profile's own buffer and are no copies, so they last
        // only as long as that buffer does.
        EXPECT_EQ(static_cast<void*>(parsed.pCurveBlockB), &profile[rgb ? 83712 : 21760]);
        EXPECT_EQ(parsed.reserved2[7], 87);

        // A length one byte short is refused. The call goes through the estimation handle, which
        // parses profiles as well.
        parsed.nNoiseProfileLen -= 1;
        EXPECT_EQ(estimation.handle.TryProcess(ZT_ISP_PRC_NOISE_PROFILE_PARSE, parsed),
                  Status{ZT_ISP_E_PROFILE_LENGTH});
    }
}

// Every same-colour response of squares of 2 x 2 pixels, 16 apart, is 128. The tree's limit of 100
// leaves them out, as does 128; from 129 on they give a deviation of 128 x 13 / 64 = 26.
TEST(DenoiseModule, EstimationPushesItsNoiseThreshold) {
    const auto squares = Image<uint8_t>::Generate(
        32, 32, [](int x, int y) { return (x / 2 + y / 2) % 2 == 0 ? 136 : 120; });
    const Frame field = ToFrame(squares, ZT_ISP_PIXEL_BAYER_RG8);
    NoiseEstimation estimation(field);
    const auto level = [&] {
        EXPECT_EQ(estimation.Add(field).out_flag, 1);
        int32_t stored = 0;
        // Copying the bytes avoids reading an int32_t through a pointer into a byte buffer, which
        // alignment and aliasing rules forbid.
        std::memcpy(&stored, &estimation.profile[384], sizeof(stored));
        return stored;
    };
    EXPECT_EQ(level(), 0);
    estimation.handle.Set("BayerNoiseThreshold", 128);
    EXPECT_EQ(level(), 0);
    estimation.handle.Set("BayerNoiseThreshold", 129);
    EXPECT_EQ(level(), 26 * 16);
}

TEST(DenoiseModule, EstimationChecksItsRecordAndTellsTheNeedOfSmallBuffers) {
    const Frame field = host::FlatField(ZT_ISP_PIXEL_MONO8, 16, 16);
    NoiseEstimation estimation(field);
    // One record gathers faults from here on, and each new fault is reported ahead of those still
    // in it. The expected statuses therefore trace the order of the checks from last to first.
    ZT_ISP_NOISE_EST_PARAM record = estimation.Record(field, 0);
    const auto step = [&] { return estimation.handle.TryProcess(ZT_ISP_PRC_NOISE_EST, record); };

    // Columns 9 to 16 are one too many for a width of 16, whose last column is 15.
    const ZT_ISP_ROI_RECT pastTheEdge{9, 0, 8, 8};
    record.pROI = &pastTheEdge;
    record.nROINum = 1;
    EXPECT_EQ(step(), Status{ZT_ISP_E_ROI_SIZE});
    estimation.handle.Set("ThreadNum", 1);
    EXPECT_EQ(step(), Status{ZT_ISP_E_ESTIMATION_ORDER});

    record.nUSBNoiseProfileSize = 2303;
    EXPECT_EQ(step(), kApiErrBufferSize);
    // The needed size overwrites the size field itself, which also repairs the record. For the
    // main profile it goes into a separate length, and the short size stays.
    EXPECT_EQ(record.nUSBNoiseProfileSize, 2304U);
    record.nNoiseProfileSize = 42239;
    EXPECT_EQ(step(), kApiErrBufferSize);
    EXPECT_EQ(record.nNoiseProfileLen, 42240U);
    record.enPixelType = 0;
    EXPECT_EQ(step(), kApiErrUnsupported);
    record.enPixelType = ZT_ISP_PIXEL_MONO12;
    EXPECT_EQ(step(), kApiErrBufferSize);
    // The keys go before the pixel type is read: a sized format that no library knows.
    record.enPixelType = 0x010C0004;
    // At 1.5 bytes a pixel, 16 x 16 would need 384 bytes of a 256-byte source and fail on its
    // length first; 8 x 16 needs 192.
    record.nWidth = 8;
    estimation.handle.Set("BayerNoiseThreshold", 4096);
    EXPECT_EQ(step(), kErrRange);
    record.pUSBNoiseProfile = nullptr;
    EXPECT_EQ(step(), kApiErrArgument);
}

TEST(DenoiseModule, EachTypeServesItsOwnProcessTypes) {
    const std::pair<uint32_t, std::vector<uint32_t>> served[] = {
        {ZT_ISP_TYPE_NOISE_ESTIMATE, {2, 3, 4}},
        {ZT_ISP_TYPE_NOISE_PROFILE_PARSE, {4}},
        {ZT_ISP_TYPE_SPATIAL_DENOISE, {1}}};
    for (const auto& [ispType, prcTypes] : served) {
        Handle handle(ispType, 8, 8);
        EXPECT_EQ(handle.Get("Version").stInteger.nCurValue, 0x04222B0A);
        std::vector<uint32_t> found;
        for (uint32_t prcType = 0; prcType <= 10; ++prcType) {
            // An unknown pixel type would also be answered with kApiErrUnsupported, so the first
            // word holds a known one. Any other status, even a failure, counts as served.
            std::array<uint64_t, 32> record{ZT_ISP_PIXEL_MONO8};  // nothing else is filled in
            if (handle.TryProcess(prcType, record) != kApiErrUnsupported) found.push_back(prcType);
        }
        EXPECT_EQ(found, prcTypes);
    }
}

TEST(DenoiseModule, LogsTheInputsOfAFailure) {
    {
        Handle handle(ZT_ISP_TYPE_NOISE_ESTIMATE, 8, 8);
        // From 0 to 20 in steps of 1 makes 21 gains with both ends counted, one more than a
        // profile can take.
        EXPECT_EQ(handle.TryProcess(ZT_ISP_PRC_NOISE_EST_INIT,
                                    ZT_ISP_NOISE_EST_INIT_PARAM{ZT_ISP_PIXEL_MONO8, 0, 20, 1}),
                  Status{ZT_ISP_E_GAIN_COUNT});
    }
    EXPECT_THAT(host::ReadLog(),
                HasSubstr("[Denoise]NoiseEstInitProcess Process failed," + std::string(67, ' ') +
                          "enPixelType[1080001], fGainMin[0.000000], fGainMax[20.000000], "
                          "fGainStep[1.000000], nRet[10402004]"));
}

}  // namespace
}  // namespace pixtune
