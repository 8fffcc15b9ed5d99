// The benchmark's rows for lens shading.
#include <memory>
#include <vector>

#include "host/home.h"
#include "host/scene.h"
#include "row.h"

namespace pixtune::bench {
namespace {

class Calibration {
public:
    explicit Calibration(uint32_t pixelType)
        : field_(host::FlatField(pixelType, kWidth, kHeight)) {}

    const std::vector<uint16_t>& Run() {
        handle_.Process(ZT_ISP_PRC_LSC_CALIB, host::LscCalibParam(field_, gains_));
        return gains_;
    }

private:
    host::Handle handle_{ZT_ISP_TYPE_LSC_CALIB, kWidth, kHeight};
    host::Frame field_;
    std::vector<uint16_t> gains_ = std::vector<uint16_t>(size_t{kWidth} * kHeight);
};

Setup Calibrate(uint32_t pixelType) {
    return [=](int) -> Work {
        return [calibration = std::make_shared<Calibration>(pixelType)] { calibration->Run(); };
    };
}

Setup Correct(uint32_t pixelType) {
    return ImageOperation(ZT_ISP_TYPE_LSC, pixelType, [=](host::Handle&) {
        host::WriteFile("LSCCalib.bin", Calibration(pixelType).Run());
    });
}

const bool added = AddRows({
    {"LSC, BayerRG8", 1, Correct(ZT_ISP_PIXEL_BAYER_RG8)},
    {"LSC, BayerRG12", 1, Correct(ZT_ISP_PIXEL_BAYER_RG12), Yardstick::kMultiply, 1.5},
    {"LSC calibration, BayerRG12", 1, Calibrate(ZT_ISP_PIXEL_BAYER_RG12)},
});

}  // namespace
}  // namespace pixtune::bench
