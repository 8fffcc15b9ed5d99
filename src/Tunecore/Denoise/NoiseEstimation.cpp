// The denoise module's tools: estimating a noise profile, and parsing a stored one.
#include <cstring>

#include "Tools/PixelFormat.h"
#include "Tools/Stopwatch.h"
#include "Tunecore/Denoise/ISP_Denoise.h"

namespace pixtune {
namespace {

static_assert(sizeof(ZT_ISP_ROI_RECT) == sizeof(KRAISP_ROI_RECT));

void ReportProfile(const KRAISP_DENOISE_EST_OUT& out, KRAISP_DATA_TYPE dataType,
                   ZT_ISP_NOISE_EST_PARAM& param) {
    const bool complete = out.out_flag == 1;
    const bool hasUsbCurves = complete && DescribeDataType(dataType).channels == 1;
    param.out_flag = complete ? 1 : 0;
    param.nNoiseProfileLen = complete ? out.nNoiseProfileSize : 0;
    param.nUSBNoiseProfileLen = hasUsbCurves ? out.nUSBNoiseProfileSize : 0;
}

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
    std::memcpy(param.reserved2, header.reserved, sizeof(param.reserved2));
}

}  // namespace

Status CISP_Denoise::NoiseEstInitProcess(ZT_ISP_NOISE_EST_INIT_PARAM* param) {
    if (param == nullptr) {
        return log_.Fail(kApiErrArgument, Error("[Denoise]NoiseEstInitProcess pstParam is Null"));
    }
    KRAISP_DATA_TYPE dataType{};
    bool isBayer = false;
    PIXTUNE_TRY(log_.Check(
        GetPixelType(param->enPixelType, &dataType, &isBayer),
        Error("[Denoise]NoiseEstInitProcess GetPixelType failed, enPixelType[%x], nRet[%x]"),
        param->enPixelType));

    const KRAISP_DENOISE_EST_INIT_PARAM in{param->fGainMin, param->fGainMax, param->fGainStep};
    const uint32_t type = isBayer ? denoise::kProcessBayerEstInit : denoise::kProcessMonoRgbEstInit;
    const Stopwatch stopwatch;
    // The runs of blanks are part of the lines, which tools may match.
    PIXTUNE_TRY(log_.Check(KRAISP_DENOISE_Process(Instance(), type, &in, sizeof(in), nullptr, 0),
                           Error("[Denoise]NoiseEstInitProcess Process failed,%67senPixelType[%x], "
                                 "fGainMin[%f], fGainMax[%f], fGainStep[%f], nRet[%x]"),
                           "", param->enPixelType, in.fGainMin, in.fGainMax, in.fGainStep));
    log_.Write(Info("[Denoise]NoiseEstInitProcess Process success,%63senPixelType[%x], "
                    "fGainMin[%f], fGainMax[%f], fGainStep[%f], cost[%f]"),
               "", param->enPixelType, in.fGainMin, in.fGainMax, in.fGainStep,
               stopwatch.ElapsedMs());
    return kOk;
}

Status CISP_Denoise::CheckEstimationImage(const ZT_ISP_NOISE_EST_PARAM* param) const {
    if (param == nullptr || param->pSrcBuf == nullptr || param->pNoiseProfile == nullptr ||
        param->pUSBNoiseProfile == nullptr) {
        return log_.Fail(kApiErrArgument, Error("[Denoise]NoiseEstProcess pstParam error"));
    }
    uint32_t need = 0;
    PIXTUNE_TRY(NarrowSize(GetPixelSize(param->enPixelType, param->nWidth, param->nHeight), &need));
    if (param->nSrcBufLen >= need) return kOk;
    return log_.Fail(kApiErrBufferSize,
                     Error("[Denoise]NoiseEstProcess nSrcBufLen is smaller than needsize, "
                           "SrcLen[%d], NeedSize[%d]"),
                     param->nSrcBufLen, need);
}

