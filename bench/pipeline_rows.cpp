// A whole camera pipeline at three sizes, on its default threads.
#include <memory>

#include "host/camera_file.h"
#include "host/home.h"
#include "host/parameter_files.h"
#include "host/scene.h"
#include "row.h"

namespace pixtune::bench {
namespace {

Row Pipeline(const std::string& megapixels, uint32_t width, uint32_t height) {
    // Captures by value, because the setup runs from Measure, long after Pipeline has returned.
    // The thread count is ignored.
    const auto setup = [=](int /*threads*/) -> Work {
        constexpr uint32_t kMosaic = ZT_ISP_PIXEL_BAYER_RG8;
        // The sizes share these file names, so each setup writes gains for its own width and
        // height before it opens the handle.
        host::WriteFile("LSCCalib.bin", host::ShadingGains(kMosaic, width, height));
        host::WriteFile("NoiseProfile.bin", host::NoiseProfile(kMosaic));
        // The matrix is the one in MakeYardstick times 1024, without the fraction: 1.6 * 1024 =
        // 1638.4 gives 1638.
        host::CameraFile({"LSC", "SpatialDenoise", "CFA", "CCM", "Sharpen"})
            .Set("SpatialDenoise", "BayerNoiseCorrect", "512")
            .Set("CCM", "CCMType", "2")
            .Set("CCM", "CCMat", "1638 -410 -204 -307 1536 -205 -102 -512 1638")
            .Set("CCM", "GammaType", "3")
            .Install("SN1");
        // std::function needs a callable that can be copied; the shared pointer lets the copies
        // use one handle.
        return [handle = std::make_shared<host::Handle>(ZT_ISP_TYPE_PIPELINE, width, height,
                                                        "Model;SN1"),
                src = host::Scene(kMosaic, width, height),
                dst = host::Bytes(size_t{3} * width * height)]() mutable {
            handle->Process(ZT_ISP_PRC_IMAGE, host::ImageParam(src, dst));
        };
    };
    return {.name = "LSC, BF, CFA, CCM, Sharpen at " + megapixels + " MP",
            .threads = kDefaultThreads,
            .setup = setup,
            .pixels = static_cast<double>(width) * height,
            .reportsMemory = true};
}

// The initialiser runs before main, so the rows are registered by the time the benchmarks start.
const bool kAdded = AddRows({
    Pipeline("1.3", 1280, 1024),
    Pipeline("5", kWidth, kHeight),
    Pipeline("20", 5472, 3648),
});

}  // namespace
}  // namespace pixtune::bench
