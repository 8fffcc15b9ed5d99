// The wording and the two wrappers of the lens-shading module. The runs of blanks in its messages
// ("%65s") are part of the lines, which tools may match.
#include "Tunecore/LSC/ISP_LSC.h"

#include <algorithm>
#include <utility>

#include "Tools/PixelFormat.h"
#include "Tools/Stopwatch.h"
#include "Tunecore/ImageCall.h"

namespace pixtune {
namespace {

constexpr ModuleWording kWording{
    .unsupportedType = Error("[LSC]Init, not support enISPType[0x%x]"),
    .nullTreePath = Error("[LSC]UpdateParamList , strPath is Null"),
    .noReader = Error("[LSC]UpdateParamList, new CXmlParse failed, No Resource"),
    .treeFromResource = Success("[LSC]UpdateParamList InitFromResource nRet[%x]"),
    .treeFromFile = Success("[LSC]UpdateParamList Init from file strPath[%s], nRet[%x]"),
    .integerSet = Dump("[LSC]SetValue Key[%s], Value[%d]"),
    .floatSet = Dump("[LSC]SetValue Key[%s], Value[%f]"),
    .textSet = Dump("[LSC]SetValue Key[%s], Value[%s]"),
    .integerArraySet = Dump("[LSC]SetValue Key[%s], IntArrayLen[%d]"),
    .floatArraySet = Dump("[LSC]SetValue Key[%s], FloatArrayLen[%d]"),
    .keyRefused = Error("[LSC]ORN_LSC_SetConfig failed, nParamIndex[%x], nValue[%d], nRet[%x]"),
    .keySent = Dump("[LSC]ORN_LSC_SetConfig success, nParamIndex[%x], nValue[%d]"),
};

// Check adds the status after the listed arguments. This text has no place for it, unlike the
// create message below, which ends in nRet[%x].
constexpr Message kCalibSizeQueryFailed = Error(
    "[LSC]LSCCalibProcess ORN_LSC_GetMemSize failed,%72senSrcPixelType[%x], nWidth[%d], "
    "nHeight[%d], nSecNumW[%d], nSecNumH[%d]");
constexpr Message kCalibCreateFailed = Error(
    "[LSC]LSCCalibProcess ORN_LSC_Create failed,%72senSrcPixelType[%x], nWidth[%d], "
    "nHeight[%d], nSecNumW[%d], nSecNumH[%d], nRet[%x]");
constexpr Message kCorrectSizeQueryFailed =
    Error("[LSC]LSCCorrectProcess ORN_LSC_GetMemSize failed, Width[%d], Height[%d], nRet[%x]");
constexpr Message kCorrectCreateFailed = Error(
    "[LSC]LSCCorrectProcess ORN_LSC_Create failed,%72senSrcPixelType[%x], nWidth[%d], "
    "nHeight[%d], nRet[%x]");

// A host whose destination is too small is told its need, but nothing is logged.
constexpr ImageWording kCorrectWording{
    .nullRecord = Error("[LSC]LSCCorrectProcess pstParam is Null"),
    .nullBuffer = Error("[LSC]LSCCorrectProcess pstParam pSrcBuf or pDstBuf is Null"),
    .shortSource = Error("[LSC]LSCCorrectProcess GetPixelSize failed, nSrcBufLen is not match "
                         "with nNeedSize,%65senSrcPixelType[%x], nSrcBufLen[%d], nNeedSize[%d], "
                         "nRet[%x]"),
};

// A negative side takes no room: it is left for the library to refuse.
Status GetImageSize(uint32_t pixelType, KRAISP_SIZE size, uint32_t& bytes) {
    return NarrowSize(GetPixelSize(pixelType, std::max(size.nWidth, 0), std::max(size.nHeight, 0)),
                      &bytes);
}

// The map holds one 16-bit value per image pixel, whatever the image's own format: 640 x 480 takes
// 614400 bytes.
Status GetGainMapSize(KRAISP_SIZE size, uint32_t& bytes) {
    return GetImageSize(ZT_ISP_PIXEL_MONO16, size, bytes);
}

}  // namespace

// Each ISP type has a single wrapper, so one module either calibrates or corrects, but does not
// switch between them. PrepareInstance relies on this.
const Route CISP_LSC::kRoutes[] = {
    {ZT_ISP_TYPE_LSC_CALIB, ZT_ISP_PRC_LSC_CALIB, Wrapper<&CISP_LSC::LSCCalibProcess>},
    {ZT_ISP_TYPE_LSC, ZT_ISP_PRC_IMAGE, Wrapper<&CISP_LSC::LSCCorrectProcess>},
};

const ModuleClass CISP_LSC::kClass{
    .source = "ISP_LSC",
    .version = 0x08002A71,
    .routes = kRoutes,
    .wording = kWording,
};

CISP_LSC::CISP_LSC(const Operation& operation) : CISP_Base(operation, kClass) {}

CISP_LSC::~CISP_LSC() {
    // The instance lives inside instanceMemory_, which is released with the members after this
    // body. The line is written only if a process call had made an instance.
    if (instance_ != nullptr) log_.Write(Info("[LSC]DestroyLSC success"));
}

// There is no instance until a process call prepares one. For a calibration, values set before
// that reach the library through SendCalibParameters; a correction sends no parameters.
Status CISP_LSC::SendKey(const KRAISP_CONFIG_PARAM& param) {
    return ORN_LSC_SetConfig(instance_, kConfigKey, &param, sizeof(param));
}

// ---- Calibration ----

Status CISP_LSC::LSCCalibProcess(ZT_ISP_LSC_CALIB_PARAM* param) {
    // The parameters can go out only after PrepareInstance, since they are set on the instance,
    // and a rebuilt one has received none. They are sent again on each call, even when the
    // instance is reused.
    uint32_t gainMapSize = 0;
    PIXTUNE_TRY(CheckCalibRecord(param, gainMapSize));
    const KRAISP_SIZE size{param->nWidth, param->nHeight};
    PIXTUNE_TRY(PrepareInstance(lsc::kModeCalibrate,
                                {size, param->enPixelType, {param->nSecNumW, param->nSecNumH}}));
    PIXTUNE_TRY(SendCalibParameters());

    // The map to be filled is passed in the input record, and the output record stays empty. A
    // correction uses the same field for the map it reads.
    const ORN_LSC_PROC_IN in{.pGainMap = static_cast<uint16_t*>(param->pCalibBuf),
                             .pSrc = param->pSrcBuf};
    const ORN_LSC_PROC_OUT out{};
    const Stopwatch stopwatch;
    const Status calibrated = log_.Check(
        ORN_LSC_Process(instance_, &in, &out),
        Error("[LSC]LSCCalibProcess Process failed, enPixelType[%x], nCalibBufSize[%d], nRet[%x]"),
        param->enPixelType, param->nCalibBufSize);
    PIXTUNE_TRY(calibrated);
    // Set only after success, and to the bytes the map takes, not to the buffer's size: a buffer
    // of 700000 bytes for a 640 x 480 image reports 614400.
    param->nCalibBufLen = gainMapSize;
    log_.Write(Success("[LSC]LSCCalibProcess Process success, enPixelType[%x], "
                       "nCalibBufLen[%d], cost[%f]"),
               param->enPixelType, param->nCalibBufLen, stopwatch.ElapsedMs());
    return kOk;
}

// Hands back the map's size, which LSCCalibProcess later reports as the length written. The record
// is const here, so a host whose map buffer is too small finds the need only in the log, not in
// the record.
Status CISP_LSC::CheckCalibRecord(const ZT_ISP_LSC_CALIB_PARAM* param,
                                  uint32_t& gainMapSize) const {
    if (param == nullptr || param->pSrcBuf == nullptr || param->pCalibBuf == nullptr) {
        return log_.Fail(kApiErrArgument, Error("[LSC]LSCCalibProcess pstParam is Null"));
    }
    const KRAISP_SIZE size{param->nWidth, param->nHeight};
    PIXTUNE_TRY(GetGainMapSize(size, gainMapSize));
    if (param->nCalibBufSize < gainMapSize) {
        return log_.Fail(
            kApiErrBufferSize,
            Error("[LSC]LSCCalibProcess nCalibBufSize is too small, nCalibNeedSize[%d]"),
            gainMapSize);
    }
    uint32_t need = 0;
    PIXTUNE_TRY(GetImageSize(param->enPixelType, size, need));
    if (param->nSrcBufLen < need) {
        // Check serves here as a plain failure, because its status is a constant error. It
        // supplies the closing nRet[%x] itself, so the status is not listed.
        return log_.Check(
            kApiErrBufferSize,
            Error("[LSC]LSCCalibProcess GetPixelSize failed, nSrcBufLen is not match with "
                  "nNeedSize,%65senPixelType[%x], nSrcBufLen[%d], nNeedSize[%d], nRet[%x]"),
            "", param->enPixelType, param->nSrcBufLen, need);
    }
    return kOk;
}

// "TargetGray" goes only with its method, since its range depends on the image.
Status CISP_LSC::SendCalibParameters() {
    // Works like SetAlgoConfigParam of the base, apart from the one key it may leave out. An
    // AlgorithmIndex of 0 marks an item that the library does not take. The first refusal ends the
    // loop, and the items sent before it stay set.
    const bool usesGray = params_.Indexed("Method").Int() == lsc::kMethodTargetGray;
    for (const ParamItem& item : params_) {
        if (item.AlgorithmIndex == 0 || (item.key == "TargetGray" && !usesGray)) continue;
        PIXTUNE_TRY(SetAlgoConfigItem(item));
    }
    return kOk;
}

// ---- Correction ----

Status CISP_LSC::LSCCorrectProcess(ZT_ISP_IMAGE_PARAM* param) {
    const ImageCall call(log_, kCorrectWording, param);
    PIXTUNE_TRY(call.CheckBuffers());
    // The map is loaded by the first correction, not when "LSCCalib" is set, so a missing file
    // shows up here.
    const Status loaded =
        log_.Check(GetLSCRunParam(), Error("[LSC]LSCCorrectProcess GetLSCRunParam failed[%x]"));
    PIXTUNE_TRY(loaded);
    uint32_t need = 0;
    PIXTUNE_TRY(GetGainMapSize(call.Size(), need));
    // Tested on every call, also for a kept map, because the image may have grown: a map of 614400
    // bytes serves 640 x 480, but 1280 x 960 needs 2457600 and is refused. A longer file passes.
    if (gainMap_.Size() < need) {
        return log_.Fail(kApiErrFile,
                         Error("[LSC]LSCCorrectProcess Calib file length is not correct, "
                               "nWidth[%d], nHeight[%d], NeedSize[%d]"),
                         param->nWidth, param->nHeight, need);
    }
    // Only a map that passed the size test is kept. After a short file the next call loads again,
    // so the host can name another one. Keeping it before the library runs means that a library
    // failure does not cost a reload.
    gainMap_.Keep();
    PIXTUNE_TRY(PrepareInstance(lsc::kModeCorrect, {call.Size(), param->enSrcPixelType}));

    // A correction only reads the map.
    const ORN_LSC_PROC_IN in{.pGainMap = const_cast<uint16_t*>(gainMap_.Data<uint16_t>()),
                             .pSrc = param->pSrcBuf};
    const ORN_LSC_PROC_OUT out{.pDst = param->pDstBuf};
    const Status corrected =
        log_.Check(ORN_LSC_Process(instance_, &in, &out),
                   Error("[LSC]LSCCorrectProcess Process failed,%65snSrcWidth[%d], nSrcHeight[%d], "
                         "enSrcPixelType[%x], pCalibBuffer[%p], nCalibBufferLen[%d], nRet[%x]"),
                   "", param->nWidth, param->nHeight, param->enSrcPixelType, gainMap_.Data<void>(),
                   gainMap_.Size());
    PIXTUNE_TRY(corrected);
    return call.Finish();
}

// The first file that is long enough stays, whatever "LSCCalib" is set to afterwards.
Status CISP_LSC::GetLSCRunParam() {
    return gainMap_.IsKept() ? kOk : gainMap_.LoadOnTrial(params_.Own("LSCCalib").Text());
}

// ---- The library instance ----

Status CISP_LSC::PrepareInstance(lsc::Mode mode, const Geometry& geometry) {
    // The mode is not compared, since a module asks for the same one each time. The sections are,
    // so a calibration with another grid gets a new instance.
    if (instance_ != nullptr && geometry == geometry_) return kOk;
    // The pointer is cleared before the memory it points into is released, and the old block goes
    // before a new one is allocated. geometry_ must be set first, because CreateInstance reads it.
    // If creation stops before ORN_LSC_Create, instance_ stays null, so the next call tries again
    // even with equal geometry.
    instance_ = nullptr;
    instanceMemory_ = {};
    geometry_ = geometry;
    return CreateInstance(mode);
}

// Asks the library for the size, allocates that much and has the instance built inside it. The
// block stays local until the library has succeeded, so a failure on the way releases it. Moving
// it into instanceMemory_ must not change its address, as the instance lies there.
Status CISP_LSC::CreateInstance(lsc::Mode mode) {
    const bool calibrates = mode == lsc::kModeCalibrate;
    const char* const wrapper = calibrates ? "[LSC]LSCCalibProcess" : "[LSC]LSCCorrectProcess";
    const auto& [image, pixelType, sections] = geometry_;
    ORN_LSC_CREATE_PARAM param{image.nWidth, image.nHeight, sections.nWidth, sections.nHeight,
                               mode};
    const Status typed =
        log_.Check(GetPixelType(pixelType, &param.enDataType),
                   Error("%s GetPixelType failed, enSrcPixelType[%x]"), wrapper, pixelType);
    PIXTUNE_TRY(typed);

    ORN_LSC_MEMTAB memory{};
    if (const Status status = ORN_LSC_GetMemSize(&param, &memory); status != kOk) {
        // Only a calibration has sections to report, so the two modes log different texts.
        if (calibrates) return CheckWithGeometry(status, kCalibSizeQueryFailed);
        return log_.Check(status, kCorrectSizeQueryFailed, image.nWidth, image.nHeight);
    }
    HeapBlock block;
    const Status allocated =
        log_.Check(block.Allocate(memory.nSize), Error("%s malloc MemTab failed, NeedSize[%d]"),
                   wrapper, memory.nSize);
    PIXTUNE_TRY(allocated);
    memory.pBase = block.Data();
    if (const Status status = ORN_LSC_Create(&param, &memory, &instance_); status != kOk) {
        if (calibrates) return CheckWithGeometry(status, kCalibCreateFailed);
        return log_.Check(status, kCorrectCreateFailed, "", pixelType, image.nWidth, image.nHeight);
    }
    instanceMemory_ = std::move(block);
    return kOk;
}

Status CISP_LSC::CheckWithGeometry(Status status, const Message& message) const {
    const auto& [image, pixelType, sections] = geometry_;
    return log_.Check(status, message, "", pixelType, image.nWidth, image.nHeight, sections.nWidth,
                      sections.nHeight);
}

}  // namespace pixtune
