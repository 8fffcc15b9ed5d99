// Spatial denoising and noise estimation.
#include <memory>

#include "host/home.h"
#include "host/noise_estimation.h"
#include "host/scene.h"
#include "row.h"

namespace pixtune::bench {
namespace {

// With a profile of the picture's own noise.
Setup Denoise(int method, uint32_t pixelType) {
    // The profile is written before the method is set, and it comes from a flat field of the same
    // pixel type as the picture. Without detail in the field, variation between its samples can be
    // taken as noise.
    return ImageOperation(ZT_ISP_TYPE_SPATIAL_DENOISE, pixelType, [=](host::Handle& handle) {
        host::WriteFile("NoiseProfile.bin",
                        host::EstimateProfile(host::FlatField(pixelType, 512, 512)));
        handle.Set("DenoiseMethod", method);
    });
}

// Takes the function that makes the picture, so a scene and a flat field can go through the same
// measurement.
Setup Estimate(host::Frame (*picture)(uint32_t, uint32_t, uint32_t), uint32_t pixelType) {
    return [=](int /*threads*/) -> Work {
        // Made in the setup, so the cost of drawing the picture stays out of the runs.
        const host::Frame frame = picture(pixelType, kWidth, kHeight);
        // The estimation lives on between runs, and each run adds the same frame to it again.
        // Holding it by pointer lets a closure that isn't mutable change it.
        return [frame, estimation = std::make_shared<host::NoiseEstimation>(frame)] {
            estimation->Add(frame);
        };
    };
}

using enum Yardstick;

// The two Mono8 estimation rows differ only in their picture, so comparing them shows what scene
// content costs. Rows without a yardstick are formats or methods that are given no reference here.
const bool kAdded = AddRows({
    {"BF, Mono8", 1, Denoise(ZT_ISP_DENOISE_BF, ZT_ISP_PIXEL_MONO8), kBilateral, 0.7},
    {"BF, Mono8", 8, Denoise(ZT_ISP_DENOISE_BF, ZT_ISP_PIXEL_MONO8), kBilateral, 0.7, 8},
    {"BF, BayerRG8", 1, Denoise(ZT_ISP_DENOISE_BF, ZT_ISP_PIXEL_BAYER_RG8), kBilateral, 1.0},
    {"BF, BayerRG8", 8, Denoise(ZT_ISP_DENOISE_BF, ZT_ISP_PIXEL_BAYER_RG8), kBilateral, 1.0, 8},
    {"BF, Mono12", 8, Denoise(ZT_ISP_DENOISE_BF, ZT_ISP_PIXEL_MONO12)},
    {"BF, BayerRG12", 8, Denoise(ZT_ISP_DENOISE_BF, ZT_ISP_PIXEL_BAYER_RG12)},
    {"BF, RGB8", 1, Denoise(ZT_ISP_DENOISE_BF, ZT_ISP_PIXEL_RGB8)},
    {"SWDCT, Mono8, two stages", 1, Denoise(ZT_ISP_DENOISE_SWDCT, ZT_ISP_PIXEL_MONO8),
     kNonLocalMeans, 0.2},
    {"SWDCT, Mono12, two stages", 1, Denoise(ZT_ISP_DENOISE_SWDCT, ZT_ISP_PIXEL_MONO12)},
    {"SWDCT, RGB8, two stages", 1, Denoise(ZT_ISP_DENOISE_SWDCT, ZT_ISP_PIXEL_RGB8)},
    {"SWWALSH, BayerRG8", 1, Denoise(ZT_ISP_DENOISE_SWWALSH, ZT_ISP_PIXEL_BAYER_RG8),
     kNonLocalMeans, 0.05},
    {"SWWALSH, BayerRG12", 1, Denoise(ZT_ISP_DENOISE_SWWALSH, ZT_ISP_PIXEL_BAYER_RG12)},
    {"Noise estimation, Mono8 scene", 1, Estimate(host::Scene, ZT_ISP_PIXEL_MONO8)},
    {"Noise estimation, Mono8 flat field", 1, Estimate(host::FlatField, ZT_ISP_PIXEL_MONO8)},
    {"Noise estimation, RGB8 flat field", 1, Estimate(host::FlatField, ZT_ISP_PIXEL_RGB8)},
    {"Noise estimation, BayerRG8 flat field", 1, Estimate(host::FlatField, ZT_ISP_PIXEL_BAYER_RG8)},
});

}  // namespace
}  // namespace pixtune::bench
