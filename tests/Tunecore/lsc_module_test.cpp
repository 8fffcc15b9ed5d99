// The lens-shading module, through the exports.
#include "support/host.h"

namespace pixtune {
namespace {

using host::Frame;
using host::Handle;
using testing::Each;
using testing::HasSubstr;
using GainMap = test::Image<uint16_t>;

// Gains of 8-bit images thus have 9 fraction bits, and 1024 doubles a sample. The same number
// means something else at other depths: 12-bit gains have their unit at 8192.
constexpr int kUnitGain = 512;  // of 8-bit images

Frame Gray(int width, int height, int level) {
    return ToFrame(test::Image<uint8_t>::Flat(width, height, level), ZT_ISP_PIXEL_MONO8);
}

Status TryCalibrate(Handle& handle, const Frame& field, const GainMap& gains) {
    // The gains are written straight into the map's own samples, although the map is passed as
    // const. A test that compares runs therefore needs a separate map for each.
    return handle.TryProcess(ZT_ISP_PRC_LSC_CALIB, host::LscCalibParam(field, gains.Samples()));
}

TEST(LscModule, AStoredCalibrationFlattensTheFieldInAPipeline) {
    // Equal parities give two phases of the mosaic near 2000, the other two lie near 3000, and all
    // fall by 1 a column and 2 a row. The lowest sample is 2000 - 319 - 478 = 1203, so none goes
    // below zero.
    const auto shaded = test::Image<uint16_t>::Generate(
        320, 240, [](int x, int y) { return (x % 2 == y % 2 ? 2000 : 3000) - x - 2 * y; });
    const Frame field = ToFrame(shaded, ZT_ISP_PIXEL_BAYER_RG12);
    const GainMap gains(320, 240);
    // The handle is made without a size; the geometry comes with the record.
    Handle calibration(ZT_ISP_TYPE_LSC_CALIB, 0, 0);
    EXPECT_EQ(calibration.Get("Version").stInteger.nCurValue, 0x08002A71);
    ZT_ISP_LSC_CALIB_PARAM param = host::LscCalibParam(field, gains.Samples());
    calibration.Process(ZT_ISP_PRC_LSC_CALIB, param);
    EXPECT_EQ(param.nCalibBufLen, 320U * 240 * 2);

    host::WriteFile("lens.bin", gains.Samples());
    // The pipeline sees the calibration only through this file, so the byte layout written by one
    // module must be the one the other reads.
    host::CameraFile({"LSC"}).Set("LSC", "LSCCalib", "lens.bin").Install("SN");
    const Frame flattened = Handle(ZT_ISP_TYPE_PIPELINE, 320, 240, "M;SN").Run(field);
    EXPECT_EQ(flattened.pixelType, ZT_ISP_PIXEL_BAYER_RG12);
    const auto view = test::ViewOf<uint16_t>(flattened);
    for (int y = 0; y < 240; ++y) {
        for (int x = 0; x < 320; ++x) {
            // The centre section has its middle at (150, 110).
            ASSERT_NEAR(view.Row(y)[x], shaded.At(150 + x % 2, 110 + y % 2), 5) << x << ", " << y;
        }
    }
}

TEST(LscModule, TargetGrayCountsOnlyForItsMethod) {
    Handle handle(ZT_ISP_TYPE_LSC_CALIB, 0, 0);
    const Frame field = Gray(64, 48, 100);
    const GainMap gains(64, 48);
    // The value does not fit in 8 bits, but the default method ignores it. It is refused only once
    // the method that reads it is chosen.
    handle.Set("TargetGray", 256);
    EXPECT_EQ(TryCalibrate(handle, field, gains), kOk);
    EXPECT_THAT(gains.Samples(), Each(kUnitGain));
    handle.Set("Method", ZT_ISP_LSC_TARGET_GRAY);
    EXPECT_EQ(TryCalibrate(handle, field, gains), kErrRange);
    handle.Set("TargetGray", 200);
    EXPECT_EQ(TryCalibrate(handle, field, gains), kOk);
    // A target of 200 for a field of 100 asks for a gain of 2, stored as 1024.
    EXPECT_THAT(gains.Samples(), Each(2 * kUnitGain));
}

TEST(LscModule, TheInstanceFollowsTheGeometryEvenThroughAFailedCall) {
    Handle handle(ZT_ISP_TYPE_LSC_CALIB, 0, 0);
    const Frame field = host::FlatField(ZT_ISP_PIXEL_MONO8, 64, 48);
    const GainMap first(64, 48);
    ASSERT_EQ(TryCalibrate(handle, field, first), kOk);

    // The coefficient makes the call fail after a new image size has come in. If the handle then
    // took its old instance for one of the new size, or the reverse, the next calibration would go
    // wrong.
    handle.Set("PadCoef", 6);
    ASSERT_EQ(TryCalibrate(handle, Gray(256, 192, 100), GainMap(256, 192)), kErrRange);
    handle.Set("PadCoef", 2);
    const GainMap again(64, 48);
    // Back at the first size and coefficient, the gains must equal those of the first run, sample
    // by sample.
    ASSERT_EQ(TryCalibrate(handle, field, again), kOk);
    EXPECT_TRUE(SameSamples(again, first));

    ZT_ISP_LSC_CALIB_PARAM coarser = host::LscCalibParam(field, again.Samples());
    // The image size stays and only the number of sections changes, which must lead to a new
    // instance too. The record writes into the same map as before, so its samples are replaced.
    coarser.nSecNumW = 4;
    handle.Process(ZT_ISP_PRC_LSC_CALIB, coarser);
    EXPECT_FALSE(SameSamples(again, first));
}

// A handle keeps its instance only for frames of the pixel type it was made for.
TEST(LscModule, AFrameOfAnotherPixelTypeGetsAnInstanceOfItsOwn) {
    // Each phase of a cell at its own level, on sections of 4 x 4 pixels: a mono calibration takes
    // every phase to the brightest, a Bayer one keeps the colours. Gains have 13 fraction bits.
    const auto cells = test::Image<uint16_t>::Generate(64, 48, [](int x, int y) {
        // The index is 0 to 3, from the parity of the row times two plus that of the column. The
        // gains further down use the same index, so level and gain of a phase line up.
        constexpr int kLevels[] = {1000, 2000, 2000, 4000};
        return kLevels[2 * (y % 2) + x % 2];
    });
    const GainMap toBrightest = GainMap::Generate(64, 48, [](int x, int y) {
        // Each gain takes its level to 4000: 32768 / 8192 = 4 for 1000, 2 for 2000 and 1 for 4000.
        constexpr int kGains[] = {32768, 16384, 16384, 8192};
        return kGains[2 * (y % 2) + x % 2];
    });
    const GainMap unit = GainMap::Flat(64, 48, 8192);
    Handle calibration(ZT_ISP_TYPE_LSC_CALIB, 0, 0);
    // Mono comes again at the end, so that an instance left over from the Bayer run would show.
    for (const auto& [pixelType, expected] : {std::pair(ZT_ISP_PIXEL_MONO12, &toBrightest),
                                              {ZT_ISP_PIXEL_BAYER_RG12, &unit},
                                              {ZT_ISP_PIXEL_MONO12, &toBrightest}}) {
        // A fresh map for each run keeps results of an earlier one from passing as new.
        const GainMap gains(64, 48);
        ASSERT_EQ(TryCalibrate(calibration, ToFrame(cells, pixelType), gains), kOk);
        EXPECT_TRUE(SameSamples(gains, *expected)) << std::hex << pixelType;
    }

    // The map doubles 8-bit samples and divides 16-bit ones by 8.
    host::WriteFile("gains.bin", GainMap::Flat(32, 32, 2 * kUnitGain).Samples());
    Handle correction(ZT_ISP_TYPE_LSC, 0, 0);
    correction.Set("LSCCalib", std::string("gains.bin"));
    EXPECT_THAT(correction.Run(Gray(32, 32, 50)).bytes, Each(100));
    const Frame deep =
        correction.Run(ToFrame(test::Image<uint16_t>::Flat(32, 32, 4000), ZT_ISP_PIXEL_MONO16));
    // The stored 1024 is 1/8 against a unit of 8192, so 4000 becomes 500. Only the instance
    // changes with the pixel type; the loaded map is kept as it is.
    EXPECT_TRUE(test::SameSamples(test::ViewOf<uint16_t>(deep),
                                  test::Image<uint16_t>::Flat(32, 32, 500).ConstView()));
    EXPECT_THAT(correction.Run(Gray(32, 32, 50)).bytes, Each(100));
}

TEST(LscModule, ChecksTheCalibrationRecord) {
    using Record = ZT_ISP_LSC_CALIB_PARAM;
    // Each entry spoils a valid 32 x 32 record in one way. Some sizes are picked for their
    // products: 0x10010 squared exceeds 32 bits and wraps to 2097408, and -32 times -32 is 1024,
    // which matches the real buffers, so a check of the product alone would accept it. The RGB8
    // case shrinks to 16 x 16 so that its 768 bytes still fit the source.
    const std::pair<void (*)(Record&), Status> faults[] = {
        {[](Record& r) { r.pSrcBuf = nullptr; }, kApiErrArgument},
        {[](Record& r) { r.pCalibBuf = nullptr; }, kApiErrArgument},
        {[](Record& r) { --r.nCalibBufSize; }, kApiErrBufferSize},
        {[](Record& r) { --r.nSrcBufLen; }, kApiErrBufferSize},
        {[](Record& r) { r.nWidth = r.nHeight = 0x10010; }, kApiErrArgument},
        {[](Record& r) { r.enPixelType = 0; }, kApiErrUnsupported},
        {[](Record& r) { r.nWidth = 15; }, kErrImageSize},
        {[](Record& r) { r.nWidth = r.nHeight = -32; }, kErrImageSize},
        {[](Record& r) { r.nWidth = r.nHeight = 16, r.enPixelType = ZT_ISP_PIXEL_RGB8; },
         kErrDataType},
    };
    const Frame field = Gray(32, 32, 100);
    const GainMap gains(32, 32);
    {
        Handle handle(ZT_ISP_TYPE_LSC_CALIB, 0, 0);
        for (const auto& [make, status] : faults) {
            // A new record each time, so that no fault carries over into the next case.
            Record param = host::LscCalibParam(field, gains.Samples());
            make(param);
            EXPECT_EQ(handle.TryProcess(ZT_ISP_PRC_LSC_CALIB, param), status);
            EXPECT_EQ(param.nCalibBufLen, 0U);
        }
        EXPECT_EQ(handle.TryProcess(ZT_ISP_PRC_LSC_CALIB, nullptr), kApiErrArgument);
        // A calibration handle does not serve ordinary image processing.
        EXPECT_EQ(handle.TryRun(field), kApiErrUnsupported);
    }
    EXPECT_THAT(
        host::ReadLog(),
        HasSubstr("ORN_LSC_GetMemSize failed," + std::string(72, ' ') +
                  "enSrcPixelType[1080001], nWidth[15], nHeight[32], nSecNumW[16], nSecNumH[12] "));
}

TEST(LscModule, TheFirstFrameToFindTheFileLoadsItForGood) {
    Handle handle(ZT_ISP_TYPE_LSC, 0, 0);
    EXPECT_EQ(handle.TryRun(Gray(32, 32, 50)), kApiErrFile);
    // The file comes before the instance, which reads the pixel type.
    const Frame packed{32, 32, 0x010C0004, std::vector<uint8_t>(32 * 32 * 3 / 2)};
    EXPECT_EQ(handle.TryRun(packed), kApiErrFile);
    // The first map holds 1024 gains that double, the second 1056 that change nothing, so the
    // output tells which of them is in use.
    host::WriteFile("double.bin", GainMap::Flat(32, 32, 2 * kUnitGain).Samples());
    host::WriteFile("unit.bin", GainMap::Flat(32, 33, kUnitGain).Samples());
    handle.Set("LSCCalib", std::string("double.bin"));
    EXPECT_THAT(handle.Run(Gray(32, 32, 50)).bytes, Each(100));

    // It serves any image with no more pixels than it has gains.
    handle.Set("LSCCalib", std::string("unit.bin"));
    EXPECT_THAT(handle.Run(Gray(16, 20, 50)).bytes, Each(100));
    // Only the count matters, not the shape: 64 x 16 is 1024 pixels and fits the 32 x 32 map,
    // though it is twice as wide.
    EXPECT_THAT(handle.Run(Gray(64, 16, 50)).bytes, Each(100));
    // 1056 pixels are more than the 1024 gains loaded. The file named last would be large enough,
    // but it is not read.
    EXPECT_EQ(handle.TryRun(Gray(32, 33, 50)), kApiErrFile);
    EXPECT_EQ(handle.TryRun(Frame{32, 34, 0x010C0004, std::vector<uint8_t>(32 * 34 * 3 / 2)}),
              kApiErrFile);
    EXPECT_EQ(handle.TryRun(Gray(15, 32, 50)), kErrImageSize);
}

}  // namespace
}  // namespace pixtune
