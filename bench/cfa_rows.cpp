// The demosaic methods.
#include "host/home.h"
#include "row.h"

namespace pixtune::bench {
namespace {

// The callback holds the method and output type by value, because it can run after this function
// has returned.
Setup Demosaic(int32_t method, uint32_t pixelType, int32_t output) {
    return ImageOperation(ZT_ISP_TYPE_CFA, pixelType, [=](host::Handle& handle) {
        handle.Set("Method", method);
        handle.Set("DstPixelType", output);
    });
}

// Pairs the 8-bit Bayer input with 8-bit output; Demosaic12 sends 12-bit input to RGB16, whose
// samples have room for all 12 bits.
Setup Demosaic8(int32_t method) {
    return Demosaic(method, ZT_ISP_PIXEL_BAYER_RG8, ZT_ISP_DST_RGB8);
}

Setup Demosaic12(int32_t method) {
    return Demosaic(method, ZT_ISP_PIXEL_BAYER_RG12, ZT_ISP_DST_RGB16);
}

// A noise level of 32 sample steps at every brightness.
Setup Dds8() {
    return ImageOperation(ZT_ISP_TYPE_DDS, ZT_ISP_PIXEL_BAYER_RG8, [](host::Handle& /*handle*/) {
        // Entries count sixteenths of a sample step, so 32 steps are stored as 512, once for each
        // of the 256 levels of an 8-bit sample. The curve is passed through this file, so no key
        // is set on the handle.
        host::WriteFile("NoiseCurve.bin", std::vector<uint32_t>(256, 32 * 16));
    });
}

// As the initialiser of a namespace-scope constant, AddRows runs during static initialisation, and
// no other code has to name these rows. The same name appears with 1 and with 8 threads, so it
// takes both fields to tell rows apart.
const bool kAdded = AddRows({
    {"NEAREST, BayerRG8 to RGB8", 1, Demosaic8(ZT_ISP_CFA_NEAREST), Yardstick::kBilinear8, 0.5},
    {"BILINEAR, BayerRG8 to RGB8", 1, Demosaic8(ZT_ISP_CFA_BILINEAR), Yardstick::kBilinear8, 0.7},
    {"BILINEAR, BayerRG8 to RGB8", 8, Demosaic8(ZT_ISP_CFA_BILINEAR), Yardstick::kBilinear8, 1.0,
     8},
    {"BILINEAR, BayerRG12 to RGB16", 1, Demosaic12(ZT_ISP_CFA_BILINEAR), Yardstick::kBilinear16,
     0.7},
    {"CFA_H, BayerRG8 to RGB8", 1, Demosaic8(ZT_ISP_CFA_H), Yardstick::kVng, 0.25},
    {"CFA_H, BayerRG12 to RGB16", 1, Demosaic12(ZT_ISP_CFA_H)},
    {"CFA_NH, BayerRG8 to RGB8", 1, Demosaic8(ZT_ISP_CFA_NH), Yardstick::kVng, 0.5},
    {"CFA_NH, BayerRG8 to RGB8", 8, Demosaic8(ZT_ISP_CFA_NH), Yardstick::kVng, 0.1},
    {"CFA_NH, BayerRG12 to RGB16", 8, Demosaic12(ZT_ISP_CFA_NH), Yardstick::kVng, 0.25},
    {"DDS, BayerRG8 to RGB8", 1, Dds8(), Yardstick::kVng, 1.0},
    {"DDS, BayerRG8 to RGB8", 8, Dds8(), Yardstick::kVng, 0.2},
});

}  // namespace
}  // namespace pixtune::bench
