// The colour stages and their calibrations.
#include <memory>

#include "host/color_chart.h"
#include "host/home.h"
#include "row.h"

namespace pixtune::bench {
namespace {

using host::Handle;

// The depth has to agree with the pixel type, and nothing here checks that: the rows pass 8 with
// RGB8 and 16 with RGB16.
Setup Matrix(uint32_t pixelType, int32_t depth) {
    return ImageOperation(ZT_ISP_TYPE_CCM, pixelType, [=](Handle& handle) {
        handle.Set("CCMType", ZT_ISP_CCM_INTEGER);
        // Each row of the matrix sums to 1024, as in 1638 - 410 - 204, so a grey pixel gets the
        // same result in all three channels and stays grey. New coefficients should keep the three
        // sums equal.
        handle.Set("CCMat", {1638, -410, -204, -307, 1536, -205, -102, -512, 1638});
        handle.Set("GammaType", ZT_ISP_GAMMA_LRGB2SRGB);
        handle.Set("ImageBit", depth);
    });
}

// Makes its own table before the operation uses it: a short-lived handle calibrates from the
// chart, and the result goes to a file. The defaults serve the RGB8 rows; an RGB16 row must pass
// both the pixel type and a depth of 16.
Setup Clut(int32_t method, uint32_t pixelType = ZT_ISP_PIXEL_RGB8, int32_t depth = 8) {
    return ImageOperation(ZT_ISP_TYPE_CLUT, pixelType, [=](Handle& handle) {
        host::ClutCalibration chart;
        Handle(ZT_ISP_TYPE_CLUT_CALIB, kWidth, kHeight).Process(ZT_ISP_PRC_CLUT_CALIB, chart.param);
        // Must follow the calibration, which produces the table written here.
        host::WriteFile("CLUT.bin", chart.clut);
        handle.Set("Method", method);
        handle.Set("ImageBit", depth);
    });
}

Setup SixAxis(int32_t method) {
    return ImageOperation(ZT_ISP_TYPE_SIXAXIS, ZT_ISP_PIXEL_RGB8,
                          [=](Handle& handle) { handle.Set("Method", method); });
}

// A new handle for every run. Its one frame builds the full table, on pages not yet touched.
Setup FirstLookup(uint32_t ispType) {
    return [=](int threads) -> Work {
        Clut(ZT_ISP_COLOR_LOOKUP)(threads);  // for its file
        // The destination is allocated once, in the setup, and then reused by each run. The
        // closure is mutable because the frame is written into its own copy of the buffer.
        return [=, dst = Picture(ZT_ISP_PIXEL_RGB8).bytes]() mutable {
            // Created inside the work, so that building the handle, setting its keys and
            // processing the first frame all belong to the run.
            Handle handle(ispType, kWidth, kHeight);
            handle.Set("ThreadNum", threads);
            handle.Set("Method", ZT_ISP_COLOR_LOOKUP);
            handle.Process(ZT_ISP_PRC_IMAGE, host::ImageParam(Picture(ZT_ISP_PIXEL_RGB8), dst));
        };
    };
}

Setup Fringe(int32_t method, int32_t window) {
    return ImageOperation(ZT_ISP_TYPE_PURPLE_FRINGING, ZT_ISP_PIXEL_RGB8, [=](Handle& handle) {
        handle.Set("MethodType", method);
        handle.Set("KernelSize", window);
    });
}

// The base class prepares the whole parameter record first, and then this one flag is cleared. The
// two CCM calibration rows therefore differ only in whether white is kept.
struct FreeCcmCalibration : host::CcmCalibration {
    FreeCcmCalibration() { param.bKeepWhiteBalance = 0; }
};

// From the chart as a camera without a matrix shows it.
struct SixAxisCalibration {
    // Converts the reference levels in place from sRGB coding to linear light, truncating each:
    // 128 becomes 255 * 0.2159, stored as 55, while 0 and 255 keep their values. It runs after
    // param is set up, but param points at these same levels and so sees the converted ones.
    SixAxisCalibration() {
        for (uint8_t& level : chart.reference) level = 255 * host::DecodeSrgb(level / 255.0);
    }

