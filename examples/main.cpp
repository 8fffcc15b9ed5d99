// Calibrates a camera with Pixtune, writes its camera file, and runs the pipeline that results.
// Everything is written under $PIXTUNE_HOME.
#include <Pixtune.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <stdexcept>

#include "camera_file.h"
#include "chart.h"
#include "simulated_camera.h"

namespace demo {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

constexpr uint32_t kMosaicType = ZT_ISP_PIXEL_BAYER_RG12;
// The scene is captured at this gain and the denoiser is told the same one. It lies between the
// gains of 10 and 20 at which the noise is measured.
constexpr float kWorkingGain = 15;  // decibels

// ---- Calling the library ----

void Check(uint32_t status, const char* what) {
    // Prints the call and its status, then throws; main catches it and ends the program with a
    // failure.
    if (status == ZT_ISP_OK) return;
    std::fprintf(stderr, "%s failed with status 0x%08x\n", what, status);
    throw std::runtime_error("the log in ZtISPLog says more");
}

using Handle = std::unique_ptr<void, decltype(&ZT_ISP_DestroyHandle)>;

// The caller owns the handle, which is destroyed with the returned pointer. Calibrations need no
// camera and leave cameraId null. If creation fails, Check throws before there is anything to own.
Handle Create(uint32_t ispType, const char* cameraId = nullptr) {
    const ZT_ISP_IMAGE_INFO largest{.nWidth = kWidth, .nHeight = kHeight};
    void* handle = nullptr;
    Check(ZT_ISP_CreateHandle(&handle, cameraId, ispType, &largest), "ZT_ISP_CreateHandle");
    return {handle, ZT_ISP_DestroyHandle};
}

// The record is taken by reference because the library also writes results into it, such as
// out_flag and nOutCCMat. Its size is passed along, so it must be the exact structure that prcType
// calls for.
template <class Record>
void Process(const Handle& handle, uint32_t prcType, Record& record) {
    Check(ZT_ISP_Process(handle.get(), prcType, &record, sizeof(record)), "ZT_ISP_Process");
}

// Bytes, not elements: a mosaic of 1280 x 960 has 1228800 elements of two bytes, so 2457600.
template <class Buffer>
uint32_t SizeOf(const Buffer& buffer) {
    return static_cast<uint32_t>(buffer.size() * sizeof(buffer[0]));
}

template <class Buffer>
fs::path Save(const fs::path& path, const Buffer& contents) {
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // when the path is returned. Run relies on this to nest Save inside SetFileName.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(contents.data()), SizeOf(contents));
    return path;
}

// ---- The four calibrations ----

// One gain for each pixel, from the image of an evenly lit wall.
Bytes CalibrateShading() {
    const Mosaic wall = Capture(Subject::kWhiteWall, 0);
    // Two bytes for each pixel. The library fills this buffer through the pointer in param, so it
    // must not be resized before Process is done.
    Bytes gains(size_t{2} * kWidth * kHeight);
    ZT_ISP_LSC_CALIB_PARAM param{.nWidth = kWidth,
                                 .nHeight = kHeight,
                                 .enPixelType = kMosaicType,
                                 .pSrcBuf = wall.data(),
                                 .nSrcBufLen = SizeOf(wall),
                                 .pCalibBuf = gains.data(),
                                 .nCalibBufSize = SizeOf(gains),
                                 .nSecNumW = 32,
                                 .nSecNumH = 24};
    // The temporary handle lives until the statement ends, just long enough for the one call.
    Process(Create(ZT_ISP_TYPE_LSC_CALIB), ZT_ISP_PRC_LSC_CALIB, param);
    return gains;
}

// The noise at every level, from one image at each of a few gains. Gains between them are blended.
Bytes EstimateNoise() {
    // One handle serves the whole estimate, since it gathers results from image to image. The
    // threshold is set first, then the gains are announced, and only then do images follow.
    const Handle estimator = Create(ZT_ISP_TYPE_NOISE_ESTIMATE);
    const int32_t noiseLimit = 3584;  // suits 12 bits
    Check(ZT_ISP_SetValue(estimator.get(), "BayerNoiseThreshold", &noiseLimit, sizeof(noiseLimit)),
          "ZT_ISP_SetValue");
    ZT_ISP_NOISE_EST_INIT_PARAM gains{
        .enPixelType = kMosaicType, .fGainMin = 0, .fGainMax = 20, .fGainStep = 10};
    Process(estimator, ZT_ISP_PRC_NOISE_EST_INIT, gains);

    Bytes profile(42240);
    Bytes shortForm(2304);
    ZT_ISP_NOISE_EST_PARAM param{.nWidth = kWidth,
                                 .nHeight = kHeight,
                                 .enPixelType = kMosaicType,
                                 .pNoiseProfile = profile.data(),
                                 .nNoiseProfileSize = SizeOf(profile),
                                 .pUSBNoiseProfile = shortForm.data(),
                                 .nUSBNoiseProfileSize = SizeOf(shortForm)};
    // The library decides when it has enough: the loop captures at gains of 0, 10, 20 until a call
    // leaves out_flag set. The flag starts at 0 because members not named in the initialiser are
    // zeroed.
    for (param.fGain = gains.fGainMin; param.out_flag == 0; param.fGain += gains.fGainStep) {
        const Mosaic ramp = Capture(Subject::kGreyRamp, param.fGain);
        // The ramp lasts for one pass only, so the pointer is renewed each time.
        param.pSrcBuf = ramp.data();
        param.nSrcBufLen = SizeOf(ramp);
        Process(estimator, ZT_ISP_PRC_NOISE_EST, param);
    }
    // The short form is supplied for the call but not kept.
    return profile;
}

// The matrix that takes the chart, as the camera sees it in linear light, to its true colours.
ZT_ISP_CCM_CALIB_PARAM CalibrateColour(const Picture& linear) {
    // The picture must come from a pipeline without the CCM stage, or the matrix would correct
    // colours that are already corrected.
    const PatchColours measured = MeasurePatches(linear);
    // Equal weights: no patch matters more than another.
    const std::vector<float> weights(kPatches, 1);
    PatchColours corrected{};
    std::vector<float> errors(kPatches);
    ZT_ISP_CCM_CALIB_PARAM param{.enGammaType = ZT_ISP_GAMMA_LRGB2SRGB,
                                 .pSrcColor = measured.data(),
                                 .pDstColor = kChartSrgb.data(),
                                 .pWeight = weights.data(),
                                 .nPatchNum = kPatches,
                                 .bKeepWhiteBalance = 0,  // the matrix balances the white as well
                                 .nCCMScale = 1024,
                                 .pCorrectedColor = corrected.data(),
                                 .pDeltaE = errors.data()};
    Process(Create(ZT_ISP_TYPE_CCM_CALIB), ZT_ISP_PRC_CCM_CALIB, param);
    // The copy's pointers refer to buffers that end with this function. The caller may use only
    // the values in it, such as nOutCCMat and nOutCCMScale.
    return param;
}

// A touch of contrast.
Bytes GenerateToneTable() {
    // One output for each of the 256 levels of an 8-bit channel.
    Bytes table(256);
    ZT_ISP_LUT_GEN_PARAM param{.fGamma = 1,
                               .fContrast = 0.02F,
                               .enPixelType = ZT_ISP_PIXEL_RGB8,
                               .pLutBuf = table.data(),
                               .nLutBufSize = SizeOf(table)};
    Process(Create(ZT_ISP_TYPE_LUT_GEN), ZT_ISP_PRC_LUT_GEN, param);
    return table;
}

// ---- The pipeline ----

// A pipeline handle reads the file in the folder of its camera, "Demo".
Handle OpenPipeline(const fs::path& cameraFolder, const CameraFile& file) {
    // The file is saved before the handle is created, which reads it. Successive pipelines
    // overwrite the same file, and the folder must be the one that the camera's name leads to.
    Save(cameraFolder / "ZtISPConfig.xml", file.Text());
    return Create(ZT_ISP_TYPE_PIPELINE, "Simulated;Demo");
}

Picture Develop(const Handle& pipeline, const Mosaic& mosaic) {
    // Three bytes a pixel, 3686400 in all, allocated anew for each frame.
    Picture picture(size_t{3} * kWidth * kHeight);
    ZT_ISP_IMAGE_PARAM param{.nWidth = kWidth,
                             .nHeight = kHeight,
                             .enSrcPixelType = kMosaicType,
                             .pSrcBuf = mosaic.data(),
                             .nSrcBufLen = SizeOf(mosaic),
                             .pDstBuf = picture.data(),
                             .nDstBufSize = SizeOf(picture)};
    Process(pipeline, ZT_ISP_PRC_IMAGE, param);
    return picture;
}

// The mean over 20 frames, each including the allocation of its picture. Run has already developed
// one frame with this handle, so any work on first use stays out of the figure.
double FrameTimeMs(const Handle& pipeline, const Mosaic& mosaic) {
    constexpr int kFrames = 20;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kFrames; ++i) Develop(pipeline, mosaic);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
               .count() /
           kFrames;
}

