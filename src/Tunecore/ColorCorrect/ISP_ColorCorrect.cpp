// The wording of the colour module, and what its stages and calibrations share.
#include "Tunecore/ColorCorrect/ISP_ColorCorrect.h"

namespace pixtune {
namespace {

constexpr ModuleWording kWording{
    .tableFromResource = Info("[ColorCorrect]UpdateParamList from default file, nRet[0x%08x]"),
    .tableFromFile = Info("[ColorCorrect]UpdateParamList from user file[%s], nRet[0x%08x]"),
    .threadNumSet = Info("[ColorCorrect]SetValue Key[%s], Value[%d], nRet[0x%x]"),
    .integerSet = Dump("[ColorCorrect]SetValue Key[%s], Value[%d]"),
    .floatSet = Dump("[ColorCorrect]SetValue Key[%s], Value[%f]"),
    .textSet = Dump("[ColorCorrect]SetValue Key[%s], Value[%s]"),
    .integerArraySet = Dump("[ColorCorrect]SetValue Key[%s], IntArrayLen[%d]"),
    .floatArraySet = Dump("[ColorCorrect]SetValue Key[%s], FloatArrayLen[%d]"),
    .keyRefused = Error("[ColorCorrect]KRAISP_COLOR_SetConfig index[%x], value[%d], nRet[%x]"),
    .keySent = Dump("[ColorCorrect]KRAISP_COLOR_SetConfig success, index[%x], value[%d]"),
};

using enum Fact;

constexpr InstanceWording kInstanceWording{
    .poolFailed = {Error("[ColorCorrect]CreateThreadHandle failed, nThreadNum[%d], nRet[%x]"),
                   {kThreadNum, kStatus}},
    .poolStarted = {Info("[ColorCorrect]CreateThreadHandle nThreadNum[%d]"), {kThreadNum}},
    .sizeQueryFailed = {Error("[ColorCorrect]KRAISP_COLOR_GetMemSize failed, nRet[%x]"), {kStatus}},
    .allocationFailed = {Error("[ColorCorrect]AllocMemTabV3 failed, nRet[%x]"), {kStatus}},
    .createFailed = {Error("[ColorCorrect]KRAISP_COLOR_Create failed, nRet[%x]"), {kStatus}},
    .initEnded = {Info("[ColorCorrect]CreateColorCorrect enISPType[0x%08x], nWidth[%d], "
                       "nHeight[%d], nThreadNum[%d], nRet[0x%08x]"),
                  {kISPType, kWidth, kHeight, kThreadNum, kStatus}},
    .destroyEnded = Info("[ColorCorrect]DestoryColorCorrect success"),
    .deinitEnded = Info("DestoryColorCorrect success"),
};

constexpr LibraryApi<KRAISP_COLOR_CREATE_PARAM, ColorContext> kApi{
    .getMemSize = KRAISP_COLOR_GetMemSize,
    .create = KRAISP_COLOR_Create,
    .setConfig = KRAISP_COLOR_SetConfig,
    .process = KRAISP_COLOR_Process,
    .createParam = {.nMaxPatchNum = color::kMaxPatches, .nMaxCLUTSize = color::kMaxCalibGrid},
    .wording = kInstanceWording,
};

}  // namespace

const Route CISP_ColorCorrect::kRoutes[] = {
    {ZT_ISP_TYPE_CCM_CALIB, ZT_ISP_PRC_CCM_CALIB, Wrapper<&CISP_ColorCorrect::CCMCalibProcess>},
    {ZT_ISP_TYPE_CLUT_CALIB, ZT_ISP_PRC_CLUT_CALIB, Wrapper<&CISP_ColorCorrect::CLUTCalibProcess>},
    {ZT_ISP_TYPE_SATURATION, ZT_ISP_PRC_SATURATION, Wrapper<&CISP_ColorCorrect::SaturationProcess>},
    {ZT_ISP_TYPE_SIXAXIS_CALIB, ZT_ISP_PRC_SIXAXIS_CALIB,
     Wrapper<&CISP_ColorCorrect::SixAxisCalibProcess>},
    {ZT_ISP_TYPE_CCM, ZT_ISP_PRC_IMAGE, Wrapper<&CISP_ColorCorrect::CCMProcess>},
    {ZT_ISP_TYPE_CLUT, ZT_ISP_PRC_IMAGE, Wrapper<&CISP_ColorCorrect::CLUTProcess>},
    {ZT_ISP_TYPE_SIXAXIS, ZT_ISP_PRC_IMAGE, Wrapper<&CISP_ColorCorrect::SixAxisProcess>},
    {ZT_ISP_TYPE_PURPLE_FRINGING, ZT_ISP_PRC_IMAGE,
     Wrapper<&CISP_ColorCorrect::PurpleFringingProcess>},
};

const ModuleClass CISP_ColorCorrect::kClass{
    .source = "ISP_ColorCorrect",
    .version = 0x04402B0A,
    .routes = kRoutes,
    .wording = kWording,
};

const ColorWording CISP_ColorCorrect::kSteps{
    .clutLoaded = Info("[ColorCorrect]Load CLUT file, path[%s], nRet[%x]"),
    .curveLoaded = Info("[ColorCorrect]Load Gamma file, path[%s], nRet[%x]"),
    .fileTooShort = Error("[ColorCorrect]%s file is too short, Len[%d], NeedSize[%d]"),
    .nullCalib = Error("[ColorCorrect]CCMCalibProcess param is Null"),
    .fitOutOfRange =
        Error("KRAISP_COLOR_Process failed, PrcType[%x], nRet[0x%08x], CalibStatus error[%d]"),
};

CISP_ColorCorrect::CISP_ColorCorrect(const Operation& operation)
    : LibraryModule(operation, kClass, kApi) {}

// How long a file must be depends on other parameters, so that is checked frame by frame.
std::optional<Status> CISP_ColorCorrect::LoadOnSet(std::string_view key, const char* path) {
    const bool isCurve = key == "GammaCurve";
    if (!isCurve && key != "CLUT") return std::nullopt;

    LoadedFile& file = isCurve ? gammaCurve_ : clut_;
    const Status status = file.Load(path);
    if (status == kApiErrResource) {
        log_.Write(Error("[ColorCorrect]Malloc %s buffer failed, NeedSize[%d]"),
                   isCurve ? "Gamma" : "CLUT", file.OfferedSize());
    } else if (isCurve) {
        log_.Write(Info("[ColorCorrect]Load Gamma file[%s], Len[%d]"), path, file.Size());
    }
    return status;
}

Status CISP_ColorCorrect::Report(uint32_t type, Status status, const Stopwatch& stopwatch) const {
    const Status reported =
        log_.Check(status, Error("KRAISP_COLOR_Process failed, PrcType[%x], nRet[0x%08x]"), type);
    PIXTUNE_TRY(reported);
    log_.Write(Success("KRAISP_COLOR_Process success, PrcType[%x], cost[%f]"), type,
               stopwatch.ElapsedMs());
    return kOk;
}

}  // namespace pixtune
