// The wording and the two wrappers of the demosaic module.
#include "Tunecore/CFA/ISP_CFA.h"

#include <iterator>

#include "Tools/PixelFormat.h"
#include "Tools/Stopwatch.h"

namespace pixtune {
namespace {

constexpr ModuleWording kWording{
    .threadNumSet = Info("[CFA]SetValue strKey[%s], value[%d], nRet[0x%08x]"),
    .integerSet = Info("[CFA]SetValue strKey[%s], value[%d], nRet[0x%08x]"),
    .floatSet = Info("[CFA]SetValue strKey[%s], value[%f], nRet[0x%08x]"),
    .textSet = Info("[CFA]SetValue strKey[%s], value[%s], nRet[0x%08x]"),
    .integerArraySet = Info("[CFA]SetValue strKey[%s], IntArrayLen[%d], nRet[0x%08x]"),
    .floatArraySet = Info("[CFA]SetValue strKey[%s], IntArrayLen[%d], nRet[0x%08x]"),
    .processFailed = Error("[CFA]Process failed, enISPType[0x%08x], enPrcType[%d], nRet[0x%08x]"),
    .processDone = Success("[CFA]Process success, enISPType[0x%08x], enPrcType[%d]"),
};

using enum Fact;

// A message's facts stand in the order of its placeholders, so the two must change together.
constexpr InstanceWording kInstanceWording{
    .poolFailed = {Error("[CFA]CreateCFA ModuEnable[%d], nThreadNum[%d], nRet[0x%08x]"),
                   {kModuEnable, kThreadNum, kStatus}},
    .sizeQueryFailed = {Error("[CFA]KRACFA_GetMemSize failed, nRet[0x%08x]"), {kStatus}},
    .allocationFailed = {Error("[CFA]AllocMemTabV3 failed, nRet[0x%08x]"), {kStatus}},
    .createFailed = {Error("[CFA]KRACFA_Create failed, nRet[0x%08x]"), {kStatus}},
    .initSucceeded = {Success("[CFA]CreateCFA success, ModuEnable[%d], Width[%d], "
                              "height[%d], nThreadNum[%d]"),
                      {kModuEnable, kWidth, kHeight, kThreadNum}},
    .destroyEnded = Info("[CFA]DestroyCFA success"),
    .deinitEnded = Info("[CFA]DeInit success"),
};

constexpr LibraryApi<KRACFA_CREATE_PARAM, KRACFA_HANDLE> kApi{
    .getMemSize = KRACFA_GetMemSize,
    .create = KRACFA_Create,
    .setConfig = KRACFA_SetConfig,
    .process = KRACFA_Process,
    .wording = kInstanceWording,
};

// How one output is made: the pixel type the host gets, and the red-first type that the library is
// asked for. RGB8 and BGR8 share kRgb8 and differ in blueFirst.
struct Output {
    uint32_t pixelType;
    KRAISP_DATA_TYPE redFirstType;  // the library is always asked for red first
    bool blueFirst;
};

// Indexed by "DstPixelType".
constexpr Output kOutputs[] = {
    {ZT_ISP_PIXEL_RGB8, kRgb8, false},   {ZT_ISP_PIXEL_RGBA8, kRgba8, false},
    {ZT_ISP_PIXEL_RGB16, kRgb16, false}, {ZT_ISP_PIXEL_RGBA16, kRgba16, false},
    {ZT_ISP_PIXEL_BGR8, kRgb8, true},    {ZT_ISP_PIXEL_BGRA8, kRgba8, true},
    {ZT_ISP_PIXEL_BGR16, kRgb16, true},  {ZT_ISP_PIXEL_BGRA16, kRgba16, true},
};

// Accepts 0 to 7, the indexes of kOutputs. The value comes from a parameter, so it has to pass
// here before it indexes the table.
constexpr bool IsOutput(int32_t dstPixelType) {
    return InRange(dstPixelType, 0, std::ssize(kOutputs) - 1);
}

// The library's two keys for a pair of formats. Blue comes first when the library takes the blue
// sites for red.
Status GetAlgrDataType(uint32_t srcPixelType, int32_t dstPixelType, int32_t& bayerPhase,
                       int32_t& algrDataType) {
    KRAISP_DATA_TYPE source{};
    PIXTUNE_TRY(GetPixelType(srcPixelType, &source));
    const DataTypeInfo info = DescribeDataType(source);
    if (info.layout != SampleLayout::kBayer || !IsOutput(dstPixelType)) return kApiErrUnsupported;

    const Output& output = kOutputs[dstPixelType];
    // An empty result means that this depth and output have no key between them.
    const std::optional<int32_t> type = cfa::EncodeAlgrDataType(info.depth, output.redFirstType);
    if (!type) return kApiErrUnsupported;
    algrDataType = *type;
    // Blue-first output needs no reordering of the result. For BayerRG8 to BGR8 the library is
    // asked for kRgb8 with red and blue exchanged in the phase, so it puts the blue samples into
    // the first channel.
    bayerPhase = output.blueFirst ? ExchangeRedAndBlue(cfa::PhaseOf(source)) : cfa::PhaseOf(source);
    return kOk;
}

}  // namespace

// Both routes end in Demosaic; they differ in the process type, the input record and the wording
// of failures.
const Route CISP_CFA::kRoutes[] = {
    {ZT_ISP_TYPE_CFA, ZT_ISP_PRC_IMAGE, Wrapper<&CISP_CFA::CFAProcess>},
    {ZT_ISP_TYPE_DDS, ZT_ISP_PRC_IMAGE, Wrapper<&CISP_CFA::DDSProcess>},
};

const ModuleClass CISP_CFA::kClass{
    .source = "ISP_CFA",
    .version = 0x08A02B2E,
    .routes = kRoutes,
    .wording = kWording,
    .toleratesMissingTree = true,
};

CISP_CFA::CISP_CFA(const Operation& operation) : LibraryModule(operation, kClass, kApi) {}

// The source type is ignored, because the result's size depends on the format that "DstPixelType"
// selects. The range check comes before the table is indexed.
Status CISP_CFA::GetNeedSize(uint32_t /*pixelType*/, uint32_t width, uint32_t height,
                             uint32_t* need) const {
    if (need == nullptr) return kApiErrArgument;
    const int32_t dstPixelType = GetCFARunParam();
    if (!IsOutput(dstPixelType)) return kApiErrUnsupported;
    return CISP_Base::GetNeedSize(kOutputs[dstPixelType].pixelType, width, height, need);
}

Status CISP_CFA::CFAProcess(ZT_ISP_IMAGE_PARAM* param) {
    static constexpr StepWording kSteps{
        .badFormats = Error("[CFA]GetAlgrDataType failed, enSrcPixelType[%x], "
                            "nDstPixelType[%x], nRet[0x%08x]"),
        .keyRefused =
            Error("[CFA]KRACFA_SetConfig failed, KeyIndex[%x], KeyValue[%d], nRet[0x%08x]"),
        .shortSource = Error("[CFA]nSrcBufLen is not correct, enSrcPixelType[%x], nSrcWidth[%d], "
                             "nSrcHeight[%d], nSrcBufLen[%d], NeedSize[%d]"),
        .shortDestination = Error("[CFA]nDstBufLen is not correct, enDstPixelType[%x], "
                                  "nDstWidth[%d], nDstHeight[%d], nDstBufSize[%d], NeedSize[%d]"),
    };
    // Demosaic takes the record by reference, so a null one has to be turned away first.
    const Status checked =
        log_.Check(ImageCall(log_, {}, param).CheckPointers(), Error("[CFA]Invalid Param"));
    PIXTUNE_TRY(checked);
    // The input record goes in empty; Demosaic sets its image.
    return Demosaic(*param, kSteps, cfa::kProcessDemosaic, KRACFA_IMAGE_PARAM{});
}

// The empty wording leaves the failures of the shared steps unlogged, though their status is still
// returned; a failed library call is logged on both routes.
Status CISP_CFA::DDSProcess(ZT_ISP_IMAGE_PARAM* param) {
    PIXTUNE_TRY(ImageCall(log_, {}, param).CheckPointers());
    // Has to succeed before the record below is built, which points into the curve's own memory.
    PIXTUNE_TRY(LoadNoiseCurve());
    return Demosaic(*param, {}, cfa::kProcessDds,
                    KRACFA_DDS_PARAM{.pNoiseCurve = noiseCurve_.Data<uint32_t>(),
                                     .PointNum = params_.Own("PointNum").Int()});
}

int32_t CISP_CFA::GetCFARunParam() const {
    return params_.Own("DstPixelType").Int();
}

// The first whole curve that loads stays for the life of the module.
Status CISP_CFA::LoadNoiseCurve() {
    // Load sets the kept flag on success alone, so after a failure the next call reads the file
    // again.
    if (noiseCurve_.IsKept()) return kOk;
    const char* const path = params_.Own("NoiseCurve").Text();
    // A file shorter than the whole curve fails with kApiErrFile; a longer one is accepted.
    return log_.Check(noiseCurve_.Load(path, cfa::kNoiseCurvePoints * sizeof(uint32_t)),
                      Error("[CFA]Load Noise Curve file failed, pNoiseCurvePath[%s], nRet[0x%08x]"),
                      path);
}

// In is one of the two input records, which both have a pImage to fill. The steps depend on each
// other: Configure refuses an output index outside the table, which the lookup after it relies on,
// and CheckSizes runs before the library may touch the buffers.
template <class In>
Status CISP_CFA::Demosaic(ZT_ISP_IMAGE_PARAM& param, const StepWording& wording, uint32_t type,
                          In in) {
    const int32_t dstPixelType = GetCFARunParam();
    PIXTUNE_TRY(Configure(param.enSrcPixelType, dstPixelType, wording));

    const uint32_t outputType = kOutputs[dstPixelType].pixelType;
    const ImageCall call(log_, {}, &param);
    PIXTUNE_TRY(CheckSizes(call, param, outputType, wording));
    ImagePair images;
    PIXTUNE_TRY(call.Describe(images, outputType));

    // The records point into images, which therefore has to outlive the call to Run.
    in.pImage = &images.src;
    KRACFA_IMAGE_PARAM out{&images.dst};
    // Started after the checks, so the logged cost covers the library call and not the
    // preparation.
    const Stopwatch stopwatch;
    const Status demosaiced =
        log_.Check(Run(type, in, out),
                   Error("KRACFA_Process failed, PrcType[%x], enSrcPixelType[%x], "
                         "enDstPixelType[%x], nRet[0x%08x]"),
                   type, param.enSrcPixelType, outputType);
    PIXTUNE_TRY(demosaiced);
    log_.Write(Success("KRACFA_Process success, PrcType[%x], enSrcPixelType[%x], "
                       "enDstPixelType[%x], cost[%f]"),
               type, param.enSrcPixelType, outputType, stopwatch.ElapsedMs());
    return call.Finish(outputType, call.Size());
}

// The data type goes last: it says how much the library reads and writes, so no item of a camera's
// file may override it.
Status CISP_CFA::Configure(uint32_t srcPixelType, int32_t dstPixelType,
                           const StepWording& wording) {
    int32_t bayerPhase = 0;
    int32_t algrDataType = 0;
    PIXTUNE_TRY(log_.Check(GetAlgrDataType(srcPixelType, dstPixelType, bayerPhase, algrDataType),
                           wording.badFormats, srcPixelType, dstPixelType));
    // A refused key is logged with its index and value, and Check adds the status as the last
    // argument.
    const auto send = [&](uint32_t index, int32_t value) {
        return log_.Check(SendKey({index, value}), wording.keyRefused, index, value);
    };
    // The phase goes out before the file's items, so unlike the data type it can be replaced by
    // one of them.
    PIXTUNE_TRY(send(cfa::kKeyBayerPhase, bayerPhase));
    PIXTUNE_TRY(SetAlgoConfigParam());
    return send(cfa::kKeyAlgrDataType, algrDataType);
}

// A host whose destination is too small learns the output's format as well as its size.
Status CISP_CFA::CheckSizes(const ImageCall& call, ZT_ISP_IMAGE_PARAM& param, uint32_t outputType,
                            const StepWording& wording) const {
    // Takes a finished check and adds what the message needs; the needed size is worked out for
    // the log alone and does not decide the outcome.
    const auto check = [&](Status status, const Message& message, uint32_t pixelType,
                           uint32_t given) {
        return log_.Check(status, message, pixelType, param.nWidth, param.nHeight, given,
                          GetPixelSize(pixelType, param.nWidth, param.nHeight));
    };
    // A short source returns here, before enDstPixelType is written.
    PIXTUNE_TRY(
        check(call.CheckSource(), wording.shortSource, param.enSrcPixelType, param.nSrcBufLen));
    param.enDstPixelType = outputType;
    return check(call.CheckDestination(outputType), wording.shortDestination, outputType,
                 param.nDstBufSize);
}

}  // namespace pixtune
