// What the handle, the pipeline and the modules write to the log: at which log levels each
// informational line appears, and where each line says that it was written.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <thread>

#include "Tools/Log.h"
#include "host/color_chart.h"
#include "host/noise_estimation.h"
#include "host/parameter_files.h"
#include "support/host.h"

namespace pixtune {
namespace {

namespace fs = std::filesystem;
using host::CameraFile;
using host::Frame;
using host::Handle;
using Steps = std::vector<std::function<void()>>;

// The source name that the marks carry. It belongs to no file of the library, and the check of
// source lines skips it.
constexpr const char* kMarkSource = "logging_test";

// Waits until the writer has taken every line queued so far, so that the next step's lines find
// room in the queue.
void Drain() {
    // The count goes on through the whole run, so each mark is new. A search for "drained 12"
    // can't be satisfied by the earlier "drained 1", and the file is read before anything is
    // written.
    static int marks = 0;
    const std::string mark = "drained " + std::to_string(++marks);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (host::ReadLog().find(mark) == std::string::npos) {
        // ASSERT_LT returns from this function only. After ten seconds the test is marked as
        // failed, but the caller goes on with its next step.
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << mark;
        // Written as an error so that it appears even at log level 0. It is repeated on each pass,
        // because a mark that finds the queue full may be lost; several copies do no harm, as one
        // is enough to end the wait.
        Log{kMarkSource}.Write(Error("%s"), mark.c_str());
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// The log of the steps, run with this log level. One handle keeps the logger up throughout.
std::string LogOf(const Steps& steps, int logLevel) {
    // The file is removed before the keeper starts the logger, so the text returned holds this run
    // alone. Without that, a line from a run at a higher level would still be found at a lower
    // one.
    fs::remove(host::HomeFolder() / "ZtISPLog" / "Tunelog_00.log");
    host::SetLogLevel(logLevel);
    {
        // The keeper's scope closes before the log is read, so the lines of its own end are in the
        // result too. It must outlive the loop, since the marks of the drain need a running logger
        // between steps whose handles have already gone.
        const Handle keeper(ZT_ISP_TYPE_LUT_GEN, 16, 16);
        for (const auto& step : steps) {
            step();
            Drain();
        }
    }
    return host::ReadLog();
}

// Sets a parameter to the value that it has, which the module logs as it would a change.
void Keep(Handle& handle, std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        // The whole value is read and written back with its full size, so the same code does for
        // numbers, arrays and texts and needs no knowledge of a key's type or range.
        const ZT_ISP_PARAM_VALUE value = handle.Get(key);
        EXPECT_EQ(ZT_ISP_SetValue(handle.Raw(), key, &value, sizeof(value)), 0U) << key;
    }
}

// Used for parameters that name a file: a step writes its data under the name that the parameter
// already holds, so the module finds the file without a new name being set.
std::string TextOf(const Handle& handle, const char* key) {
    return handle.Get(key).stString.szCurValue;
}

Handle OpenPipeline(const CameraFile& file) {
    // The file must be in place before the handle is made, because the create reads it. A later
    // call installs over the same "SN1", so a pipeline has to be opened before the next file is
    // installed.
    file.Install("SN1");
    return {ZT_ISP_TYPE_PIPELINE, 64, 48, "Model;SN1"};
}

Frame Mono(uint32_t width = 64, uint32_t height = 48) {
    return host::Scene(ZT_ISP_PIXEL_MONO8, width, height);
}

Frame Rgb() {
    return host::Scene(ZT_ISP_PIXEL_RGB8, 64, 48);
}

// Every informational line of the handle, the pipeline and the modules that a host can bring
// about. Each step writes fewer lines than the queue holds, even at log level 3.
const Steps kEveryInformationLine = {
    [] {
        Handle sharpen(ZT_ISP_TYPE_SHARPEN, 64, 48);
        Keep(sharpen, {"Radius", "ROIRect"});
        // The value 3 matters: the table below looks for the text "Key[ThreadNum], Value[3]". The
        // same holds for the other modules that set it.
        sharpen.Set("ThreadNum", 3);
        sharpen.Run(Mono());
    },
    [] { Handle(ZT_ISP_TYPE_CONTRAST, 64, 48).Run(Mono()); },
    [] { host::WriteFile("tone.bin", host::ToneTable(ZT_ISP_PIXEL_MONO8)); },
    [] {
        Handle lut(ZT_ISP_TYPE_LUT, 64, 48);
        // The step before this one wrote the file, so the order of the steps counts. The name is
        // also part of an expected line, "Value[tone.bin]".
        lut.Set("LUT", std::string("tone.bin"));
        Keep(lut, {"Gamma"});
        lut.Run(Mono());
    },
    [] { host::WriteFile("profile.bin", host::NoiseProfile(ZT_ISP_PIXEL_MONO8)); },
    [] {
        Handle denoise(ZT_ISP_TYPE_SPATIAL_DENOISE, 96, 96);
        denoise.Set("NoiseProfile", std::string("profile.bin"));
        Keep(denoise, {"Gain", "BayerNoiseCorrect"});
        denoise.Set("ThreadNum", 3);
        denoise.Run(Mono(96, 96));
    },
    [] {
        // Reads back the profile that an earlier step wrote, so it can't move ahead of that step.
        // The parameter only points into this string, which therefore has to live until the call
        // returns.
        std::string profile = host::ReadFile("profile.bin");
        ZT_ISP_NOISE_PROFILE_PARSE_PARAM param{profile.data(),
                                               static_cast<uint32_t>(profile.size())};
        Handle(ZT_ISP_TYPE_NOISE_PROFILE_PARSE, 16, 16)
            .Process(ZT_ISP_PRC_NOISE_PROFILE_PARSE, param);
    },
    [] {
        Handle cfa(ZT_ISP_TYPE_CFA, 64, 48);
        Keep(cfa, {"Method"});
        cfa.Set("ThreadNum", 3);
        cfa.Run(host::Scene(ZT_ISP_PIXEL_BAYER_RG8, 64, 48));
        Handle dds(ZT_ISP_TYPE_DDS, 64, 48);
        Keep(dds, {"NoiseCurve"});
    },
    [] {
        Handle ccm(ZT_ISP_TYPE_CCM, 64, 48);
        Keep(ccm, {"CCMScale", "GammaValue", "CCMat"});
        ccm.Set("ThreadNum", 3);
        // Here the curve is loaded through a name set by the host, which gives the line with
        // "file[curve.bin]". The next step gives the other wording, "file, path[", by using the
        // name that the parameter starts with.
        host::WriteFile("curve.bin", host::GammaCurve(8));
        ccm.Set("GammaCurve", std::string("curve.bin"));
    },
    [] {
        Handle ccm(ZT_ISP_TYPE_CCM, 64, 48);
        // The curve has to exist under the parameter's own name before the type is switched to the
        // user's curve and the image is run, since from then on the module depends on it.
        host::WriteFile(TextOf(ccm, "GammaCurve"), host::GammaCurve(8));
        ccm.Set("GammaType", ZT_ISP_GAMMA_USER_CURVE);
        ccm.Run(Rgb());
    },
    [] {
        Handle clut(ZT_ISP_TYPE_CLUT, 64, 48);
        host::WriteFile(TextOf(clut, "CLUT"), host::ColorTable(17));
        clut.Run(Rgb());
    },
    [] {
        Handle sixAxis(ZT_ISP_TYPE_SIXAXIS, 64, 48);
        Keep(sixAxis, {"Tonal"});
    },
    [] { Handle(ZT_ISP_TYPE_PURPLE_FRINGING, 64, 48).Run(Rgb()); },
    [] {
        Handle binning(ZT_ISP_TYPE_SUPER_BINNING, 64, 48);
        Keep(binning, {"Scale", "ROIRect"});
        binning.Set("ThreadNum", 3);
        // Two refusals on purpose: the empty key yields "SetValue param error", and the
        // calibration process, whose number is 5, yields "Process enPrcType[5] not support". The
        // run that follows must still succeed on the same handle.
        EXPECT_EQ(binning.TrySet("", 0), kApiErrArgument);
        EXPECT_EQ(binning.TryProcess(ZT_ISP_PRC_CCM_CALIB, nullptr), kApiErrUnsupported);
        binning.Run(Mono());
    },
    [] {
        Handle calibration(ZT_ISP_TYPE_LSC_CALIB, 64, 48);
        Keep(calibration, {"PadCoef"});
        // One gain for each pixel of the 64 by 48 field, 3072 in all. The vector is named because
        // the process writes into it through the parameter.
        std::vector<uint16_t> gains(64 * 48);
        calibration.Process(
            ZT_ISP_PRC_LSC_CALIB,
            host::LscCalibParam(host::FlatField(ZT_ISP_PIXEL_BAYER_RG8, 64, 48), gains));
        Handle correction(ZT_ISP_TYPE_LSC, 64, 48);
        Keep(correction, {"LSCCalib"});
    },
    [] { OpenPipeline(CameraFile({"Sharpen"})).Run(Mono()); },
    [] { OpenPipeline(CameraFile({"SpatialDenoise"})); },
    [] { OpenPipeline(CameraFile({"CCM"})); },
    [] { OpenPipeline(CameraFile({"SuperBinning"})); },
    [] { OpenPipeline(CameraFile({"LSC"})); },
};

// The lowest level that the test tries, so a line marked with it is expected in all four runs.
constexpr int kEveryLevel = 0;

struct InformationLine {
    // Compared directly after "Description:", so it must be the very beginning of the message and
    // not just some part of it. It stops before the first value that may vary from run to run.
    const char* start;
    int fromLogLevel;  // the lowest log level at which the line is written
};

// Success lines are written from log level 2 and single values from level 3. Written at every
// level are the stage names, the ends of handles and library instances, the reports of an outcome
// that are written whatever it was, failures, and the lines that a module writes always.
const InformationLine kInformationLines[] = {
    {"Init success, enISPType[", 2},
    {"Init success strCameraID[", 2},
    {"Process success, enPrcType[", 2},
    {"Deinit success, enISPType[", kEveryLevel},
    {"Pipeline Name[", kEveryLevel},
    {"InitByConfig success, pcConfigFile[", 2},
    {"[Pipeline]Process success, enPrcType[", 2},

    {"[Denoise]InitFromResource nRet[", 2},
    {"[Denoise]Init from file strPath[", 2},
    {"[Denoise]SetValue Key[ThreadNum], Value[3], nRet[", kEveryLevel},
    {"[Denoise]SetValue Key[BayerNoiseCorrect], Value[", 3},
    {"[Denoise]SetValue Key[Gain], Value[", 3},
    {"[Denoise]SetValue Key[NoiseProfile], Value[profile.bin]", kEveryLevel},
    {"[Denoise]KRAISP_DENOISE_SetConfig success, nParamIndex[", 3},
    {"[Denoise]CreatDenoise success nWidth[", 2},
    {"[Denoise]DestoryDenoise success", kEveryLevel},
    {"[Denoise]SpatialDenoiseProcess Process success, enSrcPixelType[", 2},
    {"[Denoise]NoiseEstInitProcess Process success,", 2},
    {"[Denoise]NoiseEstProcess Process success, but No output,", 2},
    {"[Denoise]NoiseEstProcess Process success, PixelType[", 2},
    {"[Denoise]NoiseProfileParseProcess Process success, cost[", 2},

    {"[CFA]SetValue strKey[ThreadNum], value[3], nRet[", kEveryLevel},
    {"[CFA]SetValue strKey[Method], value[", kEveryLevel},
    {"[CFA]SetValue strKey[NoiseCurve], value[", kEveryLevel},
    {"[CFA]CreateCFA success, ModuEnable[", 2},
    {"[CFA]Process success, enISPType[", 2},
    {"KRACFA_Process success, PrcType[", 2},
    {"[CFA]DestroyCFA success", kEveryLevel},
    {"[CFA]DeInit success", kEveryLevel},

    {"[ColorCorrect]UpdateParamList from default file, nRet[", kEveryLevel},
    {"[ColorCorrect]UpdateParamList from user file[", kEveryLevel},
    {"[ColorCorrect]SetValue Key[ThreadNum], Value[3], nRet[", kEveryLevel},
    {"[ColorCorrect]SetValue Key[CCMScale], Value[", 3},
    {"[ColorCorrect]SetValue Key[GammaValue], Value[", 3},
    {"[ColorCorrect]SetValue Key[CCMat], IntArrayLen[", 3},
    {"[ColorCorrect]SetValue Key[Tonal], FloatArrayLen[", 3},
    {"[ColorCorrect]KRAISP_COLOR_SetConfig success, index[", 3},
    {"[ColorCorrect]CreateThreadHandle nThreadNum[", kEveryLevel},
    {"[ColorCorrect]CreateColorCorrect enISPType[", kEveryLevel},
    {"[ColorCorrect]Load Gamma file[curve.bin], Len[", kEveryLevel},
    {"[ColorCorrect]Load Gamma file, path[", kEveryLevel},
    {"[ColorCorrect]Load CLUT file, path[", kEveryLevel},
    {"KRAISP_COLOR_Process success, PrcType[", 2},
    {"[ColorCorrect]DestoryColorCorrect success", kEveryLevel},
    {"DestoryColorCorrect success", kEveryLevel},

    {"[Enhance]InitFromResource nRet[", 2},
    {"[Enhance]Init from file strPath[", 2},
    {"[Enhance]SetValue Key[ThreadNum], Value[3], nRet[", kEveryLevel},
    {"[Enhance]SetValue Key[Radius], Value[", 3},
    {"[Enhance]SetValue Key[Gamma], Value[", 3},
    {"[Enhance]SetValue Key[ROIRect], IntArrayLen[", 3},
    {"[Enhance]SetValue success, Key[LUT], Value[tone.bin]", 2},
    {"[Enhance]CreatEnhance success nWidth[", 2},
    {"[Enhance]DestroyEnhance", kEveryLevel},
    {"[Enhance]SharpenProcess Process success, enSrcPixelType[", 2},
    {"[Enhance]ContrastProcess Process success, enSrcPixelType[", 2},
    {"[Enhance]LUTApplyProcess Process success, enSrcPixelType[", 2},
    {"[Enhance]LUTGenProcess Process success, nLutLen[", 2},

    {"[SuperBinning]InitFromResource nRet[", 2},
    {"[SuperBinning]Init from file strPath[", 2},
    {"[SuperBinning]SetValue param error", kEveryLevel},
    {"[SuperBinning]SetValue Key[ThreadNum], Value[3], nRet[", kEveryLevel},
    {"[SuperBinning]SetValue Key[Scale], Value[", 3},
    {"[SuperBinning]SetValue Key[ROIRect], IntArrayLen[", 3},
    {"[SuperBinning]KRAISP_SUPERRES_SetConfig success, nParamIndex[", 3},
    {"[SuperBinning]Process enPrcType[5] not support", kEveryLevel},
    {"[SuperBinning]SuperBinningProcess Init Process success, enSrcPixelType[", 2},
    {"[SuperBinning]SuperBinningProcess Process success, enSrcPixelType[", 2},
    {"[SuperBinning]DestroySuperBinning success", kEveryLevel},

    {"[LSC]UpdateParamList InitFromResource nRet[", 2},
    {"[LSC]UpdateParamList Init from file strPath[", 2},
    {"[LSC]SetValue Key[PadCoef], Value[", 3},
    {"[LSC]SetValue Key[LSCCalib], Value[", 3},
    {"[LSC]ORN_LSC_SetConfig success, nParamIndex[", 3},
    {"[LSC]LSCCalibProcess Process success, enPixelType[", 2},
    {"[LSC]DestroyLSC success", kEveryLevel},
};

TEST(Logging, EachInformationLineIsWrittenFromItsLogLevel) {
    // The full set of steps runs again for each level from 0 to 3, each time into a fresh log.
    for (int logLevel = 0; logLevel <= 3; ++logLevel) {
        const std::string log = LogOf(kEveryInformationLine, logLevel);
        for (const auto& [start, fromLogLevel] : kInformationLines) {
            // The comparison works in both directions. A line with level 2 must be absent at 0 and
            // 1 and present at 2 and 3, so one that appears too early fails just as one that is
            // missing does.
            EXPECT_EQ(log.find(std::string("Description:") + start) != std::string::npos,
                      logLevel >= fromLogLevel)
                << "at log level " << logLevel << ": " << start;
        }
    }
}

// ---- Where a line says that it was written ----

// Each of the faults that the checks of an image wrapper find.
void RunFaultyImages(Handle& handle) {
    // Each entry spoils one field of a request that is otherwise valid, so that one check alone
    // can be the cause. For a MONO8 image of 64 by 48 the source length falls from 3072 to 3071,
    // which shows that a single missing byte is enough.
    const std::function<void(ZT_ISP_IMAGE_PARAM&)> faults[] = {
        [](auto& param) { param.pSrcBuf = nullptr; },
        [](auto& param) { --param.nSrcBufLen; },
        [](auto& param) { --param.nDstBufSize; },
        [](auto& param) { param.enSrcPixelType = 0; },
    };
    EXPECT_EQ(handle.TryProcess(ZT_ISP_PRC_IMAGE, nullptr), kApiErrArgument);
    for (const auto& fault : faults) {
        // Image, buffer and parameter are built anew for each fault. Otherwise the first fault, a
        // null source, would still be there when the next one is tried and would hide it.
        const Frame src = Mono();
        std::vector<uint8_t> dst(src.bytes.size());
        ZT_ISP_IMAGE_PARAM param = host::ImageParam(src, dst);
        fault(param);
        // Any error passes here, because the helper serves several modules. Which check refused
        // the request is settled later, by looking for its message in the log.
        EXPECT_NE(handle.TryProcess(ZT_ISP_PRC_IMAGE, param), kOk);
    }
}

// The failures of the steps that several modules share, and of the pipeline.
const Steps kSharedFailures = {
    [] { EXPECT_EQ(Handle::TryCreate(ZT_ISP_TYPE_PIPELINE, 64, 48, "Model;SN9"), kApiErrFile); },
    [] {
        // A camera file with no stages at all, while the next step has a pipeline list whose only
        // item is empty. Both must fail at the create, before there is a handle to run.
        CameraFile({}).Install("SN1");
        EXPECT_NE(Handle::TryCreate(ZT_ISP_TYPE_PIPELINE, 64, 48, "Model;SN1"), kOk);
    },
    [] {
        CameraFile({"CFA"}).Add("Pipeline", "<Stage/>").Install("SN1");
        EXPECT_NE(Handle::TryCreate(ZT_ISP_TYPE_PIPELINE, 64, 48, "Model;SN1"), kOk);
    },
    [] {
        Handle pipeline = OpenPipeline(CameraFile({"CFA"}).Set("CFA", "DstPixelType", "9"));
        EXPECT_EQ(pipeline.TryRun(host::Scene(ZT_ISP_PIXEL_BAYER_RG8, 64, 48)), kApiErrUnsupported);
    },
    [] {
        Handle pipeline = OpenPipeline(CameraFile({"Sharpen", "Contrast"}));
        const Frame src = Mono();
        // One byte less than the image needs, 3071 for 3072, so the pipeline has to refuse the
        // caller's buffer. The two stages themselves are in order.
        std::vector<uint8_t> dst(src.bytes.size() - 1);
        EXPECT_EQ(pipeline.TryProcess(ZT_ISP_PRC_IMAGE, host::ImageParam(src, dst)),
                  kApiErrBufferSize);
        // This failure comes from a stage and not from the buffer: colour correction is given a
        // mono image.
        EXPECT_NE(OpenPipeline(CameraFile({"CCM"})).TryRun(Mono()), kOk);
    },
    [] {
        const Frame image = Mono(96, 96);
        host::NoiseEstimation estimation(image);
        // A reference to the handle inside the estimation object. The faults below are thus tried
        // on a handle that is already set up for this image.
        Handle& handle = estimation.handle;
        EXPECT_EQ(handle.TryProcess(ZT_ISP_PRC_NOISE_EST_INIT, nullptr), kApiErrArgument);
        // The zeroed parameter names no pixel type and the next one names a valid type, so the two
        // are refused for different reasons: first the type, then the numbers that come with it.
        EXPECT_NE(handle.TryProcess(ZT_ISP_PRC_NOISE_EST_INIT, ZT_ISP_NOISE_EST_INIT_PARAM{}), kOk);
        EXPECT_NE(handle.TryProcess(ZT_ISP_PRC_NOISE_EST_INIT,
                                    ZT_ISP_NOISE_EST_INIT_PARAM{ZT_ISP_PIXEL_MONO8, 4, 1, 1}),
                  kOk);
        EXPECT_EQ(handle.TryProcess(ZT_ISP_PRC_NOISE_EST, nullptr), kApiErrArgument);
        const std::function<void(ZT_ISP_NOISE_EST_PARAM&)> faults[] = {
            [](auto& param) { --param.nSrcBufLen; },
            [](auto& param) { param.enPixelType = 0; },
            [](auto& param) { param.nNoiseProfileSize = 1; },
            [](auto& param) { param.nUSBNoiseProfileSize = 1; },
            [](auto& param) { param.nROINum = -1; },
        };
        for (const auto& fault : faults) {
            // A good record is made afresh for each fault, so the only thing wrong with it is the
            // one field changed on the next line.
            ZT_ISP_NOISE_EST_PARAM param = estimation.Record(image, 0);
            fault(param);
            EXPECT_NE(handle.TryProcess(ZT_ISP_PRC_NOISE_EST, param), kOk);
        }
        EXPECT_EQ(handle.TryProcess(ZT_ISP_PRC_NOISE_PROFILE_PARSE, nullptr), kApiErrArgument);
        // A buffer that exists and has a size gets past the check for a missing parameter, so it
        // is the content that must be rejected. The null parameter above covers the other message.
        std::vector<uint8_t> garbage(512, 7);
        EXPECT_NE(handle.TryProcess(ZT_ISP_PRC_NOISE_PROFILE_PARSE,
                                    ZT_ISP_NOISE_PROFILE_PARSE_PARAM{garbage.data(), 512}),
                  kOk);
    },
    [] { host::WriteFile("profile.bin", host::NoiseProfile(ZT_ISP_PIXEL_MONO8)); },
    [] {
        Handle denoise(ZT_ISP_TYPE_SPATIAL_DENOISE, 64, 48);
        // The profile is set first so that the request lacks nothing but what each fault takes
        // away. The step before this one writes the file.
        denoise.Set("NoiseProfile", std::string("profile.bin"));
        RunFaultyImages(denoise);
    },
    [] { host::WriteFile("tone.bin", host::ToneTable(ZT_ISP_PIXEL_MONO8)); },
    [] {
        Handle lut(ZT_ISP_TYPE_LUT, 64, 48);
        lut.Set("LUT", std::string("tone.bin"));
        RunFaultyImages(lut);
    },
    [] {
        Handle sharpen(ZT_ISP_TYPE_SHARPEN, 64, 48);
        RunFaultyImages(sharpen);
    },
    [] {
        Handle contrast(ZT_ISP_TYPE_CONTRAST, 64, 48);
        RunFaultyImages(contrast);
    },
    [] {
        Handle binning(ZT_ISP_TYPE_SUPER_BINNING, 64, 48);
        RunFaultyImages(binning);
    },
    [] {
        Handle correction(ZT_ISP_TYPE_LSC, 64, 48);
        // One value for each pixel of the handle's 64 by 48 size, stored under the name that the
        // parameter holds. With the table in place, the faults are what is left to fail.
        host::WriteFile(TextOf(correction, "LSCCalib"), std::vector<uint16_t>(64 * 48, 512));
        RunFaultyImages(correction);
    },
    [] {
        Handle ccm(ZT_ISP_TYPE_CCM, 64, 48);
        // Ten bytes are too few for a gamma curve. The file exists and can be read, so the run
        // reports a file error because of its length.
        host::WriteFile("short.bin", std::string(10, 'x'));
        ccm.Set("GammaCurve", std::string("short.bin"));
        ccm.Set("GammaType", ZT_ISP_GAMMA_USER_CURVE);
        EXPECT_EQ(ccm.TryRun(Rgb()), kApiErrFile);
        EXPECT_EQ(Handle(ZT_ISP_TYPE_CCM_CALIB, 8, 8).TryProcess(ZT_ISP_PRC_CCM_CALIB, nullptr),
                  kApiErrArgument);
        // A single patch, red set against white, gives the calibration nothing it can solve. The
        // expected message shows nRet[0x00000000] beside an error of CalibStatus: the library call
        // itself returns success, and the failure is found in the status that it fills in.
        const uint8_t red[] = {200, 40, 40};
        const uint8_t white[] = {200, 200, 200};
        EXPECT_EQ(
            Handle(ZT_ISP_TYPE_SIXAXIS_CALIB, 8, 8)
                .TryProcess(ZT_ISP_PRC_SIXAXIS_CALIB, ZT_ISP_SIXAXIS_CALIB_PARAM{red, white, 1}),
            kApiErrArgument);
    },
};

// What those failures and the successful steps bring about of the shared steps' messages.
const char* const kSharedMessages[] = {
    "[XmlParse]Init failed, pcConfigFile[",
    "[XmlParse]Get pipeline list failed,",
    "[XmlParse]Pipeline list item is 0.",
    "Pipeline Name[",
    "InitByConfig success,",
    "[Pipeline]Get need image size failed,",
    "[Pipeline]DstBuffer is not enough,",
    "[Pipeline]Process failed,",
    "[Pipeline]Process success,",
    "[Denoise]NoiseEstInitProcess pstParam is Null",
    "[Denoise]NoiseEstInitProcess GetPixelType failed,",
    "[Denoise]NoiseEstInitProcess Process failed,",
    "[Denoise]NoiseEstInitProcess Process success,",
    "[Denoise]NoiseEstProcess pstParam error",
    "[Denoise]NoiseEstProcess nSrcBufLen is smaller than needsize,",
    "[Denoise]NoiseEstProcess GetPixelType failed,",
    "[Denoise]NoiseEstProcess nNoiseProfileSize is small than need size,",
    "[Denoise]NoiseEstProcess nUSBNoiseProfileSize is small than need size,",
    "[Denoise]NoiseEstProcess Process failed,",
    "[Denoise]NoiseEstProcess Process success, but No output,",
    "[Denoise]NoiseEstProcess Process success, PixelType[",
    "[Denoise]NoiseProfileParseProcess pstParam error",
    "[Denoise]NoiseProfileParseProcess Process failed,",
    "[Denoise]NoiseProfileParseProcess Process success,",
    "[Denoise]SpatialDenoiseProcess pstParam is Null",
    "[Denoise]SpatialDenoiseProcess pstParam pSrcBuf or pDstBuf is Null",
    "[Denoise]SpatialDenoiseProcess GetPixelSize failed, nSrcBufLen is not match",
    "[Denoise]SpatialDenoiseProcess GetPixelSize failed, nDstBufSize is not match",
    "[Denoise]SpatialDenoiseProcess GetPixelType failed,",
    "[Enhance]SharpenProcess pstParam is Null",
    "[Enhance]SharpenProcess pstParam pSrcBuf or pDstBuf is Null",
    "[Enhance]SharpenProcess failed, nSrcBufLen is not match",
    "[Enhance]SharpenProcess failed, nDstBufSize is not match",
    "[Enhance]SharpenProcess GetPixelType failed,",
    "[Enhance]ContrastProcess pstParam is Null",
    "[Enhance]ContrastProcess pstParam pSrcBuf or pDstBuf is Null",
    "[Enhance]ContrastProcess GetPixelSize failed, nSrcBufLen is not match",
    "[Enhance]ContrastProcess GetPixelSize failed, nDstBufSize is not match",
    "[Enhance]ContrastProcess GetPixelType failed,",
    "[Enhance]LUTApplyProcess pstParam is Null",
    "[Enhance]LUTApplyProcess pstParam pSrcBuf or pDstBuf is Null",
    "[Enhance]LUTApplyProcess GetPixelSize failed, nSrcBufLen is not match",
    "[Enhance]LUTApplyProcess GetPixelSize failed, nDstBufSize is not match",
    "[Enhance]LUTApplyProcess GetPixelType failed,",
    "[SuperBinning]SuperBinningProcess pstParam is Null",
    "[SuperBinning]SuperBinningProcess pstParam pSrcBuf or pDstBuf is Null",
    "[SuperBinning]SuperBinningProcess GetPixelSize failed, nSrcBufLen is not match",
    "[SuperBinning]SuperBinningProcess GetPixelSize failed, nDstBufSize is not match",
    "[SuperBinning]SuperBinningProcess GetPixelType failed,",
    "[LSC]LSCCorrectProcess pstParam is Null",
    "[LSC]LSCCorrectProcess pstParam pSrcBuf or pDstBuf is Null",
    "[LSC]LSCCorrectProcess GetPixelSize failed, nSrcBufLen is not match",
    "[ColorCorrect]Load Gamma file, path[",
    "[ColorCorrect]Load CLUT file, path[",
    "[ColorCorrect]Gamma file is too short,",
    "[ColorCorrect]CCMCalibProcess param is Null",
    "KRAISP_COLOR_Process failed, PrcType[8], nRet[0x00000000], CalibStatus error[",
};

// The source file that a line names, by the name that it gives.
std::map<std::string, fs::path> SourceFiles() {
    std::map<std::string, fs::path> files;
    for (const auto& entry :
         fs::recursive_directory_iterator(fs::path(PIXTUNE_SOURCE_DIR) / "src")) {
        // The key is the file name without folder or extension, as a log line gives it. Two .cpp
        // files of the same name in different folders would share one entry, so names must be
        // unique under src. Headers are left out, and a line logged from one would fail the test.
        if (entry.path().extension() == ".cpp") files[entry.path().stem().string()] = entry.path();
    }
    return files;
}

std::vector<std::string> LinesOf(const fs::path& file) {
    // Line n of the file ends up at index n - 1, and empty lines are kept so that the numbers stay
    // true.
    std::ifstream stream(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

// A pattern for the start of a message from the first string in a line of code: each conversion
// of the format may stand for any text.
std::optional<std::regex> StartPattern(const std::string& code) {
    // Only the first string on the line is used, and its end is the next quote. Escapes are taken
    // as they are spelled in the source, so a format that has one in this string would not match
    // its message.
    const size_t open = code.find('"');
    const size_t close = code.find('"', open + 1);
    if (open == std::string::npos || close == std::string::npos) return std::nullopt;
    // A conversion ends at its first lower-case letter, as in %d, %s or %08x. With a length
    // prefix, as in %lu, it would end at the l, and the u would be taken for fixed text.
    static const std::regex kConversion("%[-+ #0-9.]*[a-z]");
    static const std::regex kSpecial(R"([.^$|()\[\]{}*+?\\])");
    std::string pattern = "^";
    const std::string format = code.substr(open + 1, close - open - 1);
    // The selectors -1 and 0 yield the text before a match and then the match itself, in turn. A
    // format that begins with a conversion yields an empty text first, so the alternation that the
    // flag relies on holds from the start.
    std::sregex_token_iterator piece(format.begin(), format.end(), kConversion, {-1, 0});
    for (bool isConversion = false; piece != std::sregex_token_iterator(); ++piece) {
        // For example, nRet[%08x] becomes ^nRet\[[\s\S]*?\]. The class [\s\S] is used because a
        // dot would not match a line break inside a value, and fixed text is escaped so that its
        // brackets stand for themselves.
        pattern += isConversion ? std::string("[\\s\\S]*?")
                                : std::regex_replace(piece->str(), kSpecial, R"(\$&)");
        isConversion = !isConversion;
    }
    return std::regex(pattern);
}

struct LogLine {
    std::string source;
    // Counted from 1, as the compiler counts source lines.
    int number = 0;
    std::string message;
};

std::vector<LogLine> Parse(const std::string& log) {
    std::vector<LogLine> lines;
    // A record ends with a carriage return and a line feed, so a bare line feed within a message
    // doesn't split it. Text after the last such pair is ignored.
    for (size_t start = 0, end = 0; (end = log.find("\r\n", start)) != std::string::npos;
         start = end + 2) {
        const std::string line = log.substr(start, end - start);
        // The offsets are the lengths of the labels searched for: 24 here, 2 for "-L" and 17 for
        // the description with its five spaces. From "Pixtune.dll(ISP_LSC-L120)" come the source
        // "ISP_LSC" and the number 120. The searches are not checked, so each record must hold all
        // the labels, and a source name must not contain "-L".
        const size_t place = line.find("Source-Line:Pixtune.dll(") + 24;
        const size_t number = line.find("-L", place) + 2;
        const size_t message = line.find("     Description:") + 17;
        // The last "Solution:" ends the message, so a message that happens to contain that text is
        // not cut short.
        lines.push_back({line.substr(place, number - 2 - place),
                         std::stoi(line.substr(number, line.find(')', number) - number)),
                         line.substr(message, line.rfind("     Solution:") - message)});
    }
    return lines;
}

TEST(Logging, EachLineGivesTheLineOfItsTextInTheFileThatItNames) {
    // Level 3 lets through every line that the other levels do and the single values besides. Each
    // call clears the log file first, so the two texts are joined here and checked together.
    std::string log = LogOf(kEveryInformationLine, 3);
    log += LogOf(kSharedFailures, 3);
    const std::map<std::string, fs::path> files = SourceFiles();
    // Holds the lines of each source once read, so that a file is loaded at its first log line and
    // not for each one.
    std::map<std::string, std::vector<std::string>> code;
    std::map<std::string, int> checked;
    for (const auto& [source, number, message] : Parse(log)) {
        if (source == kMarkSource) continue;
        ASSERT_TRUE(files.contains(source)) << source << ": " << message;
        std::vector<std::string>& lines = code[source];
        if (lines.empty()) lines = LinesOf(files.at(source));
        // Must come before the access below, which would otherwise read past the end of the file's
        // lines.
        ASSERT_LE(number, std::ssize(lines)) << source << ": " << message;
        const std::string& text = lines[number - 1];
        const std::optional<std::regex> start = StartPattern(text);
        // The number that a log call records has to be that of the line where its format string
        // begins. If a call is wrapped so that the two differ, the line either has no string or
        // has another one, and this fails.
        EXPECT_TRUE(start && std::regex_search(message, *start))
            << source << "-L" << number << " holds\n"
            << text << "\nbut wrote\n"
            << message;
        ++checked[source];
    }
    // Guards against an empty success: if a source wrote nothing, the loop above would have found
    // no fault with it.
    for (const char* source : {"ISPHandle", "XmlParse", "ISP_Denoise", "ISP_CFA",
                               "ISP_ColorCorrect", "ISP_Enhance", "ISP_SuperBinning", "ISP_LSC"}) {
        EXPECT_GT(checked[source], 0) << source;
    }
    // The same guard for single messages. It shows that the failing steps really reached each of
    // these checks, since those steps mostly accept any error code.
    for (const char* start : kSharedMessages) {
        EXPECT_NE(log.find(std::string("Description:") + start), std::string::npos) << start;
    }
}

}  // namespace
}  // namespace pixtune
