/*
 * Builds the OpenCV work that a row's time is divided by. MakeYardstick sets OpenCV's thread
 * count, prepares the tables, and picks an operation; On binds that operation to the cached
 * picture and to two output images, and returns it as a Work for the caller to time. The source is
 * wrapped, not copied, so a Work relies on Picture keeping its frames for the whole program.
 */
#include <opencv2/imgproc.hpp>
#include <opencv2/photo.hpp>

#include "row.h"
#include "yardstick.h"

namespace pixtune::bench {
namespace {

using cv::Mat;

// Times operation(src, dst, scratch) on the picture; the two outputs keep their memory.
template <class Operation>
Work On(uint32_t pixelType, int matType, Operation operation) {
    // Mat takes rows before columns, and a pointer that is not const even for data that is only
    // read. No step is given, so the rows must lie without padding.
    const Mat src(kHeight, kWidth, matType, const_cast<uint8_t*>(Picture(pixelType).bytes.data()));
    // The outputs start empty and are allocated by the first call, which MedianMs leaves untimed;
    // later calls find them at the right size.
    return [=, dst = Mat(), scratch = Mat()]() mutable { operation(src, dst, scratch); };
}

Work Demosaic(uint32_t pixelType, int matType, int code) {
    return On(pixelType, matType,
              [=](const Mat& src, Mat& dst, Mat&) { cv::cvtColor(src, dst, code); });
}

Work GaussianUnsharp(int radius) {
    return On(ZT_ISP_PIXEL_MONO8, CV_8UC1, [=](const Mat& src, Mat& dst, Mat& blurred) {
        // A radius of 3 gives a 7 x 7 kernel. With a sigma of 0, OpenCV derives it from the kernel
        // size.
        cv::GaussianBlur(src, blurred, {2 * radius + 1, 2 * radius + 1}, 0);
        // Adds half the difference from the blur: a level of 100 over a blurred 80 becomes 150 -
        // 40 = 110.
        cv::addWeighted(src, 1.5, blurred, -0.5, 0, dst);
    });
}

Work Resize(uint32_t pixelType, int matType) {
    return On(pixelType, matType, [](const Mat& src, Mat& dst, Mat&) {
        // The empty size makes OpenCV compute it from the factors: 2448 x 2048 becomes 1632 x
        // 1365.
        cv::resize(src, dst, {}, 1 / 1.5, 1 / 1.5, cv::INTER_CUBIC);
    });
}

}  // namespace

Work MakeYardstick(Yardstick yardstick, int threads) {
    // This setting is global to OpenCV, so it holds for works made earlier too; time a work before
    // making the next.
    cv::setNumThreads(threads);
    Mat table(1, 256, CV_8UC1);
    // The upper bound is exclusive, so entries are 0 to 255.
    cv::randu(table, 0, 256);
    const cv::Matx33f matrix(1.6F, -0.4F, -0.2F, -0.3F, 1.5F, -0.2F, -0.1F, -0.5F, 1.6F);

    using enum Yardstick;
    switch (yardstick) {
        case kNone: break;
        // OpenCV names a Bayer pattern by the second row's second and third pixels, so a mosaic
        // that starts with RG is its BG.
        case kBilinear8: return Demosaic(ZT_ISP_PIXEL_BAYER_RG8, CV_8UC1, cv::COLOR_BayerBG2RGB);
        case kBilinear16: return Demosaic(ZT_ISP_PIXEL_BAYER_RG12, CV_16UC1, cv::COLOR_BayerBG2RGB);
        case kVng: return Demosaic(ZT_ISP_PIXEL_BAYER_RG8, CV_8UC1, cv::COLOR_BayerBG2RGB_VNG);
        case kBilateral:
            return On(ZT_ISP_PIXEL_MONO8, CV_8UC1, [](const Mat& src, Mat& dst, Mat&) {
                cv::bilateralFilter(src, dst, 5, 12, 2);
            });
        case kNonLocalMeans:
            return On(ZT_ISP_PIXEL_MONO8, CV_8UC1,
                      [](const Mat& src, Mat& dst, Mat&) { cv::fastNlMeansDenoising(src, dst); });
        case kTransformAndLut:
            return On(ZT_ISP_PIXEL_RGB8, CV_8UC3, [=](const Mat& src, Mat& dst, Mat& linear) {
                // The result keeps the source's 8-bit depth, clipped to 0 to 255, which lets LUT
                // index the table with it.
                cv::transform(src, linear, matrix);
                cv::LUT(linear, table, dst);
            });
        case kGaussianUnsharp3: return GaussianUnsharp(3);
        case kGaussianUnsharp21: return GaussianUnsharp(21);
        case kBoxUnsharp3:
            return On(ZT_ISP_PIXEL_MONO12, CV_16UC1, [](const Mat& src, Mat& dst, Mat& blurred) {
                cv::blur(src, blurred, {7, 7});
                cv::addWeighted(src, 1.5, blurred, -0.5, 0, dst);
            });
        case kMeanAndLut:
            return On(ZT_ISP_PIXEL_MONO8, CV_8UC1, [=](const Mat& src, Mat& dst, Mat&) {
                cv::mean(src);
                cv::LUT(src, table, dst);
            });
        case kLut:
            return On(ZT_ISP_PIXEL_MONO8, CV_8UC1,
                      [=](const Mat& src, Mat& dst, Mat&) { cv::LUT(src, table, dst); });
        case kResizeMono: return Resize(ZT_ISP_PIXEL_MONO8, CV_8UC1);
        case kResizeRgb: return Resize(ZT_ISP_PIXEL_RGB8, CV_8UC3);
        case kMultiply:
            // The gains are filled here, outside the timing. Each is 9000 / 8192, about 1.1, so a
            // level of 1000 becomes 1099.
            return On(
                ZT_ISP_PIXEL_MONO12, CV_16UC1,
                [gains = Mat(kHeight, kWidth, CV_16UC1, cv::Scalar(9000))](
                    const Mat& src, Mat& dst, Mat&) { cv::multiply(src, gains, dst, 1.0 / 8192); });
    }
    return {};
}

}  // namespace pixtune::bench
