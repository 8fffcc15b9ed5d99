// Sharpening, contrast and tone tables. All run on the calling thread.
#include <vector>

#include "host/home.h"
#include "row.h"

namespace pixtune::bench {
namespace {

// The radius is the only key set, so rows of one pixel type differ only in the size of the filter.
Setup Sharpen(uint32_t pixelType, int32_t radius) {
    return ImageOperation(ZT_ISP_TYPE_SHARPEN, pixelType,
                          [=](host::Handle& handle) { handle.Set("Radius", radius); });
}

Setup Contrast(uint32_t pixelType) {
    // No callback is passed, so this file sets no key for the contrast stage.
    return ImageOperation(ZT_ISP_TYPE_CONTRAST, pixelType);
}

// Generates a gamma table for the pixel type, writes it to a file and gives the operation the name
// of that file.
Setup Lut(uint32_t pixelType) {
    return ImageOperation(ZT_ISP_TYPE_LUT, pixelType, [=](host::Handle& handle) {
        constexpr uint32_t kLargestTable = 131072;
        std::vector<uint8_t> table(kLargestTable);
        // Left non-const because the generator reports the length it used through nLutLen. The
        // record points into the table, so the table must keep its size until the generator has
        // run.
        ZT_ISP_LUT_GEN_PARAM curve{.fGamma = 0.45F,
                                   .enPixelType = pixelType,
                                   .pLutBuf = table.data(),
                                   .nLutBufSize = kLargestTable};
        host::Handle(ZT_ISP_TYPE_LUT_GEN, kWidth, kHeight).Process(ZT_ISP_PRC_LUT_GEN, curve);
        // Cuts the buffer from its largest size to the bytes that were filled. It belongs between
        // generating and writing; otherwise the file would carry the unused tail as well.
        table.resize(curve.nLutLen);
        host::WriteFile("LUT.bin", table);
        handle.Set("LUT", "LUT.bin");
    });
}

using enum Yardstick;

// The sharpening rows use a small and a large radius on both mono depths, which shows how the cost
// grows with the radius.
const bool kAdded = AddRows({
    {"Sharpen, Mono8, radius 3", 1, Sharpen(ZT_ISP_PIXEL_MONO8, 3), kGaussianUnsharp3, 2.0},
    {"Sharpen, Mono8, radius 21", 1, Sharpen(ZT_ISP_PIXEL_MONO8, 21), kGaussianUnsharp21, 0.7},
    {"Sharpen, Mono12, radius 3", 1, Sharpen(ZT_ISP_PIXEL_MONO12, 3), kBoxUnsharp3, 1.5},
    {"Sharpen, Mono12, radius 21", 1, Sharpen(ZT_ISP_PIXEL_MONO12, 21)},
    {"Sharpen, BayerRG12, radius 3", 1, Sharpen(ZT_ISP_PIXEL_BAYER_RG12, 3)},
    {"Sharpen, RGB8, radius 1", 1, Sharpen(ZT_ISP_PIXEL_RGB8, 1)},
    {"Contrast, Mono8", 1, Contrast(ZT_ISP_PIXEL_MONO8), kMeanAndLut, 1.1},
    {"Contrast, Mono12", 1, Contrast(ZT_ISP_PIXEL_MONO12)},
    {"LUT, Mono8", 1, Lut(ZT_ISP_PIXEL_MONO8), kLut, 1.1},
    {"LUT, Mono12", 1, Lut(ZT_ISP_PIXEL_MONO12)},
});

}  // namespace
}  // namespace pixtune::bench
