// The rescaling module, through the exports.
#include "support/host.h"

namespace pixtune {
namespace {

using host::Frame;
using host::Handle;
using testing::HasSubstr;

constexpr uint32_t kType = ZT_ISP_TYPE_SUPER_BINNING;

// Overlapping matches count separately, since the search resumes one character after the start of
// the last hit. The log is read afresh on each call, so a count covers everything logged up to
// then.
int CountInLog(const std::string& text) {
    const std::string log = host::ReadLog();
    int count = 0;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++count;
    return count;
}

// Scale counts in thousandths, so 2000 halves both sides: 640 x 480 becomes 320 x 240, and two
// bytes per sample make 153600 bytes.
TEST(SuperBinningModule, ReportsTheSmallerImageButWantsRoomForTheSource) {
    Handle handle(kType, 640, 480);
    EXPECT_EQ(handle.Get("Version").stInteger.nCurValue, 0x04002B0A);
    handle.Set("Scale", 2000);
    const Frame src = host::Scene(ZT_ISP_PIXEL_MONO12, 640, 480);
    std::vector<uint8_t> dst(src.bytes.size());
    ZT_ISP_IMAGE_PARAM param = host::ImageParam(src, dst);
    handle.Process(ZT_ISP_PRC_IMAGE, param);
    EXPECT_EQ(std::tuple(param.nDstWidth, param.nDstHeight, param.enDstPixelType, param.nDstBufLen),
              std::tuple(320U, 240U, ZT_ISP_PIXEL_MONO12, 153600U));

    // One byte less than the source's 640 * 480 * 2 = 614400 is refused, although the result needs
    // only 153600. The refused call puts the required size in nDstBufLen.
    --param.nDstBufSize;
    EXPECT_EQ(handle.TryProcess(ZT_ISP_PRC_IMAGE, param), kApiErrBufferSize);
    EXPECT_EQ(param.nDstBufLen, 614400U);
}

// Scale is left at its default here, so no resampling happens and the output equals the region
// sample for sample.
TEST(SuperBinningModule, UnitScaleCropsTheRegion) {
    Handle handle(kType, 64, 48);
    handle.Set("ROIRect", {5, 3, 21, 9});
    const auto src = test::Image<uint8_t, 3>::Random(64, 48, 0, 255);
    const Frame dst = handle.Run(ToFrame(src, ZT_ISP_PIXEL_RGB8));
    EXPECT_TRUE(test::SameSamples(test::ViewOf<uint8_t, 3>(dst), src.View().Crop({5, 3, 21, 9})));
}

// The changes pile up on one used handle, and each step compares it with a new handle given the
// same settings.
TEST(SuperBinningModule, AfterAnyChangeOrNewThreadsAHandleActsLikeAFreshOne) {
    const std::function<void(Handle&)> changes[] = {
        [](Handle& handle) { handle.Set("Scale", 1500); },
        [](Handle& handle) { handle.Set("InterMethod", ZT_ISP_INTER_LANCZOS); },
        [](Handle& handle) {
            handle.Set("ROIRect", {8, 4, 40, 30});
        },
        [](Handle& handle) {
            handle.Set("ROIRect", {2, 2, 90, 60});
        },
        [](Handle& handle) { handle.Set("ThreadNum", 3); },
    };
    const Frame src = host::Scene(ZT_ISP_PIXEL_MONO8, 96, 64);
    Handle used(kType, 96, 64);
    // Running before the first change makes the handle set itself up for the defaults, so a setup
    // left stale by a later change would show.
    Frame previous = used.Run(src);
    for (size_t count = 1; count <= std::size(changes); ++count) {
        changes[count - 1](used);
        Handle fresh(kType, 96, 64);
        for (const auto& change : std::span(changes, count)) change(fresh);
        const Frame result = used.Run(src);
        EXPECT_EQ(result.bytes, fresh.Run(src).bytes) << count;
        // Each change must alter the picture except the last, the thread count. That entry
        // therefore has to stay last in the array.
        EXPECT_EQ(result.bytes == previous.bytes, count == std::size(changes)) << count;
        previous = result;
    }
}

TEST(SuperBinningModule, InitialisesOnceForMonoFramesAndForEveryColourFrame) {
    host::SetLogLevel(2);
    {
        // One handle takes three mono and then three colour frames, hence 1 and 3 initialisations
        // but 3 + 3 = 6 processed frames.
        Handle handle(kType, 32, 32);
        for (const uint32_t pixelType : {ZT_ISP_PIXEL_MONO8, ZT_ISP_PIXEL_RGB8}) {
            for (int frame = 0; frame < 3; ++frame) handle.Run(host::Scene(pixelType, 32, 32));
        }
    }
    EXPECT_EQ(CountInLog("Init Process success, enSrcPixelType[1080001], nWidth[32]"), 1);
    EXPECT_EQ(CountInLog("Init Process success, enSrcPixelType[2180014], nWidth[32]"), 3);
    EXPECT_EQ(CountInLog("[SuperBinning]SuperBinningProcess Process success"), 6);
}

TEST(SuperBinningModule, RefusesWhatItCannotDo) {
    EXPECT_EQ(Handle::TryCreate(kType, 7, 32), kErrCreateParam);
    const Frame mono = host::Scene(ZT_ISP_PIXEL_MONO8, 32, 32);
    {
        Handle handle(kType, 32, 32);
        EXPECT_EQ(handle.TryProcess(ZT_ISP_PRC_LSC_CALIB, nullptr), kApiErrUnsupported);
        EXPECT_EQ(handle.TryRun(host::Scene(ZT_ISP_PIXEL_BAYER_RG8, 32, 32)), kApiErrUnsupported);
        EXPECT_EQ(handle.TryRun(host::Scene(ZT_ISP_PIXEL_BGR8, 32, 32)), kErrDataType);
        EXPECT_EQ(handle.TryRun(host::Scene(ZT_ISP_PIXEL_MONO8, 34, 32)), kErrImageSize);
        // The region starts at column 25 and is 8 wide, so it ends at 33, one past the 32-pixel
        // frame.
        handle.Set("ROIRect", {25, 0, 8, 8});
        EXPECT_EQ(handle.TryRun(mono), Status{ZT_ISP_E_BINNING_ROI});
        // The bad region is still set, so this also fixes the order of the checks: the method's
        // range comes before the region.
        handle.Set("InterMethod", 3);
        EXPECT_EQ(handle.TryRun(mono), kErrRange);
    }
    EXPECT_THAT(host::ReadLog(), HasSubstr("Init Process failed, enSrcPixelType[1080001], "
                                           "nWidth[34], nHeight[32], nRet[10000008]"));
}

TEST(SuperBinningModule, IsAPipelineStage) {
    // B is built on A's edits, so it lacks InterMethod as well as ROIRect. A missing InterMethod
    // leaves the stage at the handle's default, while a missing ROIRect makes the run fail.
    host::CameraFile file({"SuperBinning"});
    file.Set("SuperBinning", "Scale", "1600").Remove("SuperBinning", "InterMethod").Install("A");
    file.Remove("SuperBinning", "ROIRect").Install("B");

    const Frame src = host::Scene(ZT_ISP_PIXEL_RGB8, 64, 48);
    Handle bicubic(kType, 64, 48);
    bicubic.Set("Scale", 1600);
    EXPECT_EQ(Handle(ZT_ISP_TYPE_PIPELINE, 64, 48, "M;A").Run(src).bytes, bicubic.Run(src).bytes);
    EXPECT_EQ(Handle(ZT_ISP_TYPE_PIPELINE, 64, 48, "M;B").TryRun(src),
              Status{ZT_ISP_E_BINNING_ROI});
}

}  // namespace
}  // namespace pixtune
