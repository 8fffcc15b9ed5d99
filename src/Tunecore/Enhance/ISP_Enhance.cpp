// The wording and the four wrappers of the enhancement module.
#include "Tunecore/Enhance/ISP_Enhance.h"

#include "Tools/PixelFormat.h"
#include "Tools/Stopwatch.h"

namespace pixtune {
namespace {

// LoadOnSet and LoadLUTParam both match this key, so a value set by the host and one from the
// parameter tree reach the same table.
constexpr const char* kLutKey = "LUT";

// The placeholders must follow the order in which CISP_Base offers the arguments. Stored, for one,
// offers key, value and status, and the texts for set values use only the first two. Fields not
// named here, such as keySent, keep their defaults.
constexpr ModuleWording kWording{
    .nullTreePath = Error("[Enhance]UpdateParamList , strPath is Null"),
    .noReader = Error("[Enhance]new CXmlParse failed, No Resource"),
    .treeFromResource = Success("[Enhance]InitFromResource nRet[%x]"),
    .treeFromFile = Success("[Enhance]Init from file strPath[%s], nRet[%x]"),
    .badGetValue = Error("[Enhance]GetValue Param error"),
    .threadNumSet = Info("[Enhance]SetValue Key[%s], Value[%d], nRet[%x]"),
    .integerSet = Dump("[Enhance]SetValue Key[%s], Value[%d]"),
    .floatSet = Dump("[Enhance]SetValue Key[%s], Value[%f]"),
    .textSet = Dump("[Enhance]SetValue Key[%s], Value[%s]"),
    .integerArraySet = Dump("[Enhance]SetValue Key[%s], IntArrayLen[%d]"),
    .floatArraySet = Dump("[Enhance]SetValue Key[%s], FloatArrayLen[%d]"),
    .keyRefused =
        Error("[Enhance]KRAISP_ENHANCE_SetConfig failed, nParamIndex[%x], nValue[%d], nRet[%x]"),
};

using enum Fact;

// Each text is paired with the facts that fill its placeholders, in the same order. In poolFailed
// the first placeholder takes kThreadNum and the second kStatus; swapping the facts would print
// each number under the wrong label.
constexpr InstanceWording kInstanceWording{
    .poolFailed = {Error("[Enhance]CreateThreadHandle failed, nThreadNum[%d], nRet[0x%x]"),
                   {kThreadNum, kStatus}},
    .sizeQueryFailed = {Error("[Enhance]KRAISP_ENHANCE_GetMemSize nWidth[%d], nHeight[%d], "
                              "nModuEnable[%x], nRet[%x]"),
                        {kWidth, kHeight, kModuEnable, kStatus}},
    .allocationFailed = {Error("[Enhance]AllocMemTabV3 size[%d], nRet[%x]"),
                         {kContextSize, kStatus}},
    .createFailed = {Error("[Enhance]KRAISP_ENHANCE_Create failed nWidth[%d], nHeight[%d], "
                           "nModuEnable[%x], size[%d], nRet[%x]"),
                     {kWidth, kHeight, kModuEnable, kContextSize, kStatus}},
    .created = {Success("[Enhance]CreatEnhance success nWidth[%d], nHeight[%d], nModuEnable[%x], "
                        "nRet[%x]"),
                {kWidth, kHeight, kModuEnable, kStatus}},
    .destroyed = Info("[Enhance]DestroyEnhance"),
};

// The runs of blanks ("%65s") are part of the lines, which tools may match.
constexpr RegionStageWording kSharpenWording{
    .checks =
        {
            .nullRecord = Error("[Enhance]SharpenProcess pstParam is Null"),
            .nullBuffer = Error("[Enhance]SharpenProcess pstParam pSrcBuf or pDstBuf is Null"),
            .shortSource = Error("[Enhance]SharpenProcess failed, nSrcBufLen is not match with "
                                 "nNeedSize,%65senSrcPixelType[%x], nSrcBufLen[%d], nNeedSize[%d], "
                                 "nRet[%x]"),
            .shortDestination =
                Error("[Enhance]SharpenProcess failed, nDstBufSize is not match with "
                      "nNeedSize,%65senSrcPixelType[%x], nDstBufSize[%d], "
                      "nNeedSize[%d], nRet[%x]"),
            .badPixelType =
                Error("[Enhance]SharpenProcess GetPixelType failed, enSrcPixelType[%x]"),
        },
    .failed = Error("[Enhance]SharpenProcess Process failed, enSrcPixelType[%x], nRet[%x]"),
    .done = Success("[Enhance]SharpenProcess Process success, enSrcPixelType[%x], cost[%f]"),
};

// Has the same shape as kSharpenWording, which lets ProcessRegion serve both stages.
constexpr RegionStageWording kContrastWording{
    .checks =
        {
            .nullRecord = Error("[Enhance]ContrastProcess pstParam is Null"),
            .nullBuffer = Error("[Enhance]ContrastProcess pstParam pSrcBuf or pDstBuf is Null"),
            .shortSource = Error("[Enhance]ContrastProcess GetPixelSize failed, nSrcBufLen is not "
                                 "match with nNeedSize,%65senSrcPixelType[%x], nSrcBufLen[%d], "
                                 "nNeedSize[%d], nRet[%x]"),
            .shortDestination =
                Error("[Enhance]ContrastProcess GetPixelSize failed, nDstBufSize is "
                      "not match with nNeedSize,%65senSrcPixelType[%x], "
                      "nDstBufSize[%d], nNeedSize[%d], nRet[%x]"),
            .badPixelType =
                Error("[Enhance]ContrastProcess GetPixelType failed, enSrcPixelType[%x]"),
        },
    .failed = Error("[Enhance]ContrastProcess Process failed, enSrcPixelType[%x], nRet[%x]"),
    .done = Success("[Enhance]ContrastProcess Process success, enSrcPixelType[%x], cost[%f]"),
};

// Holds the checks alone. The texts for the run itself stand in LUTApplyProcess, because they also
// print the address and length of the table, which RegionStageWording has no place for.
constexpr ImageWording kLutWording{
    .nullRecord = Error("[Enhance]LUTApplyProcess pstParam is Null"),
    .nullBuffer = Error("[Enhance]LUTApplyProcess pstParam pSrcBuf or pDstBuf is Null"),
    .shortSource = Error("[Enhance]LUTApplyProcess GetPixelSize failed, nSrcBufLen is not match "
                         "with nNeedSize,%65senSrcPixelType[%x], nSrcBufLen[%d], nNeedSize[%d], "
                         "nRet[%x]"),
    .shortDestination = Error("[Enhance]LUTApplyProcess GetPixelSize failed, nDstBufSize is not "
                              "match with nNeedSize,%65senSrcPixelType[%x], nDstBufSize[%d], "
                              "nNeedSize[%d], nRet[%x]"),
    .badPixelType = Error("[Enhance]LUTApplyProcess GetPixelType failed, enSrcPixelType[%x]"),
};

// The library's entry points, which LibraryModule receives through the constructor.
constexpr LibraryApi<KRAISP_ENHANCE_CREATE_PARAM, EnhanceContext> kApi{
    .getMemSize = KRAISP_ENHANCE_GetMemSize,
    .create = KRAISP_ENHANCE_Create,
    .setConfig = KRAISP_ENHANCE_SetConfig,
    .process = KRAISP_ENHANCE_Process,
    .wording = kInstanceWording,
};

}  // namespace

// Init accepts an operation when its first column matches, and RunWrapper needs both columns to
// match. The three image stages share ZT_ISP_PRC_IMAGE, so the operation's own type decides
// between them. An operation of type ZT_ISP_TYPE_LUT that is called with ZT_ISP_PRC_LUT_GEN
// matches no row and ends in kApiErrUnsupported. The host's record arrives as an untyped pointer,
// so each row must name a process type whose record is the one that its method takes.
const Route CISP_Enhance::kRoutes[] = {
    {ZT_ISP_TYPE_SHARPEN, ZT_ISP_PRC_IMAGE, Wrapper<&CISP_Enhance::SharpenProcess>},
    {ZT_ISP_TYPE_CONTRAST, ZT_ISP_PRC_IMAGE, Wrapper<&CISP_Enhance::ContrastProcess>},
    {ZT_ISP_TYPE_LUT, ZT_ISP_PRC_IMAGE, Wrapper<&CISP_Enhance::LUTApplyProcess>},
    {ZT_ISP_TYPE_LUT_GEN, ZT_ISP_PRC_LUT_GEN, Wrapper<&CISP_Enhance::LUTGenProcess>},
};

// The version given here replaces whatever the parameter tree holds under the version key, see
// UpdateParamList.
const ModuleClass CISP_Enhance::kClass{
    .source = "ISP_Enhance",
    .version = 0x04022B0A,
    .routes = kRoutes,
    .wording = kWording,
};

CISP_Enhance::CISP_Enhance(const Operation& operation) : LibraryModule(operation, kClass, kApi) {}

Status CISP_Enhance::SharpenProcess(ZT_ISP_IMAGE_PARAM* param) {
    return ProcessRegion(enhance::kProcessSharpen, kSharpenWording, param);
}

Status CISP_Enhance::ContrastProcess(ZT_ISP_IMAGE_PARAM* param) {
    return ProcessRegion(enhance::kProcessContrast, kContrastWording, param);
}

// Runs one frame through the library. Each step returns at its first failure, so Finish is reached
// only after a successful run.
Status CISP_Enhance::ProcessRegion(uint32_t type, const RegionStageWording& wording,
                                   ZT_ISP_IMAGE_PARAM* param) {
    const ImageCall call(log_, wording.checks, param);
    // Comes before every use of `param` in this method, since a null record or buffer is refused
    // here.
    PIXTUNE_TRY(call.CheckBuffers());
    // SetValue only stores most parameters, so they are sent before each frame; a value changed
    // between two frames takes effect with the second.
    PIXTUNE_TRY(SetAlgoConfigParam());
    ImagePair images;
    PIXTUNE_TRY(call.Describe(images));

    // The region is worked out anew for each call, because it depends on the size of this image as
    // well as on the parameters.
    const KRAISP_ENHANCE_IMAGE_IN in{.image = images.src, .roi = params_.Region(call.Size())};
    KRAISP_ENHANCE_IMAGE_OUT out{.image = images.dst};
    const Stopwatch stopwatch;
    PIXTUNE_TRY(log_.Check(Run(type, in, out), wording.failed, param->enSrcPixelType));
    log_.Write(wording.done, param->enSrcPixelType, stopwatch.ElapsedMs());
    return call.Finish();
}

// Follows the steps of ProcessRegion, with the loading of the table added between the parameters
// and the run.
Status CISP_Enhance::LUTApplyProcess(ZT_ISP_IMAGE_PARAM* param) {
    const ImageCall call(log_, kLutWording, param);
    PIXTUNE_TRY(call.CheckBuffers());
    PIXTUNE_TRY(SetAlgoConfigParam());
    KRAISP_ROI_RECT region{};
    // Must precede the reading of lut_.Data() and lut_.Size() below, as it may load another table.
    PIXTUNE_TRY(LoadLUTParam(call.Size(), region));
    ImagePair images;
    PIXTUNE_TRY(call.Describe(images));

    // The library gets a pointer into lut_, so the table must not be reloaded until the run is
    // over. Its type is taken from the source image and not from the file: the file must hold a
    // table made for that pixel type, as LUTGenProcess makes it for enPixelType.
    const KRAISP_ENHANCE_LUTAPPLY_IN in{.image = images.src,
                                        .roi = region,
                                        .lut_data = lut_.Data(),
                                        .lut_len = static_cast<int32_t>(lut_.Size()),
                                        .lut_type = images.src.enDataType};
    KRAISP_ENHANCE_IMAGE_OUT out{.image = images.dst};
    const Stopwatch stopwatch;
    const Status applied =
        log_.Check(Run(enhance::kProcessLutApply, in, out),
                   Error("[Enhance]LUTApplyProcess Process failed, enSrcPixelType[%x], "
                         "lut_data[%p], lut_len[%d], nRet[%x]"),
                   param->enSrcPixelType, in.lut_data, in.lut_len);
    PIXTUNE_TRY(applied);
    // A table loaded on trial is kept only once a frame has gone through with it. After a failed
    // run it is not marked as kept here, and LoadLUTParam loads the file again for the next frame.
    lut_.Keep();
    log_.Write(Success("[Enhance]LUTApplyProcess Process success, enSrcPixelType[%x], "
                       "lut_data[%p], lut_len[%d], cost[%f]"),
               param->enSrcPixelType, in.lut_data, in.lut_len, stopwatch.ElapsedMs());
    return call.Finish();
}

// Makes a table from gamma, contrast and brightness in two runs: the first asks for the length,
// the second fills the host's buffer.
Status CISP_Enhance::LUTGenProcess(ZT_ISP_LUT_GEN_PARAM* param) {
    if (param == nullptr) {
        return log_.Fail(kApiErrArgument, Error("[Enhance]LUTGenProcess pstParam is Null"));
    }
    if (param->pLutBuf == nullptr) {
        return log_.Fail(kApiErrArgument,
                         Error("[Enhance]LUTGenProcess pstParam pSrcBuf or pDstBuf is Null"));
    }
    KRAISP_ENHANCE_LUTGEN_IN in{
        .fGamma = param->fGamma, .fContrast = param->fContrast, .fLum = param->fLum};
    const Status typed = log_.Check(
        GetPixelType(param->enPixelType, &in.lut_type),
        Error("[Enhance]LUTGenProcess GetPixelType failed, enPixelType[%x]"), param->enPixelType);
    PIXTUNE_TRY(typed);

    // Given no buffer, the library answers with the length that it needs.
    KRAISP_ENHANCE_LUTGEN_OUT out{};
    // The status is not logged yet, because kErrNullPointer is the expected answer to this run.
    Status status = Run(enhance::kProcessLutGen, in, out);
    // Taken from the first run and used for the size check, the log and the host's nLutLen alike.
    const auto length = static_cast<uint32_t>(out.nLutLen);
    // Started after the first run, so the logged cost covers only the filling of the table.
    const Stopwatch stopwatch;
    // With another status there is no second run, and that status goes straight to the check
    // below.
    if (status == kErrNullPointer) {
        // If the library asks for 4096 bytes and the host offers 1024, the host gets
        // kApiErrBufferSize and an nLutLen of 4096, and can call again with enough room. An offer
        // of exactly 4096 passes.
        if (param->nLutBufSize < length) {
            param->nLutLen = length;
            return log_.Fail(kApiErrBufferSize,
                             Error("[Enhance]LUTGenProcess nLutBufSize is too small, "
                                   "nLutBufSize[%d], NeedSize[%d]"),
                             param->nLutBufSize, length);
        }
        out.lut_data = param->pLutBuf;
        status = Run(enhance::kProcessLutGen, in, out);
    }
    // Judges the second run, or the first one if it failed for another reason than the absent
    // buffer.
    const Status generated = log_.Check(
        status, Error("[Enhance]LUTGenProcess Process failed, nLutBufSize[%d], nRet[0x%x]"),
        param->nLutBufSize);
    PIXTUNE_TRY(generated);
    log_.Write(Success("[Enhance]LUTGenProcess Process success, nLutLen[%d], cost[%f]"), length,
               stopwatch.ElapsedMs());
    param->nLutLen = length;
    return kOk;
}

// Called by SetText before it stores a text. No value means that the key is not handled here and
// the text is stored as usual. A failure makes SetText keep the old text, and kOk makes it store
// the new one without a log line of its own.
std::optional<Status> CISP_Enhance::LoadOnSet(std::string_view key, const char* path) {
    if (key != kLutKey) return std::nullopt;
    const Status status = lut_.Load(path);
    // This failure has its own line, which names the length that was wanted.
    if (status == kApiErrResource) {
        return log_.Fail(status, Error("[Enhance]Malloc ProfileBuffer failed, NeedLen[%d]"),
                         lut_.OfferedSize());
    }
    // Prints kLutKey and not `key`, since a string_view need not end in a null character as %s
    // requires. The success text has no placeholder for the status, which comes last for that
    // reason.
    log_.Write(status == kOk ? Success("[Enhance]SetValue success, Key[%s], Value[%s]")
                             : Error("[Enhance]SetValue failed, Key[%s], Value[%s], nRet[%x]"),
               kLutKey, path, status);
    return status;
}

// Loads the table unless one is kept, and finds the region. "ROIRect" ends the search, so a
// camera's file must list "LUT" before it.
Status CISP_Enhance::LoadLUTParam(KRAISP_SIZE image, KRAISP_ROI_RECT& region) {
    // Without a region in the list the whole image counts: 1920 by 1080 gives {0, 0, 1920, 1080}.
    region = {0, 0, image.nWidth, image.nHeight};
    for (const ParamItem& item : params_) {
        // Items with an index belong to the library and are sent by SetAlgoConfigParam.
        if (item.AlgorithmIndex != 0) continue;
        // A kept table is not read again for each frame. One still on trial is, until
        // LUTApplyProcess keeps it.
        if (item.key == kLutKey && !lut_.IsKept()) PIXTUNE_TRY(lut_.LoadOnTrial(item.Text()));
        if (item.key == kRegionKey) {
            region = params_.Region(image);
            break;
        }
    }
    // A list without "LUT" is no failure here; lut_ then stays as it was.
    return kOk;
}

}  // namespace pixtune
