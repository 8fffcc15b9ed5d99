// The benchmark's rows for rescaling.
#include "row.h"

namespace pixtune::bench {
namespace {

// ImageOperation sets the thread count before it calls this lambda, which adds the scale.
Setup Rescale(uint32_t pixelType) {
    return ImageOperation(ZT_ISP_TYPE_SUPER_BINNING, pixelType,
                          [](host::Handle& handle) { handle.Set("Scale", 1500); });
}

// Rows without a yardstick print only their own time and speed. The goal of 1.0 asks for at most
// OpenCV's time.
const bool kAdded = AddRows({
    {"SuperBinning 1500, Mono8", 1, Rescale(ZT_ISP_PIXEL_MONO8), Yardstick::kResizeMono, 1.0},
    {"SuperBinning 1500, Mono12", 1, Rescale(ZT_ISP_PIXEL_MONO12)},
    {"SuperBinning 1500, RGB8", 1, Rescale(ZT_ISP_PIXEL_RGB8), Yardstick::kResizeRgb, 1.0},
    {"SuperBinning 1500, RGB8", 8, Rescale(ZT_ISP_PIXEL_RGB8)},
});

}  // namespace
}  // namespace pixtune::bench