bool Run(const fs::path& home) {
    // The last folder matches the "Demo" in the camera name that OpenPipeline passes.
    const fs::path folder = home / "Tunebench" / "Demo";
    fs::create_directories(folder);
    // Captured once and developed by each pipeline, so that differences between the pictures come
    // from the processing alone.
    const Mosaic scene = Capture(Subject::kScene, kWorkingGain);

    // Before: just enough to see a picture.
    CameraFile file;
    // The file object is edited further below, so this gamma still applies in the final pipeline;
    // only the demosaic method is replaced.
    file.SetValue("CCM", "GammaType", ZT_ISP_GAMMA_LRGB2SRGB);
    file.SetValue("CFA", "Method", ZT_ISP_CFA_BILINEAR);
    file.SetStages({"CFA", "CCM"});
    // The pipeline is a temporary and closes here, before the file is rewritten for the next one.
    const Picture before = Develop(OpenPipeline(folder, file), scene);

    // The stages that work on the mosaic come first, because the chart is measured through them.
    file.SetFileName("LSC", "LSCCalib", Save(folder / "LSCCalib.bin", CalibrateShading()));
    // The arguments are evaluated first: the noise is estimated and saved, and then the path goes
    // into the camera file.
    file.SetFileName("SpatialDenoise", "NoiseProfile",
                     Save(folder / "NoiseProfile.bin", EstimateNoise()));
    // Must equal the gain of the scene, since the profile holds noise for several gains.
    file.SetValue("SpatialDenoise", "Gain", kWorkingGain);
    file.SetValue("SpatialDenoise", "DenoiseMethod", ZT_ISP_DENOISE_SWWALSH);
    file.SetValue("SpatialDenoise", "BayerDenoiseStrength", 128);
    file.SetValue("CFA", "Method", ZT_ISP_CFA_NH);
    // CCM is left out on purpose: it would apply the gamma, and the colour calibration needs
    // linear light.
    file.SetStages({"LSC", "SpatialDenoise", "CFA"});
    const ZT_ISP_CCM_CALIB_PARAM colour =
        CalibrateColour(Develop(OpenPipeline(folder, file), scene));

    // After: the whole pipeline.
    file.SetValue("CCM", "CCMType", colour.enOutCCMType);
    // The scale is taken from the result along with the matrix, because the entries mean nothing
    // without it.
    file.SetValue("CCM", "CCMScale", colour.nOutCCMScale);
    file.SetValues("CCM", "CCMat", colour.nOutCCMat);
    file.SetFileName("LUT", "LUT", Save(folder / "LUT.bin", GenerateToneTable()));
    file.SetValue("Sharpen", "Radius", 3);
    file.SetValue("Sharpen", "Threshold", 6);
    // LSC and SpatialDenoise stay ahead of CFA, as they were when the chart was measured; the
    // matrix fits only colours that come through the same stages.
    file.SetStages({"LSC", "SpatialDenoise", "CFA", "CCM", "LUT", "Sharpen"});
    // Kept in a variable, unlike the earlier pipelines, because the frame time is measured on it
    // later.
    const Handle pipeline = OpenPipeline(folder, file);
    const Picture after = Develop(pipeline, scene);

    SavePng(home / "before.png", before);
    SavePng(home / "after.png", after);
    std::printf("Chart error (mean CIELAB Delta E): %.1f before, %.1f after\n", MeanDeltaE(before),
                MeanDeltaE(after));
    std::printf("Frame time: %.1f ms at %d x %d\n", FrameTimeMs(pipeline, scene), kWidth, kHeight);
    std::printf("Pictures: before.png and after.png in %s\n", home.string().c_str());
    // Success means less than a third of the first error: from 12.0, an error of 3.9 passes and
    // 4.0 does not. The pictures and figures are already out by now, so a failed run can still be
    // examined.
    return MeanDeltaE(after) < MeanDeltaE(before) / 3;
}

}  // namespace
}  // namespace demo

// The try covers the whole body, so errors from the library, the file system and the checks here
// all end in one message and a failing exit code.
int main() try {
    const char* const home = std::getenv("PIXTUNE_HOME");
    // Tested before the call to Run, whose path parameter cannot be built from a null pointer.
    if (home == nullptr) throw std::runtime_error("set PIXTUNE_HOME to the folder to work in");
    if (!demo::Run(home)) throw std::runtime_error("the calibration did not bring the error down");
    return EXIT_SUCCESS;
} catch (const std::exception& error) {
    std::fprintf(stderr, "demo: %s\n", error.what());
    return EXIT_FAILURE;
}
