// Once a handle has seen a frame, the next one allocates nothing.
#include "host/image_cases.h"
#include "support/allocations.h"
#include "support/host.h"

namespace pixtune {
namespace {

constexpr uint32_t kWidth = 96;
constexpr uint32_t kHeight = 64;

// The frame and the output buffer are allocated before the counter is read, so the difference
// covers only the parameter record and the processing. The output has 8 bytes per pixel, 49152 in
// all.
int AllocationsOfAFrame(host::Handle& handle, uint32_t pixelType) {
    const host::Frame frame = host::Scene(pixelType, kWidth, kHeight);
    host::Bytes output(size_t{8} * kWidth * kHeight);
    const int before = test::Allocations();
    EXPECT_EQ(handle.TryProcess(ZT_ISP_PRC_IMAGE, host::ImageParam(frame, output)), kOk);
    return test::Allocations() - before;
}

TEST(SteadyState, NoOperationAllocatesForItsSecondFrame) {
    host::SetLogLevel(3);
    for (const host::ImageCase& operation : host::ImageCases()) {
        operation.WriteFiles(kWidth, kHeight);
        host::Handle handle(operation.ispType, kWidth, kHeight);
        operation.Configure(handle, 2);
        // The first frame may allocate whatever the handle keeps, so its count is dropped. The
        // second call brings a new frame and a new output buffer of the same size.
        AllocationsOfAFrame(handle, operation.pixelType);
        EXPECT_EQ(AllocationsOfAFrame(handle, operation.pixelType), 0) << operation.name;
    }
}

TEST(SteadyState, ACalibrationOfTheSameGeometryAndATableAllocateNothing) {
    host::Handle calibration(ZT_ISP_TYPE_LSC_CALIB, 0, 0);
    const host::Frame field = host::FlatField(ZT_ISP_PIXEL_BAYER_RG12, kWidth, kHeight);
    std::vector<uint16_t> gains(size_t{kWidth} * kHeight);
    ZT_ISP_LSC_CALIB_PARAM shading = host::LscCalibParam(field, gains);
    // This first calibration is the warm-up. The second uses the same field and gains, so whatever
    // the handle kept from the first must be enough.
    calibration.Process(ZT_ISP_PRC_LSC_CALIB, shading);
    int before = test::Allocations();
    calibration.Process(ZT_ISP_PRC_LSC_CALIB, shading);
    EXPECT_EQ(test::Allocations() - before, 0);

    // Unlike the calibration, the generator gets no warm-up: its very first table must allocate
    // nothing. The table has 4096 entries, one for each 12-bit level.
    host::Handle generator(ZT_ISP_TYPE_LUT_GEN, kWidth, kHeight);
    std::vector<uint16_t> table(4096);
    ZT_ISP_LUT_GEN_PARAM curve{.fGamma = 2.2F,
                               .enPixelType = ZT_ISP_PIXEL_MONO12,
                               .pLutBuf = table.data(),
                               .nLutBufSize = host::SizeOf(table)};
    before = test::Allocations();
    generator.Process(ZT_ISP_PRC_LUT_GEN, curve);
    EXPECT_EQ(test::Allocations() - before, 0);
}

TEST(SteadyState, APipelineKeepsTheBuffersBetweenItsStages) {
    host::CameraFile({"CFA", "CCM", "Sharpen"}).Install("SN1");
    host::Handle pipeline(ZT_ISP_TYPE_PIPELINE, kWidth, kHeight, "Model;SN1");
    // Three stages have two gaps between them, hence two buffers on the first frame and none on
    // the second.
    EXPECT_EQ(AllocationsOfAFrame(pipeline, ZT_ISP_PIXEL_BAYER_RG8), 2);
    EXPECT_EQ(AllocationsOfAFrame(pipeline, ZT_ISP_PIXEL_BAYER_RG8), 0);
}

}  // namespace
}  // namespace pixtune