    // Must stay ahead of param, whose initialiser takes pointers into the chart, because members
    // are initialised in the order of their declaration. A copy of the whole object would carry
    // those pointers along, so it is built in place by make_shared.
    host::CcmCalibration chart;
    ZT_ISP_SIXAXIS_CALIB_PARAM param{chart.measured.data(), chart.reference.data(), 24};
};

// The template argument decides the type of the parameter record, so it has to match the process
// type passed beside it.
template <class Calibration>
Row Calibrate(const char* name, uint32_t ispType, uint32_t prcType) {
    // The handle and the chart are made in the setup and reused by each run. Shared pointers let
    // the closure be copied while the copies go on using the same two objects.
    const Setup setup = [=](int) -> Work {
        return
            [=, handle = std::make_shared<Handle>(ispType, kWidth, kHeight),
             chart = std::make_shared<Calibration>()] { handle->Process(prcType, chart->param); };
    };
    // A calibration works on the patches of a chart rather than on a picture, so the row gives no
    // pixel count.
    return {.name = name, .threads = 1, .setup = setup, .pixels = 0};
}

constexpr Yardstick kYardstick = Yardstick::kTransformAndLut;

// Each row with a new handle follows a Lookup row of the same method and thread count, so the pair
// sets the cost of a first frame against that of plain lookup.
const bool kAdded = AddRows({
    {"CCM with sRGB gamma, RGB8", 1, Matrix(ZT_ISP_PIXEL_RGB8, 8), kYardstick, 1.0},
    {"CCM with sRGB gamma, RGB16", 1, Matrix(ZT_ISP_PIXEL_RGB16, 16)},
    {"CLUT Lookup, RGB8", 8, Clut(ZT_ISP_COLOR_LOOKUP), kYardstick, 1.0},
    {"CLUT Lookup, new handle and first frame, RGB8", 8, FirstLookup(ZT_ISP_TYPE_CLUT)},
    {"CLUT Calculate, RGB8", 1, Clut(ZT_ISP_COLOR_CALCULATE), kYardstick},
    {"CLUT Calculate, RGB8", 8, Clut(ZT_ISP_COLOR_CALCULATE), kYardstick},
    {"CLUT, RGB16", 1, Clut(ZT_ISP_COLOR_CALCULATE, ZT_ISP_PIXEL_RGB16, 16)},
    {"SixAxis Lookup, RGB8", 8, SixAxis(ZT_ISP_COLOR_LOOKUP), kYardstick, 1.0},
    {"SixAxis Lookup, new handle and first frame, RGB8", 8, FirstLookup(ZT_ISP_TYPE_SIXAXIS)},
    {"SixAxis Calculate, RGB8", 1, SixAxis(ZT_ISP_COLOR_CALCULATE), kYardstick},
    {"SixAxis Calculate, RGB8", 8, SixAxis(ZT_ISP_COLOR_CALCULATE), kYardstick},
    {"PurpleFringing, RGB8", 8, Fringe(ZT_ISP_FRINGE_DROP_SATURATION, 5), kYardstick, 2.0},
    {"PurpleFringing, window 21, RGB8", 1, Fringe(ZT_ISP_FRINGE_DROP_SATURATION, 21)},
    {"PurpleFringing, ChromaDenoise, RGB8", 1, Fringe(ZT_ISP_FRINGE_CHROMA_DENOISE, 5)},
    Calibrate<host::CcmCalibration>("CCM calibration, 24 patches, white kept",
                                    ZT_ISP_TYPE_CCM_CALIB, ZT_ISP_PRC_CCM_CALIB),
    Calibrate<FreeCcmCalibration>("CCM calibration, 24 patches, free", ZT_ISP_TYPE_CCM_CALIB,
                                  ZT_ISP_PRC_CCM_CALIB),
    Calibrate<host::ClutCalibration>("CLUT calibration, 24 patches", ZT_ISP_TYPE_CLUT_CALIB,
                                     ZT_ISP_PRC_CLUT_CALIB),
    Calibrate<SixAxisCalibration>("SixAxis calibration, 24 patches", ZT_ISP_TYPE_SIXAXIS_CALIB,
                                  ZT_ISP_PRC_SIXAXIS_CALIB),
});

}  // namespace
}  // namespace pixtune::bench
