// The wording of the denoise module, its profile file and its image wrapper.
#include "Tunecore/Denoise/ISP_Denoise.h"

#include "Tools/Stopwatch.h"
#include "Tunecore/ImageCall.h"

namespace pixtune {
namespace {

constexpr const char* kProfileKey = "NoiseProfile";

constexpr ModuleWording kWording{
    .nullTreePath = Error("[Denoise]UpdateParamList , strPath is Null"),
    .noReader = Error("[Denoise]new CXmlParse failed, No Resource"),
    .treeFromResource = Success("[Denoise]InitFromResource nRet[%x]"),
    .treeFromFile = Success("[Denoise]Init from file strPath[%s], nRet[%x]"),
    .badGetValue = Error("[Denoise]GetValue Param error"),
    .threadNumSet = Info("[Denoise]SetValue Key[%s], Value[%d], nRet[%x]"),
    .integerSet = Dump("[Denoise]SetValue Key[%s], Value[%d]"),
    .floatSet = Dump("[Denoise]SetValue Key[%s], Value[%f]"),
    .textSet = Dump("[Denoise]SetValue Key[%s], Value[%s]"),
    .integerArraySet = Dump("[Denoise]SetValue Key[%s], IntArrayLen[%d]"),
    .floatArraySet = Dump("[Denoise]SetValue Key[%s], FloatArrayLen[%d]"),
    .keyRefused =
        Error("[Denoise]KRAISP_DENOISE_SetConfig failed, nParamIndex[%x], nValue[%d], nRet[%x]"),
    .keySent = Dump("[Denoise]KRAISP_DENOISE_SetConfig success, nParamIndex[%x], nValue[%d]"),
    .unsupportedProcess = Error("[Denoise]Process failed, enPrcType[%x] not support"),
};

using enum Fact;

constexpr InstanceWording kInstanceWording{
    .poolFailed = {Error("[Denoise]CreateThreadHandle nThreadNum[%d], nRet[%x]"),
                   {kThreadNum, kStatus}},
    .sizeQueryFailed = {Error("[Denoise]KRAISP_DENOISE_GetMemSize nWidth[%d], nHeight[%d], "
                              "nModuEnable[%x], nRet[%x]"),
                        {kWidth, kHeight, kModuEnable, kStatus}},
    .allocationFailed = {Error("[Denoise]AllocMemTabV3 size[%d], nRet[%x]"),
                         {kContextSize, kStatus}},
    .createFailed = {Error("[Denoise]KRAISP_DENOISE_Create failed nWidth[%d], nHeight[%d], "
                           "nModuEnable[%x], size[%d], nRet[%x]"),
                     {kWidth, kHeight, kModuEnable, kContextSize, kStatus}},
    .created = {Success("[Denoise]CreatDenoise success nWidth[%d], nHeight[%d], nModuEnable[%x], "
                        "nRet[%x]"),
                {kWidth, kHeight, kModuEnable, kStatus}},
    .destroyed = Info("[Denoise]DestoryDenoise success"),
};

// The runs of blanks ("%65s") are part of the lines, which tools may match.
constexpr ImageWording kSpatialWording{
    .nullRecord = Error("[Denoise]SpatialDenoiseProcess pstParam is Null"),
    .nullBuffer = Error("[Denoise]SpatialDenoiseProcess pstParam pSrcBuf or pDstBuf is Null"),
    .shortSource = Error("[Denoise]SpatialDenoiseProcess GetPixelSize failed, nSrcBufLen is not "
                         "match with nNeedSize,%65senSrcPixelType[%x], nSrcBufLen[%d], "
                         "nNeedSize[%d], nRet[%x]"),
    .shortDestination = Error("[Denoise]SpatialDenoiseProcess GetPixelSize failed, nDstBufSize is "
                              "not match with nNeedSize,%65senSrcPixelType[%x], nDstBufSize[%d], "
                              "nNeedSize[%d], nRet[%x]"),
    .badPixelType = Error("[Denoise]SpatialDenoiseProcess GetPixelType failed, enSrcPixelType[%x]"),
};

constexpr LibraryApi<KRAISP_DENOISE_CREATE_PARAM, DenoiseContext> kApi{
    .getMemSize = KRAISP_DENOISE_GetMemSize,
    .create = KRAISP_DENOISE_Create,
    .setConfig = KRAISP_DENOISE_SetConfig,
    .process = KRAISP_DENOISE_Process,
    .wording = kInstanceWording,
};

}  // namespace

const Route CISP_Denoise::kRoutes[] = {
    {ZT_ISP_TYPE_NOISE_ESTIMATE, ZT_ISP_PRC_NOISE_EST_INIT,
     Wrapper<&CISP_Denoise::NoiseEstInitProcess>},
    {ZT_ISP_TYPE_NOISE_ESTIMATE, ZT_ISP_PRC_NOISE_EST, Wrapper<&CISP_Denoise::NoiseEstProcess>},
    {ZT_ISP_TYPE_NOISE_ESTIMATE, ZT_ISP_PRC_NOISE_PROFILE_PARSE,
     Wrapper<&CISP_Denoise::NoiseProfileParseProcess>},
    {ZT_ISP_TYPE_NOISE_PROFILE_PARSE, ZT_ISP_PRC_NOISE_PROFILE_PARSE,
     Wrapper<&CISP_Denoise::NoiseProfileParseProcess>},
    {ZT_ISP_TYPE_SPATIAL_DENOISE, ZT_ISP_PRC_IMAGE, Wrapper<&CISP_Denoise::SpatialDenoiseProcess>},
};

const ModuleClass CISP_Denoise::kClass{
    .source = "ISP_Denoise",
    .version = denoise::kLibraryVersion,
    .routes = kRoutes,
    .wording = kWording,
};

// The runs of blanks ("%67s", "%63s") are part of the lines, which tools may match.
const EstimationWording CISP_Denoise::kEstimation{
    .initNull = Error("[Denoise]NoiseEstInitProcess pstParam is Null"),
    .initPixelType =
        Error("[Denoise]NoiseEstInitProcess GetPixelType failed, enPixelType[%x], nRet[%x]"),
    .initFailed = Error("[Denoise]NoiseEstInitProcess Process failed,%67senPixelType[%x], "
                        "fGainMin[%f], fGainMax[%f], fGainStep[%f], nRet[%x]"),
    .initDone = Success("[Denoise]NoiseEstInitProcess Process success,%63senPixelType[%x], "
                        "fGainMin[%f], fGainMax[%f], fGainStep[%f], cost[%f]"),
    .estimateNull = Error("[Denoise]NoiseEstProcess pstParam error"),
    .shortImage = Error("[Denoise]NoiseEstProcess nSrcBufLen is smaller than needsize, "
                        "SrcLen[%d], NeedSize[%d]"),
    .pixelType = Error("[Denoise]NoiseEstProcess GetPixelType failed, enPixelType[%x], nRet[%x]"),
    .profileSize = Error("[Denoise]NoiseEstProcess Get Profile output size failed, nRet[%x]"),
    .shortProfile = Error("[Denoise]NoiseEstProcess nNoiseProfileSize is small than need size, "
                          "nNoiseProfileSize[%d], nNeedSize[%d], pNoiseProfile[%p]"),
    .usbProfileSize =
        Error("[Denoise]NoiseEstProcess Get USB Profile output size failed, nRet[%x]"),
    .shortUsbProfile = Error("[Denoise]NoiseEstProcess nUSBNoiseProfileSize is small than need "
                             "size, nUSBNoiseProfileSize[%d], nNeedSize[%d], pUSBNoiseProfile[%p]"),
    .estimateFailed = Error("[Denoise]NoiseEstProcess Process failed, enEstPrcYype[%x], nRet[%x]"),
    .incomplete = Success("[Denoise]NoiseEstProcess Process success, but No output, Need more "
                          "images of different gain"),
    .estimated = Success("[Denoise]NoiseEstProcess Process success, PixelType[%x], out_flag[%d], "
                         "nRet[%x], cost[%f]"),
    .parseNull = Error("[Denoise]NoiseProfileParseProcess pstParam error"),
    .parseFailed = Error("[Denoise]NoiseProfileParseProcess Process failed, pNoiseProfile[%p], "
                         "nNoiseProfileLen[%d] nRet[%x]"),
    .parsed = Success("[Denoise]NoiseProfileParseProcess Process success, cost[%f]"),
};

CISP_Denoise::CISP_Denoise(const Operation& operation) : LibraryModule(operation, kClass, kApi) {}

std::optional<Status> CISP_Denoise::LoadOnSet(std::string_view key, const char* path) {
    if (key != kProfileKey) return std::nullopt;
    const Status status = CheckMemory(profile_.Load(path));
    if (status != kApiErrResource) {
        log_.Write(Info("[Denoise]SetValue Key[%s], Value[%s]"), kProfileKey, path);
    }
    return status;
}

Status CISP_Denoise::CheckMemory(Status status) const {
    if (status != kApiErrResource) return status;
    return log_.Fail(status, Error("[Denoise]Malloc NoiseProfileBuffer failed, NeedLen[%d]"),
                     profile_.File().OfferedSize());
}

// Without a "NoiseProfile" item there is no profile, which the library refuses.
Status CISP_Denoise::LoadNoiseProfile(float gain) {
    if (!profile_.File().IsKept() && params_.HasOwn(kProfileKey)) {
        PIXTUNE_TRY(CheckMemory(profile_.LoadOnTrial(params_.Own(kProfileKey).Text())));
    }
    return CheckMemory(profile_.Prepare(gain));
}

Status CISP_Denoise::SpatialDenoiseProcess(ZT_ISP_IMAGE_PARAM* param) {
    const ImageCall call(log_, kSpatialWording, param);
    PIXTUNE_TRY(call.CheckBuffers());
    PIXTUNE_TRY(SetAlgoConfigParam());
    const float gain = params_.Own("Gain").Float();
    PIXTUNE_TRY(LoadNoiseProfile(gain));
    ImagePair images;
    PIXTUNE_TRY(call.Describe(images));

    const bool isBayer = DescribeDataType(images.src.enDataType).layout == SampleLayout::kBayer;
    const KRAISP_DENOISE_SPATIAL_IN in{.pSrcImage = &images.src,
                                       .pNoiseProfile = profile_.Copy().Data(),
                                       .nProfileLen = profile_.Copy().Size(),
                                       .fGain = gain};
    KRAISP_DENOISE_SPATIAL_OUT out{.pDstImage = &images.dst};
    const Stopwatch stopwatch;
    const Status denoised = log_.Check(
        Run(isBayer ? denoise::kProcessBayerDenoise : denoise::kProcessMonoRgbDenoise, in, out),
        Error("[Denoise]SpatialDenoiseProcess Process failed, enSrcPixelType[%x], fGain[%f], "
              "nProfileLen[%d], nRet[%x]"),
        param->enSrcPixelType, gain, in.nProfileLen);
    PIXTUNE_TRY(denoised);
    profile_.Keep();
    log_.Write(Success("[Denoise]SpatialDenoiseProcess Process success, enSrcPixelType[%x], "
                       "fGain[%f], cost[%f]"),
               param->enSrcPixelType, gain, stopwatch.ElapsedMs());
    return call.Finish();
}

}  // namespace pixtune
