// The stages "CFA" and "DDS", through the exports.
#include <array>
#include <string_view>

#include "support/host.h"

namespace pixtune {
namespace {

using host::CameraFile;
using host::Frame;
using host::Handle;
using testing::HasSubstr;
using testing::Not;

// One Bayer input format. A sample takes one byte at depth 8 and two bytes at any greater depth.
struct Source {
    uint32_t pixelType;
    int depth;
    // The colours of the repeating 2 x 2 cell, row by row: with GRBG the even rows run G R and the
    // odd rows run B G.
    std::string_view cell;
};

// clang-format off
constexpr Source kSources[] = {
    {0x01080008, 8,  "GRBG"}, {0x01080009, 8,  "RGGB"}, {0x0108000A, 8,  "GBRG"}, {0x0108000B, 8,  "BGGR"},
    {0x0110000C, 10, "GRBG"}, {0x0110000D, 10, "RGGB"}, {0x0110000E, 10, "GBRG"}, {0x0110000F, 10, "BGGR"},
    {0x01100010, 12, "GRBG"}, {0x01100011, 12, "RGGB"}, {0x01100012, 12, "GBRG"}, {0x01100013, 12, "BGGR"},
    {0x0110002E, 16, "GRBG"}, {0x0110002F, 16, "RGGB"}, {0x01100030, 16, "GBRG"}, {0x01100031, 16, "BGGR"},
};
// clang-format on

// In the order of "DstPixelType".
constexpr struct {
    uint32_t pixelType;
    // Storage width of a sample, not its range: a 10-bit source still holds 10-bit values in a
    // 16-bit output.
    int bits;
    // Sample order in memory. The character 0 is a fourth sample that must come out as zero.
    std::string_view pixel;
} kOutputs[] = {{0x02180014, 8, "RGB"},   {0x02200016, 8, "RGB0"}, {0x02300033, 16, "RGB"},
                {0x02400064, 16, "RGB0"}, {0x02180015, 8, "BGR"},  {0x02200017, 8, "BGR0"},
                {0x0230004B, 16, "BGR"},  {0x02400051, 16, "BGR0"}};

// Appends one channel of the colour (200, 120, 40), scaled to `depth`.
void Append(std::vector<uint8_t>& bytes, char channel, int depth) {
    const int level = channel == 'R' ? 200 : channel == 'G' ? 120 : channel == 'B' ? 40 : 0;
    // Red, 200, becomes 800 at depth 10, 3200 at depth 12 and 51200 at depth 16.
    const int sample = level << (depth - 8);
    // Low byte first: 3200 is 0x0C80, stored as 0x80, 0x0C.
    bytes.push_back(static_cast<uint8_t>(sample));
    if (depth > 8) bytes.push_back(static_cast<uint8_t>(sample >> 8));
}

Frame PlainMosaic(const Source& source, uint32_t width, uint32_t height) {
    Frame frame{width, height, source.pixelType};
    for (uint32_t i = 0; i < width * height; ++i) {
        // The row's parity picks the half of the cell and the column's parity the letter within
        // it. With width 53, i = 54 is row 1, column 1, so the index is 1 * 2 + 1 = 3.
        Append(frame.bytes, source.cell[i / width % 2 * 2 + i % width % 2], source.depth);
    }
    return frame;
}

// Runs every source to every output, and expects the colour at every pixel.
void ExpectEveryFormatKeepsItsColour(Handle& handle, uint32_t width, uint32_t height) {
    for (const Source& source : kSources) {
        const Frame mosaic = PlainMosaic(source, width, height);
        // The index doubles as the key's value, so moving an entry of kOutputs would pair a
        // setting with the wrong format.
        for (int32_t dst = 0; dst < std::ssize(kOutputs); ++dst) {
            SCOPED_TRACE(testing::Message() << std::hex << source.pixelType << " to " << dst);
            const auto& output = kOutputs[dst];
            handle.Set("DstPixelType", dst);
            // An 8-bit mosaic is not widened to 16 bits, so these pairs must be refused and have
            // no result to compare.
            if (source.depth == 8 && output.bits == 16) {
                EXPECT_EQ(handle.TryRun(mosaic), kApiErrUnsupported);
                continue;
            }
            std::vector<uint8_t> expected;
            for (size_t i = 0; i < width * height * output.pixel.size(); ++i) {
                // An 8-bit output brings the sample down to 8 bits, while a 16-bit one keeps the
                // source's scale: red from a 10-bit mosaic is 200 in the first and 800 in the
                // second.
                Append(expected, output.pixel[i % output.pixel.size()],
                       output.bits == 8 ? 8 : source.depth);
            }
            const Frame result = handle.Run(mosaic);
            EXPECT_EQ(std::tie(result.width, result.height, result.pixelType),
                      std::tie(width, height, output.pixelType));
            EXPECT_TRUE(result.bytes == expected);
        }
    }
}

// A whole curve is 256 values of 32 bits, and DDS refuses a file with 255. Level 0 stands for no
// noise, so a flat colour must survive it exactly.
void WriteCurve(const std::string& path, uint32_t level, size_t points = 256) {
    host::WriteFile(path, std::vector<uint32_t>(points, level));
}

int CountIn(const std::string& log, std::string_view text) {
    int found = 0;
    // The search resumes one character after the last hit, so overlapping matches would be counted
    // too.
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++found;
    return found;
}

TEST(CfaModule, KeepsAConstantColourInEveryFormatAndMethod) {
    // Made for the larger of the two sizes, and the same handle then takes 52 x 30 as well. At 53
    // x 31 the last column and row end in the middle of a Bayer cell, which exercises the borders.
    Handle handle(ZT_ISP_TYPE_CFA, 53, 31);
    handle.Set("ThreadNum", 1);
    for (const int32_t method :
         {ZT_ISP_CFA_NEAREST, ZT_ISP_CFA_BILINEAR, ZT_ISP_CFA_H, ZT_ISP_CFA_NH}) {
        SCOPED_TRACE(method);
        handle.Set("Method", method);
        ExpectEveryFormatKeepsItsColour(handle, 52, 30);
        ExpectEveryFormatKeepsItsColour(handle, 53, 31);
    }
}

TEST(CfaModule, RefusesBadFormatsAndPassesOnTheLibrarysStatuses) {
    const Frame mosaic = host::Scene(ZT_ISP_PIXEL_BAYER_RG8, 16, 16);
    Handle handle(ZT_ISP_TYPE_CFA, 16, 16);
    EXPECT_EQ(handle.Get("Version").stInteger.nCurValue, 0x08A02B2E);
    EXPECT_EQ(handle.TryProcess(ZT_ISP_PRC_IMAGE, nullptr), kApiErrArgument);
    EXPECT_EQ(handle.TryRun(host::Scene(ZT_ISP_PIXEL_MONO8, 16, 16)), kApiErrUnsupported);
    // The formats are checked before the buffers.
    const Frame mono = host::Scene(ZT_ISP_PIXEL_MONO8, 16, 16);
    std::vector<uint8_t> rgb(16 * 16 * 3);
    // The one-byte source would give kApiErrBufferSize if lengths were looked at first.
    ZT_ISP_IMAGE_PARAM shortMono = host::ImageParam(16, 16, ZT_ISP_PIXEL_MONO8,
                                                    std::span(mono.bytes).first(1), std::span(rgb));
    EXPECT_EQ(handle.TryProcess(ZT_ISP_PRC_IMAGE, shortMono), kApiErrUnsupported);
    // Two columns wider than the handle was made for. The status is the library's own, handed on
    // unchanged.
    EXPECT_EQ(handle.TryRun(host::Scene(ZT_ISP_PIXEL_BAYER_RG8, 18, 16)), kErrImageSize);
    // The key accepts 6, and the refusal comes only when a frame runs.
    handle.Set("Method", 6);
    EXPECT_EQ(handle.TryRun(mosaic), kErrRange);
    // The values just outside the valid 0 to 7. Method is still 6 here, so getting
    // kApiErrUnsupported instead of kErrRange also shows that the output format is resolved before
    // the method is judged.
    for (const int32_t dst : {-1, 8}) {
        handle.Set("DstPixelType", dst);
        EXPECT_EQ(handle.TryRun(mosaic), kApiErrUnsupported);
    }
    EXPECT_EQ(Handle::TryCreate(ZT_ISP_TYPE_CFA, 3, 16), kErrCreateParam);
    // 65536 x 65536 is 2^32 pixels, too many for a 32-bit count, and this has a status apart from
    // that of a bad width.
    EXPECT_EQ(Handle::TryCreate(ZT_ISP_TYPE_CFA, 65536, 65536), kErrOverflow);
}

TEST(CfaModule, LogsEachStepInItsOwnWordsAndDdsOnlyTheLibrarysFailure) {
    host::SetLogLevel(3);
    // DDS cannot run without a curve, and a file error would hide the library calls whose log
    // lines are wanted.
    WriteCurve("NoiseCurve.bin", 0);
    const Frame mosaic = host::Scene(ZT_ISP_PIXEL_BAYER_RG8, 16, 16);
    {
        // Both handles go through a null record, a mono source, a library failure and a good run,
        // so that their log lines can be set against each other.
        Handle demosaic(ZT_ISP_TYPE_CFA, 16, 16);
        demosaic.Set("ThreadNum", 2);
        demosaic.Set("Method", ZT_ISP_CFA_NEAREST);
        EXPECT_EQ(demosaic.TryProcess(ZT_ISP_PRC_IMAGE, nullptr), kApiErrArgument);
        EXPECT_EQ(demosaic.TryRun(host::Scene(ZT_ISP_PIXEL_MONO8, 16, 16)), kApiErrUnsupported);
        // One row too many: this gets past the module's own format checks and fails inside the
        // library, which produces the KRACFA_Process failure line.
        EXPECT_EQ(demosaic.TryRun(host::Scene(ZT_ISP_PIXEL_BAYER_RG8, 16, 17)), kErrImageSize);
        demosaic.Run(mosaic);

        Handle dds(ZT_ISP_TYPE_DDS, 16, 16);
        EXPECT_EQ(dds.TryProcess(ZT_ISP_PRC_IMAGE, nullptr), kApiErrArgument);
        EXPECT_EQ(dds.TryRun(host::Scene(ZT_ISP_PIXEL_MONO8, 16, 16)), kApiErrUnsupported);
        dds.Run(mosaic);
        dds.Set("PointNum", 0);
        EXPECT_EQ(dds.TryRun(mosaic), Status{ZT_ISP_E_DDS_POINT_NUM});
    }
    const std::string log = host::ReadLog();
    // Each text is looked for in the whole log, so their order is not checked. A text that ends in
    // an open bracket stops before a thread count or a running time, which need not be the same on
    // each run.
    for (const char* line : {
             "[CFA]SetValue strKey[ThreadNum], value[2], nRet[0x00000000]",
             "[CFA]CreateCFA success, ModuEnable[1], Width[16], height[16], nThreadNum[",
             "[CFA]CreateCFA success, ModuEnable[2], Width[16], height[16], nThreadNum[",
             "[CFA]SetValue strKey[Method], value[0], nRet[0x00000000]",
             "[CFA]Invalid Param",
             "[CFA]Process failed, enISPType[0x00020005], enPrcType[1], nRet[0x80000004]",
             "[CFA]GetAlgrDataType failed, enSrcPixelType[1080001], nDstPixelType[0], "
             "nRet[0x80000001]",
             "KRACFA_Process failed, PrcType[1], enSrcPixelType[1080009], "
             "enDstPixelType[2180014], nRet[0x10000008]",
             "KRACFA_Process success, PrcType[1], enSrcPixelType[1080009], "
             "enDstPixelType[2180014], cost[",
             "[CFA]Process success, enISPType[0x00020005], enPrcType[1]",
             "[CFA]Process failed, enISPType[0x00020009], enPrcType[1], nRet[0x80000004]",
             "[CFA]Process failed, enISPType[0x00020009], enPrcType[1], nRet[0x80000001]",
             "KRACFA_Process success, PrcType[3], enSrcPixelType[1080009], "
             "enDstPixelType[2180014], cost[",
             "[CFA]Process success, enISPType[0x00020009], enPrcType[1]",
             "KRACFA_Process failed, PrcType[3], enSrcPixelType[1080009], "
             "enDstPixelType[2180014], nRet[0x10401001]",
         }) {
        EXPECT_THAT(log, HasSubstr(line));
    }
    // Both stages met a null record and a mono source, so a count of 1 shows that DDS logged
    // neither cause, only the general failure.
    EXPECT_EQ(CountIn(log, "[CFA]Invalid Param"), 1);
    EXPECT_EQ(CountIn(log, "[CFA]GetAlgrDataType failed"), 1);
}

// Offers a source, then a destination, that is one byte short.
void ExpectShortBuffersRefused(uint32_t ispType) {
    Handle handle(ispType, 16, 12);
    handle.Set("DstPixelType", ZT_ISP_DST_BGRA16);
    const Frame mosaic = host::Scene(ZT_ISP_PIXEL_BAYER_GB12, 16, 12);
    std::vector<uint8_t> output(1535);
    ZT_ISP_IMAGE_PARAM param = host::ImageParam(mosaic, output);
    --param.nSrcBufLen;
    EXPECT_EQ(handle.TryProcess(ZT_ISP_PRC_IMAGE, param), kApiErrBufferSize);
    // A short source ends the call before an output size is reported.
    EXPECT_EQ(param.nDstBufLen, 0U);
    ++param.nSrcBufLen;
    EXPECT_EQ(handle.TryProcess(ZT_ISP_PRC_IMAGE, param), kApiErrBufferSize);
    // This call fails too, yet it reports the needed size and format, so a host can allocate a
    // buffer and call again.
    EXPECT_EQ(param.nDstBufLen, 1536U);
    EXPECT_EQ(param.enDstPixelType, ZT_ISP_PIXEL_BGRA16);
}

TEST(CfaModule, ReportsShortBuffersWhichOnlyCfaLogs) {
    WriteCurve("NoiseCurve.bin", 0);
    // DDS has to go first: once CFA has written its lines, the check that they are absent would
    // fail.
    ExpectShortBuffersRefused(ZT_ISP_TYPE_DDS);
    EXPECT_THAT(host::ReadLog(), Not(HasSubstr("is not correct")));

    ExpectShortBuffersRefused(ZT_ISP_TYPE_CFA);
    const std::string log = host::ReadLog();
    EXPECT_THAT(log, HasSubstr("[CFA]nSrcBufLen is not correct, enSrcPixelType[1100012], "
                               "nSrcWidth[16], nSrcHeight[12], nSrcBufLen[383], NeedSize[384]"));
    EXPECT_THAT(log, HasSubstr("[CFA]nDstBufLen is not correct, enDstPixelType[2400051], "
                               "nDstWidth[16], nDstHeight[12], nDstBufSize[1535], NeedSize[1536]"));
    EXPECT_THAT(
        log,
        HasSubstr("[CFA]Process failed, enISPType[0x00020005], enPrcType[1], nRet[0x80000002]"));
}

TEST(CfaModule, SizesAPipelinesOutputByDstPixelType) {
    CameraFile({"CFA"}).Set("CFA", "DstPixelType", "1").Install("SN1");
    Handle pipeline(ZT_ISP_TYPE_PIPELINE, 640, 480, "Model;SN1");
    const Frame mosaic = host::Scene(ZT_ISP_PIXEL_BAYER_RG8, 640, 480);
    // Too short on purpose, since the refusal is what reports the needed size.
    std::vector<uint8_t> output(1);
    ZT_ISP_IMAGE_PARAM param = host::ImageParam(mosaic, output);
    EXPECT_EQ(pipeline.TryProcess(ZT_ISP_PRC_IMAGE, param), kApiErrBufferSize);
    // DstPixelType 1 is the 8-bit format of four samples, so 640 x 480 x 4. The three-sample
    // default would give 921600.
    EXPECT_EQ(param.nDstBufLen, 1228800U);
}

TEST(CfaModule, GivesInAPipelineWhatItGivesChainedByHand) {
    // Method 1 and DstPixelType 4 must select the same settings as the bilinear and BGR8 constants
    // given to the separate handle below, or the two results could not match.
    CameraFile({"CFA", "Sharpen"})
        .Set("CFA", "Method", "1")
        .Set("CFA", "DstPixelType", "4")
        .Install("SN1");
    Handle pipeline(ZT_ISP_TYPE_PIPELINE, 96, 64, "Model;SN1");
    Handle demosaic(ZT_ISP_TYPE_CFA, 96, 64);
    demosaic.Set("Method", ZT_ISP_CFA_BILINEAR);
    demosaic.Set("DstPixelType", ZT_ISP_DST_BGR8);
    Handle sharpen(ZT_ISP_TYPE_SHARPEN, 96, 64);

    // The second frame is larger, so the buffer between the stages has to grow.
    for (const Frame& mosaic : {host::Scene(ZT_ISP_PIXEL_BAYER_GB12, 64, 48),
                                host::Scene(ZT_ISP_PIXEL_BAYER_RG8, 96, 64)}) {
        const Frame colour = demosaic.Run(mosaic);
        const Frame result = pipeline.Run(mosaic);
        EXPECT_EQ(result.pixelType, ZT_ISP_PIXEL_BGR8);
        EXPECT_TRUE(result.bytes == sharpen.Run(colour).bytes);
        // Sharpening has to change something, otherwise a pipeline that skipped it would also pass
        // the comparison above.
        EXPECT_FALSE(result.bytes == colour.bytes);
    }
}

TEST(CfaModule, LetsNoCameraFileOverrideTheDataType) {
    CameraFile({"CFA"})
        .Add("CFA", R"(<Integer Name="Wide"><AlgorithmIndex>0x03010003</AlgorithmIndex>
                       <CurValue>13</CurValue><DefaultValue>13</DefaultValue>
                       <MinValue>0</MinValue><MaxValue>35</MaxValue></Integer>)")
        .Install("SN1");
    const Frame mosaic = host::Scene(ZT_ISP_PIXEL_BAYER_RG8, 32, 16);
    // A lone CFA stage without the extra key is the reference, so equal bytes mean that the file's
    // 13 had no effect.
    EXPECT_EQ(Handle(ZT_ISP_TYPE_PIPELINE, 32, 16, "Model;SN1").Run(mosaic).bytes,
              Handle(ZT_ISP_TYPE_CFA, 32, 16).Run(mosaic).bytes);
}

// The phase goes before the camera's own keys, so a file may give another.
TEST(CfaModule, LetsACameraFileSetThePhase) {
    CameraFile({"CFA"})
        .Add("CFA", R"(<Integer Name="Phase"><AlgorithmIndex>0x03010002</AlgorithmIndex>
                       <CurValue>0</CurValue><DefaultValue>0</DefaultValue>
                       <MinValue>0</MinValue><MaxValue>3</MaxValue></Integer>)")
        .Install("SN1");
    Frame mosaic = host::Scene(ZT_ISP_PIXEL_BAYER_RG8, 32, 16);
    const Frame result = Handle(ZT_ISP_TYPE_PIPELINE, 32, 16, "Model;SN1").Run(mosaic);
    // Only the label changes, not the bytes. Phase 0 from the file should make the pipeline read
    // the RG mosaic just as a lone stage reads it when it is called GR.
    mosaic.pixelType = ZT_ISP_PIXEL_BAYER_GR8;
    EXPECT_EQ(result.bytes, Handle(ZT_ISP_TYPE_CFA, 32, 16).Run(mosaic).bytes);
}

TEST(DdsModule, KeepsAConstantColourInEveryFormatWhenThereIsNoNoise) {
    // Must be written before the first run, which is when the stage looks for its curve.
    WriteCurve("NoiseCurve.bin", 0);
    Handle handle(ZT_ISP_TYPE_DDS, 52, 30);
    handle.Set("ThreadNum", 2);
    ExpectEveryFormatKeepsItsColour(handle, 52, 30);
}

TEST(DdsModule, FailsUntilAWholeCurveLoadsAndThenKeepsIt) {
    const Frame mosaic = host::Scene(ZT_ISP_PIXEL_BAYER_RG8, 32, 16);
    {
        Handle handle(ZT_ISP_TYPE_DDS, 32, 16);
        // Creating the handle works without a curve, and the missing file shows only when a frame
        // runs. A failed load is not final, as the next run tries again.
        EXPECT_EQ(handle.TryRun(mosaic), kApiErrFile);
        // One value short of a whole curve.
        WriteCurve("NoiseCurve.bin", 512, 255);
        EXPECT_EQ(handle.TryRun(mosaic), kApiErrFile);
        WriteCurve("NoiseCurve.bin", 512);
        const Frame denoised = handle.Run(mosaic);
        // Differs from a plain demosaic, which proves that the curve of level 512 really takes
        // effect.
        EXPECT_NE(denoised.bytes, Handle(ZT_ISP_TYPE_CFA, 32, 16).Run(mosaic).bytes);

        WriteCurve("Quiet.bin", 0);
        handle.Set("NoiseCurve", std::string("Quiet.bin"));
        // The new name is accepted, but the curve already loaded stays in use. A reload would have
        // brought in the zero curve, which asks for no denoising.
        EXPECT_EQ(handle.Run(mosaic).bytes, denoised.bytes);
        handle.Set("PointNum", 0);
        EXPECT_EQ(handle.TryRun(mosaic), Status{ZT_ISP_E_DDS_POINT_NUM});
    }
    // Once missing and once too short.
    EXPECT_EQ(CountIn(host::ReadLog(),
                      "[CFA]Load Noise Curve file failed, "
                      "pNoiseCurvePath[NoiseCurve.bin], nRet[0x8000000f]"),
              2);
}

}  // namespace
}  // namespace pixtune