// Tells the host the need of a buffer that is too small.
Status CISP_Denoise::CheckProfileBuffers(ZT_ISP_NOISE_EST_PARAM& param,
                                         KRAISP_DATA_TYPE dataType) const {
    KRAISP_DENOISE_PROFILE_SIZE full{.enDataType = dataType};
    PIXTUNE_TRY(log_.Check(
        KRAISP_DENOISE_GetConfig(Instance(), denoise::kQueryProfileSize, &full, sizeof(full)),
        Error("[Denoise]NoiseEstProcess Get Profile output size failed, nRet[%x]")));
    if (param.nNoiseProfileSize < full.nTotalSize) {
        log_.Write(Error("[Denoise]NoiseEstProcess nNoiseProfileSize is small than need size, "
                         "nNoiseProfileSize[%d], nNeedSize[%d], pNoiseProfile[%p]"),
                   param.nNoiseProfileSize, full.nTotalSize, param.pNoiseProfile);
        param.nNoiseProfileLen = full.nTotalSize;
        return kApiErrBufferSize;
    }

    KRAISP_DENOISE_USB_PROFILE_SIZE usb{};
    PIXTUNE_TRY(log_.Check(
        KRAISP_DENOISE_GetConfig(Instance(), denoise::kQueryUsbProfileSize, &usb, sizeof(usb)),
        Error("[Denoise]NoiseEstProcess Get USB Profile output size failed, nRet[%x]")));
    if (param.nUSBNoiseProfileSize < usb.nTotalSize) {
        log_.Write(Error("[Denoise]NoiseEstProcess nUSBNoiseProfileSize is small than need size, "
                         "nUSBNoiseProfileSize[%d], nNeedSize[%d], pUSBNoiseProfile[%p]"),
                   param.nUSBNoiseProfileSize, usb.nTotalSize, param.pUSBNoiseProfile);
        param.nUSBNoiseProfileSize = usb.nTotalSize;
        return kApiErrBufferSize;
    }
    return kOk;
}

Status CISP_Denoise::NoiseEstProcess(ZT_ISP_NOISE_EST_PARAM* param) {
    PIXTUNE_TRY(CheckEstimationImage(param));
    PIXTUNE_TRY(SetAlgoConfigParam());
    KRAISP_DATA_TYPE dataType{};
    bool isBayer = false;
    PIXTUNE_TRY(
        log_.Check(GetPixelType(param->enPixelType, &dataType, &isBayer),
                   Error("[Denoise]NoiseEstProcess GetPixelType failed, enPixelType[%x], nRet[%x]"),
                   param->enPixelType));
    PIXTUNE_TRY(CheckProfileBuffers(*param, dataType));

    const KRAISP_SIZE size{static_cast<int32_t>(param->nWidth),
                           static_cast<int32_t>(param->nHeight)};
    const KRAISP_IMAGE image = DenseImage(dataType, size, param->pSrcBuf);
    const KRAISP_DENOISE_EST_IN in{.pImage = &image,
                                   .pROI = reinterpret_cast<const KRAISP_ROI_RECT*>(param->pROI),
                                   .nROINum = param->nROINum,
                                   .fGain = param->fGain};
    KRAISP_DENOISE_EST_OUT out{.pNoiseProfile = param->pNoiseProfile,
                               .nNoiseProfileSize = param->nNoiseProfileSize,
                               .pUSBNoiseProfile = param->pUSBNoiseProfile,
                               .nUSBNoiseProfileSize = param->nUSBNoiseProfileSize};
    const uint32_t type = isBayer ? denoise::kProcessBayerEst : denoise::kProcessMonoRgbEst;
    const Stopwatch stopwatch;
    PIXTUNE_TRY(log_.Check(
        Run(type, in, out),
        Error("[Denoise]NoiseEstProcess Process failed, enEstPrcYype[%x], nRet[%x]"), type));

    ReportProfile(out, dataType, *param);
    if (param->out_flag == 0) {
        log_.Write(
            Info("[Denoise]NoiseEstProcess Process success, but No output, Need more images "
                 "of different gain"));
    }
    log_.Write(Success("[Denoise]NoiseEstProcess Process success, PixelType[%x], out_flag[%d], "
                       "nRet[%x], cost[%f]"),
               param->enPixelType, param->out_flag, kOk, stopwatch.ElapsedMs());
    return kOk;
}

Status CISP_Denoise::NoiseProfileParseProcess(ZT_ISP_NOISE_PROFILE_PARSE_PARAM* param) {
    if (param == nullptr || param->pNoiseProfile == nullptr) {
        return log_.Fail(kApiErrArgument,
                         Error("[Denoise]NoiseProfileParseProcess pstParam error"));
    }
    const KRAISP_DENOISE_PROFILE_BUF in{param->pNoiseProfile, param->nNoiseProfileLen};
    KRAISP_DENOISE_PROFILE_HEADER out{};
    const Stopwatch stopwatch;
    PIXTUNE_TRY(log_.Check(Run(denoise::kProcessParseProfile, in, out),
                           Error("[Denoise]NoiseProfileParseProcess Process failed, "
                                 "pNoiseProfile[%p], nNoiseProfileLen[%d] nRet[%x]"),
                           param->pNoiseProfile, param->nNoiseProfileLen));
    log_.Write(Success("[Denoise]NoiseProfileParseProcess Process success, cost[%f]"),
               stopwatch.ElapsedMs());
    ReportHeader(out.stHeader, *param);
    return kOk;
}

}  // namespace pixtune
