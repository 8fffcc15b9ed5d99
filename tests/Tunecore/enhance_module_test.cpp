// Sharpen, Contrast, LUT and LUT generation, through the exports.
#include <vector>

#include "support/host.h"

namespace pixtune {
namespace {

using host::CameraFile;
using host::Frame;
using host::Handle;
using test::Image;
using test::SameSamples;
using test::ViewOf;
using testing::ElementsAre;
using testing::HasSubstr;

constexpr int kSide = 64;

// Columns 0 to 31 get the left level and 32 to 63 the right one, so the edge lies between two
// samples in the middle of every row.
Frame Step(int left, int right) {
    const auto level = [=](int x, int) { return x < kSide / 2 ? left : right; };
    return ToFrame(Image<uint8_t>::Generate(kSide, kSide, level), ZT_ISP_PIXEL_MONO8);
}

// The six samples of row y around the step.
std::span<const uint8_t> AtStep(const Frame& frame, int y) {
    // Columns 29 to 34, three on each side of the edge. The span points into the frame's bytes, so
    // the frame must outlive it; a temporary passed inside an EXPECT_THAT lasts long enough.
    return {ViewOf<uint8_t>(frame).Pixel(kSide / 2 - 3, y), 6};
}

void WriteInvertingTable(const std::string& path) {
    std::vector<uint8_t> table;
    // Entry i becomes 255 - i, so 55 maps to 200. The counter has to be signed, since an unsigned
    // one would never fall below 0 and end the loop.
    for (int level = 255; level >= 0; --level) table.push_back(level);
    host::WriteFile(path, table);
}

TEST(EnhanceModule, SharpensWithItsParametersInsideItsRegion) {
    Handle sharpen(ZT_ISP_TYPE_SHARPEN, kSide, kSide);
    EXPECT_EQ(sharpen.Get("Version").stInteger.nCurValue, 0x04022B0A);
    sharpen.Set("Radius", 3);
    sharpen.Set("PosAmount", 100);
    sharpen.Set("NegAmount", 100);
    // Radius 3 reaches three samples to each side. The dark half drops by 2, 11 and 29 towards the
    // edge, and the bright half rises by 30, 12 and 3 away from it.
    EXPECT_THAT(AtStep(sharpen.Run(Step(80, 160)), 8), ElementsAre(78, 69, 51, 190, 172, 163));

    sharpen.Set("ThreadNum", 2);
    // The region spans rows and columns 16 to 47. Row 8 lies outside and must keep its input,
    // while row 32 lies inside and must match the result above, now with two threads.
    sharpen.Set("ROIRect", {16, 16, 32, 32});
    const Frame result = sharpen.Run(Step(80, 160));
    EXPECT_EQ(result.pixelType, ZT_ISP_PIXEL_MONO8);
    EXPECT_THAT(AtStep(result, 8), ElementsAre(80, 80, 80, 160, 160, 160));
    EXPECT_THAT(AtStep(result, 32), ElementsAre(78, 69, 51, 190, 172, 163));
}

TEST(EnhanceModule, PassesTheLibrarysRefusalsOn) {
    Handle sharpen(ZT_ISP_TYPE_SHARPEN, kSide, kSide);
    EXPECT_EQ(sharpen.TryRun(host::Scene(ZT_ISP_PIXEL_RGB16, kSide, kSide)), kErrDataType);
    EXPECT_EQ(sharpen.TryRun(host::Scene(ZT_ISP_PIXEL_MONO8, kSide + 1, kSide)), kErrArgument);
    EXPECT_EQ(sharpen.TryProcess(ZT_ISP_PRC_LUT_GEN, ZT_ISP_LUT_GEN_PARAM{}), kApiErrUnsupported);
    // Set accepts the value, and the range error comes with the frame. The radius stays at 22 for
    // the next check as well.
    sharpen.Set("Radius", 22);
    EXPECT_EQ(sharpen.TryRun(Step(0, 0)), kErrRange);
    // The keys go before the pixel type is read: a sized format that no library knows.
    const Frame packed{kSide, kSide, 0x010C0004, std::vector<uint8_t>(kSide * kSide * 3 / 2)};
    EXPECT_EQ(sharpen.TryRun(packed), kErrRange);
    EXPECT_EQ(Handle::TryCreate(ZT_ISP_TYPE_CONTRAST, 7, kSide), kErrCreateParam);
}

TEST(EnhanceModule, EveryStageReportsABadRecordInItsOwnWords) {
    const Frame src = Step(0, 0);
    // One byte short of the 4096 that a 64 x 64 Mono8 result needs.
    std::vector<uint8_t> dst(src.bytes.size() - 1);
    for (const uint32_t type : {ZT_ISP_TYPE_SHARPEN, ZT_ISP_TYPE_CONTRAST, ZT_ISP_TYPE_LUT}) {
        Handle stage(type, kSide, kSide);
        EXPECT_EQ(stage.TryProcess(ZT_ISP_PRC_IMAGE, nullptr), kApiErrArgument);
        ZT_ISP_IMAGE_PARAM param = host::ImageParam(src, dst);
        EXPECT_EQ(stage.TryProcess(ZT_ISP_PRC_IMAGE, param), kApiErrBufferSize);
        // A refusal for a short destination still tells the caller how much room to provide.
        EXPECT_EQ(param.nDstBufLen, src.bytes.size());
        // A short source is found first, and leaves the record alone.
        param = host::ImageParam(src, dst);
        // Source and destination are now both short. The status is the same for either, so only
        // the untouched length of 0 tells which check came first.
        --param.nSrcBufLen;
        EXPECT_EQ(stage.TryProcess(ZT_ISP_PRC_IMAGE, param), kApiErrBufferSize);
        EXPECT_EQ(param.nDstBufLen, 0U);
    }
    Frame unknown = src;
    unknown.pixelType = 0x123;
    EXPECT_EQ(Handle(ZT_ISP_TYPE_SHARPEN, kSide, kSide).TryRun(unknown), kApiErrUnsupported);

    const std::string log = host::ReadLog();
    // The wording differs from stage to stage: Sharpen has a sentence of its own for a short
    // destination, where Contrast and LUT name the size query. Shared error handling would have to
    // keep these texts apart.
    EXPECT_THAT(log, HasSubstr("[Enhance]SharpenProcess GetPixelType failed, enSrcPixelType[123]"));
    EXPECT_THAT(log, HasSubstr("[Enhance]SharpenProcess failed, nDstBufSize is not match"));
    EXPECT_THAT(log, HasSubstr("[Enhance]ContrastProcess GetPixelSize failed, nDstBufSize"));
    EXPECT_THAT(log, HasSubstr("[Enhance]LUTApplyProcess GetPixelSize failed, nDstBufSize"));
}

TEST(EnhanceModule, GeneratesATableThatTheLutStageApplies) {
    // 10-bit samples need 1024 entries of two bytes, 2048 in all, so the buffer size of 2047 given
    // below is one byte short although the vector itself is large enough.
    std::vector<uint16_t> table(1024);
    ZT_ISP_LUT_GEN_PARAM curve{.fGamma = 2,
                               .enPixelType = ZT_ISP_PIXEL_MONO10,
                               .pLutBuf = table.data(),
                               .nLutBufSize = 2047};
    Handle generator(ZT_ISP_TYPE_LUT_GEN, kSide, kSide);
    EXPECT_EQ(generator.TryProcess(ZT_ISP_PRC_LUT_GEN, curve), kApiErrBufferSize);
    // Stops the test on a wrong length, because the next step passes it back as the buffer size.
    ASSERT_EQ(curve.nLutLen, 2048U);
    curve.nLutBufSize = curve.nLutLen;
    generator.Process(ZT_ISP_PRC_LUT_GEN, curve);
    host::WriteFile("square.bin", table);

    Handle lut(ZT_ISP_TYPE_LUT, kSide, kSide);
    lut.Set("LUT", "square.bin");
    const Frame result =
        lut.Run(ToFrame(Image<uint16_t>::Flat(kSide, kSide, 511), ZT_ISP_PIXEL_MONO10));
    // Squaring takes 511 to about 1023 x (511 / 1023)^2 = 255, and the table holds 256. Row 0
    // keeps its 511, so results of the LUT stage have to be read from row 1 on.
    const auto expected =
        Image<uint16_t>::Generate(kSide, kSide, [](int, int y) { return y == 0 ? 511 : 256; });
    EXPECT_TRUE(SameSamples(ViewOf<uint16_t>(result), expected.View()));
    EXPECT_EQ(lut.TryRun(Step(0, 0)), kErrNullPointer) << "the table does not suit Mono8";
}

TEST(EnhanceModule, GenerationLeavesTheRecordAloneWhenItRefuses) {
    uint8_t table[256];
    // The cases separate a pixel type that is unknown, reported as unsupported, from a known one
    // that has no table, reported as a bad argument like the curve values out of range. None of
    // them names nLutLen, which therefore starts at 0.
    const struct {
        ZT_ISP_LUT_GEN_PARAM curve;
        Status status;
    } cases[] = {
        {{1, 0, 0, ZT_ISP_PIXEL_MONO8, nullptr, 256}, kApiErrArgument},
        {{1, 0, 0, 0x12345678, table, 256}, kApiErrUnsupported},
        {{1, 0, 0, ZT_ISP_PIXEL_RGB16, table, 256}, kErrArgument},
        {{0, 0, 0, ZT_ISP_PIXEL_MONO8, table, 256}, kErrArgument},
        {{1, 2, 0, ZT_ISP_PIXEL_MONO8, table, 256}, kErrArgument},
        {{1, 0, 2, ZT_ISP_PIXEL_MONO8, table, 256}, kErrArgument},
    };
    Handle generator(ZT_ISP_TYPE_LUT_GEN, kSide, kSide);
    EXPECT_EQ(generator.TryProcess(ZT_ISP_PRC_LUT_GEN, nullptr), kApiErrArgument);
    // Each case is copied out, since the call needs a record it can write to and the table of
    // cases is const.
    for (auto [curve, status] : cases) {
        EXPECT_EQ(generator.TryProcess(ZT_ISP_PRC_LUT_GEN, curve), status);
        EXPECT_EQ(curve.nLutLen, 0U);
    }
}

TEST(EnhanceModule, TheFirstFrameLoadsTheTableAndAFailedLoadKeepsIt) {
    Handle lut(ZT_ISP_TYPE_LUT, kSide, kSide);
    EXPECT_EQ(lut.TryRun(Step(0, 55)), kApiErrFile);
    // The failed frame above does not spoil the handle: the file is written under the default name
    // and the next frame picks it up.
    WriteInvertingTable("LUT.bin");
    EXPECT_THAT(AtStep(lut.Run(Step(0, 55)), 1), ElementsAre(255, 255, 255, 200, 200, 200));

    std::filesystem::remove("LUT.bin");
    EXPECT_EQ(lut.TrySet("LUT", "missing.bin"), kApiErrFile);
    EXPECT_STREQ(lut.Get("LUT").stString.szCurValue, "LUT.bin");
    // The region covers columns 31 and 32 of rows 0 and 1, one sample on each side of the edge.
    // Only those two change, 0 to 255 and 55 to 200, which also shows that the first table is
    // still in use.
    lut.Set("ROIRect", {31, 0, 2, 2});
    EXPECT_THAT(AtStep(lut.Run(Step(0, 55)), 1), ElementsAre(0, 0, 255, 200, 55, 55));
}

TEST(EnhanceModule, OnlyTheLutStageRunsWithoutARegionKey) {
    WriteInvertingTable("inverse.bin");
    // Stages run in the order listed: Contrast output of 60 and 140 is then inverted to 195 and
    // 115.
    CameraFile({"Contrast", "LUT"})
        .Set("LUT", "LUT", "./inverse.bin")
        .Remove("LUT", "ROIRect")
        .Install("SN1");
    Handle pipeline(ZT_ISP_TYPE_PIPELINE, kSide, kSide, "Model;SN1");
    // Contrast takes the halves to 60 and 140.
    EXPECT_THAT(AtStep(pipeline.Run(Step(80, 120)), 1), ElementsAre(195, 195, 195, 115, 115, 115));

    // Listed after the region, the table is not loaded.
    CameraFile({"LUT"})
        .Remove("LUT", "LUT")
        .Add("LUT", "<String Name='LUT'><FileName>./inverse.bin</FileName></String>")
        .Install("SN3");
    // The status is the one for a stage without a table, not a file error, although inverse.bin
    // exists.
    EXPECT_EQ(Handle(ZT_ISP_TYPE_PIPELINE, kSide, kSide, "Model;SN3").TryRun(Step(80, 120)),
              kErrNullPointer);

    // Contrast cannot do without its region, unlike the LUT stage above, and refuses the frame.
    CameraFile({"Contrast"}).Remove("Contrast", "ROIRect").Install("SN2");
    EXPECT_EQ(Handle(ZT_ISP_TYPE_PIPELINE, kSide, kSide, "Model;SN2").TryRun(Step(80, 120)),
              kErrArgument);
}

}  // namespace
}  // namespace pixtune
