// Lens shading.
#include <memory>
#include <vector>

#include "host/home.h"
#include "host/parameter_files.h"
#include "host/scene.h"
#include "row.h"

namespace pixtune::bench {
namespace {

// The handle, flat field and gain buffer are made once, in the setup, so a run consists of the
// calibration alone.
Setup Calibrate(uint32_t pixelType) {
    return [=](int /*threads*/) -> Work {
        // There is one gain per pixel. Widening the width to size_t makes the product a size_t as
        // well, and the closure is mutable because the gains are written into its own buffer.
        return [handle = std::make_shared<host::Handle>(ZT_ISP_TYPE_LSC_CALIB, kWidth, kHeight),
                field = host::FlatField(pixelType, kWidth, kHeight),
                gains = std::vector<uint16_t>(size_t{kWidth} * kHeight)]() mutable {
            handle->Process(ZT_ISP_PRC_LSC_CALIB, host::LscCalibParam(field, gains));
        };
    };
}

Setup Correct(uint32_t pixelType) {
    return ImageOperation(ZT_ISP_TYPE_LSC, pixelType, [=](host::Handle& /*handle*/) {
        // The gains are made for the pixel type and full size of the picture being corrected, and
        // they reach the operation through this file rather than a key.
        host::WriteFile("LSCCalib.bin", host::ShadingGains(pixelType, kWidth, kHeight));
    });
}

const bool kAdded = AddRows({
    {"LSC, BayerRG8", 1, Correct(ZT_ISP_PIXEL_BAYER_RG8)},
    {"LSC, BayerRG12", 1, Correct(ZT_ISP_PIXEL_BAYER_RG12), Yardstick::kMultiply, 1.5},
    {"LSC calibration, BayerRG12", 1, Calibrate(ZT_ISP_PIXEL_BAYER_RG12)},
});

}  // namespace
}  // namespace pixtune::bench
