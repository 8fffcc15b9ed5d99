// The denoise module's tools: estimating a noise profile, and parsing a stored one.
#include <cstring>

#include "Tools/PixelFormat.h"
#include "Tools/Stopwatch.h"
#include "Tunecore/Denoise/ISP_Denoise.h"

namespace pixtune {
namespace {

// NoiseEstProcess passes the host's regions to the library through a pointer cast, so the build
// stops when the two records differ in size. The order of their fields is not checked here and
// must be kept equal by hand.
static_assert(sizeof(ZT_ISP_ROI_RECT) == sizeof(KRAISP_ROI_RECT));

// Reports lengths of zero unless out_flag is exactly 1. The size fields of `out` entered the run
// as the capacities of the host's buffers, so they count as lengths only after a complete
// estimation. The USB length also needs a data type of one channel: a complete run on three
// channels reports nNoiseProfileLen but an nUSBNoiseProfileLen of 0.
void ReportProfile(const KRAISP_DENOISE_EST_OUT& out, KRAISP_DATA_TYPE dataType,
                   ZT_ISP_NOISE_EST_PARAM& param) {
    const bool complete = out.out_flag == 1;
    const bool hasUsbCurves = complete && DescribeDataType(dataType).channels == 1;
    param.out_flag = complete ? 1 : 0;
    param.nNoiseProfileLen = complete ? out.nNoiseProfileSize : 0;
    param.nUSBNoiseProfileLen = hasUsbCurves ? out.nUSBNoiseProfileSize : 0;
}

// Hands the parsed header to the host field by field. The tables are not copied: the host receives
// the library's own pointers to them.
void ReportHeader(const denoise::ProfileHeader& header, ZT_ISP_NOISE_PROFILE_PARSE_PARAM& param) {
    param.nVersion = header.nVersion;
    param.reserved1 = header.nReserved;
    param.nWidth = header.nWidth;
    param.nHeight = header.nHeight;
    // A data type without a pixel type leaves the field as it was.
    static_cast<void>(GetPixelTypeByDataType(header.enDataType, &param.enPixelType));
    param.nKind = header.nKind;
    param.nCurveSetNum = header.nCurveSetNum;
    param.nGainCount = header.nGainCount;
    param.pGainTable = static_cast<float*>(header.pGainTable);
    param.pNoiseLevelTable = static_cast<int32_t*>(header.pNoiseLevelTable);
    param.pParamSetTable = static_cast<int32_t*>(header.pParamSetTable);
    param.pCurveLenTable = static_cast<int32_t*>(header.pCurveLenTable);
    param.pCurveBlockA = static_cast<int32_t*>(header.pCurveBlockA);
    param.pCurveBlockB = static_cast<int32_t*>(header.pCurveBlockB);
    // The count is the size of the host's field, so header.reserved must be at least that long.
    std::memcpy(param.reserved2, header.reserved, sizeof(param.reserved2));
}

}  // namespace

// Gives the library the range and step of the gains. The result stays in the instance, and nothing
// is written back to `param`.
Status CISP_Denoise::NoiseEstInitProcess(ZT_ISP_NOISE_EST_INIT_PARAM* param) {
    if (param == nullptr) {
        return log_.Fail(kApiErrArgument, kEstimation.initNull);
    }
    KRAISP_DATA_TYPE dataType{};
    bool isBayer = false;
    PIXTUNE_TRY(log_.Check(GetPixelType(param->enPixelType, &dataType, &isBayer),
                           kEstimation.initPixelType, param->enPixelType));

    const KRAISP_DENOISE_EST_INIT_PARAM in{param->fGainMin, param->fGainMax, param->fGainStep};
    // NoiseEstProcess splits its process types in the same way, so a change to one choice must be
    // made in the other too. The data type itself is not used here.
    const uint32_t type = isBayer ? denoise::kProcessBayerEstInit : denoise::kProcessMonoRgbEstInit;
    const Stopwatch stopwatch;
    // This step has no output record, hence the direct call with null and 0 in place of Run.
    PIXTUNE_TRY(log_.Check(KRAISP_DENOISE_Process(Instance(), type, &in, sizeof(in), nullptr, 0),
                           kEstimation.initFailed, "", param->enPixelType, in.fGainMin, in.fGainMax,
                           in.fGainStep));
    log_.Write(kEstimation.initDone, "", param->enPixelType, in.fGainMin, in.fGainMax, in.fGainStep,
               stopwatch.ElapsedMs());
    return kOk;
}

// Must run before anything else reads `param`, since it is the null check for the whole call. Both
// profile buffers are required, even for a colour image, whose USB length will be reported as 0.
Status CISP_Denoise::CheckEstimationImage(const ZT_ISP_NOISE_EST_PARAM* param) const {
    if (param == nullptr || param->pSrcBuf == nullptr || param->pNoiseProfile == nullptr ||
        param->pUSBNoiseProfile == nullptr) {
        return log_.Fail(kApiErrArgument, kEstimation.estimateNull);
    }
    uint32_t need = 0;
    // The size is brought into the 32 bits of nSrcBufLen before the two are compared, and a
    // failure to do so ends the call. With a need of 1000 bytes, 999 are refused and 1000 or more
    // accepted.
    PIXTUNE_TRY(NarrowSize(GetPixelSize(param->enPixelType, param->nWidth, param->nHeight), &need));
    if (param->nSrcBufLen >= need) return kOk;
    return log_.Fail(kApiErrBufferSize, kEstimation.shortImage, param->nSrcBufLen, need);
}

// Tells the host the need of a buffer that is too small.
Status CISP_Denoise::CheckProfileBuffers(ZT_ISP_NOISE_EST_PARAM& param,
                                         KRAISP_DATA_TYPE dataType) const {
    // The record carries the data type into the query and brings nTotalSize back.
    KRAISP_DENOISE_PROFILE_SIZE full{.enDataType = dataType};
    PIXTUNE_TRY(log_.Check(
        KRAISP_DENOISE_GetConfig(Instance(), denoise::kQueryProfileSize, &full, sizeof(full)),
        kEstimation.profileSize));
    // The first buffer found short ends the check, so a host with two short buffers hears of this
    // one first. Offered 100 bytes where 400 are needed, it gets kApiErrBufferSize and an
    // nNoiseProfileLen of 400.
    if (param.nNoiseProfileSize < full.nTotalSize) {
        log_.Write(kEstimation.shortProfile, param.nNoiseProfileSize, full.nTotalSize,
                   param.pNoiseProfile);
        param.nNoiseProfileLen = full.nTotalSize;
        return kApiErrBufferSize;
    }

    KRAISP_DENOISE_USB_PROFILE_SIZE usb{};
    PIXTUNE_TRY(log_.Check(
        KRAISP_DENOISE_GetConfig(Instance(), denoise::kQueryUsbProfileSize, &usb, sizeof(usb)),
        kEstimation.usbProfileSize));
    if (param.nUSBNoiseProfileSize < usb.nTotalSize) {
        log_.Write(kEstimation.shortUsbProfile, param.nUSBNoiseProfileSize, usb.nTotalSize,
                   param.pUSBNoiseProfile);
        param.nUSBNoiseProfileSize = usb.nTotalSize;
        return kApiErrBufferSize;
    }
    return kOk;
}

// Estimates a profile from one image into the host's two buffers. The parameters go to the library
// before the sizes are queried, and the buffers are checked before the library may write to them.
Status CISP_Denoise::NoiseEstProcess(ZT_ISP_NOISE_EST_PARAM* param) {
    PIXTUNE_TRY(CheckEstimationImage(param));
    PIXTUNE_TRY(SetAlgoConfigParam());
    KRAISP_DATA_TYPE dataType{};
    bool isBayer = false;
    PIXTUNE_TRY(log_.Check(GetPixelType(param->enPixelType, &dataType, &isBayer),
                           kEstimation.pixelType, param->enPixelType));
    PIXTUNE_TRY(CheckProfileBuffers(*param, dataType));

    const KRAISP_SIZE size{static_cast<int32_t>(param->nWidth),
                           static_cast<int32_t>(param->nHeight)};
    const KRAISP_IMAGE image = DenseImage(dataType, size, param->pSrcBuf);
    const KRAISP_DENOISE_EST_IN in{.pImage = &image,
                                   .pROI = reinterpret_cast<const KRAISP_ROI_RECT*>(param->pROI),
                                   .nROINum = param->nROINum,
                                   .fGain = param->fGain};
    // The sizes go in as capacities, and ReportProfile reads the same fields as lengths after the
    // run.
    KRAISP_DENOISE_EST_OUT out{.pNoiseProfile = param->pNoiseProfile,
                               .nNoiseProfileSize = param->nNoiseProfileSize,
                               .pUSBNoiseProfile = param->pUSBNoiseProfile,
                               .nUSBNoiseProfileSize = param->nUSBNoiseProfileSize};
    const uint32_t type = isBayer ? denoise::kProcessBayerEst : denoise::kProcessMonoRgbEst;
    const Stopwatch stopwatch;
    PIXTUNE_TRY(log_.Check(Run(type, in, out), kEstimation.estimateFailed, type));

    // Has to come before the log lines, which read param->out_flag. An incomplete estimation still
    // returns kOk, so the host must look at out_flag to know whether it has a profile.
    ReportProfile(out, dataType, *param);
    if (param->out_flag == 0) log_.Write(kEstimation.incomplete);
    log_.Write(kEstimation.estimated, param->enPixelType, param->out_flag, kOk,
               stopwatch.ElapsedMs());
    return kOk;
}

// Parses into a local record first, so a failed run leaves the host's fields untouched.
Status CISP_Denoise::NoiseProfileParseProcess(ZT_ISP_NOISE_PROFILE_PARSE_PARAM* param) {
    if (param == nullptr || param->pNoiseProfile == nullptr) {
        return log_.Fail(kApiErrArgument, kEstimation.parseNull);
    }
    const KRAISP_DENOISE_PROFILE_BUF in{param->pNoiseProfile, param->nNoiseProfileLen};
    KRAISP_DENOISE_PROFILE_HEADER out{};
    const Stopwatch stopwatch;
    PIXTUNE_TRY(log_.Check(Run(denoise::kProcessParseProfile, in, out), kEstimation.parseFailed,
                           param->pNoiseProfile, param->nNoiseProfileLen));
    log_.Write(kEstimation.parsed, stopwatch.ElapsedMs());
    ReportHeader(out.stHeader, *param);
    return kOk;
}

}  // namespace pixtune
