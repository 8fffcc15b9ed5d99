// Once a pipeline has seen a frame, the next one allocates nothing.
#include "support/allocations.h"
#include "support/host.h"

namespace pixtune {
namespace {

TEST(SteadyState, APipelinesSecondFrameAllocatesNothing) {
    const host::Frame mosaic = host::Scene(ZT_ISP_PIXEL_BAYER_RG8, 96, 64);
    // Room for three bytes per mosaic sample, as a colour result needs.
    std::vector<uint8_t> output(3 * mosaic.bytes.size());
    // Written before any pipeline is made, since no key in this test names the file.
    host::WriteFile("NoiseCurve.bin", std::vector<uint32_t>(256, 48));

    const auto expectSteady = [&](const host::CameraFile& file) {
        file.Install("SN1");
        host::Handle pipeline(ZT_ISP_TYPE_PIPELINE, mosaic.width, mosaic.height, "Model;SN1");
        const auto allocationsOfAFrame = [&] {
            ZT_ISP_IMAGE_PARAM param = host::ImageParam(mosaic, output);
            // The record is built before counting starts, so just the call and its check fall
            // between the two readings.
            const int before = test::Allocations();
            EXPECT_EQ(pipeline.TryProcess(ZT_ISP_PRC_IMAGE, param), kOk);
            return test::Allocations() - before;
        };
        // A first frame without allocations would mean that the counter misses them, and the zero
        // below would prove nothing.
        EXPECT_GT(allocationsOfAFrame(), 0);  // the buffer between the stages
        EXPECT_EQ(allocationsOfAFrame(), 0);
    };
    // Each method gets a new pipeline, so buffers warmed up by one cannot hide allocations of the
    // next.
    for (const char* method : {"0", "1", "2", "3"}) {
        SCOPED_TRACE(method);
        expectSteady(host::CameraFile({"CFA", "Sharpen"}).Set("CFA", "Method", method));
    }
    expectSteady(host::CameraFile({"DDS", "Sharpen"}));
}

}  // namespace
}  // namespace pixtune
