// The wording and the one wrapper of the rescaling module.
#include "Tunecore/SuperBinning/ISP_SuperBinning.h"

#include <array>

#include "Tools/Stopwatch.h"
#include "Tunecore/ImageCall.h"

namespace pixtune {
namespace {

// Six messages are left out, among them processFailed and processDone, so those steps leave no
// line for this module.
constexpr ModuleWording kWording{
    .nullTreePath = Error("[SuperBinning]UpdateParamList , strPath is Null"),
    .noReader = Error("[SuperBinning]new CXmlParse failed, No Resource"),
    .treeFromResource = Success("[SuperBinning]InitFromResource nRet[%x]"),
    .treeFromFile = Success("[SuperBinning]Init from file strPath[%s], nRet[%x]"),
    .badSetValue = Info("[SuperBinning]SetValue param error"),
    .threadNumSet = Info("[SuperBinning]SetValue Key[%s], Value[%d], nRet[%x]"),
    .integerSet = Dump("[SuperBinning]SetValue Key[%s], Value[%d]"),
    .floatSet = Dump("[SuperBinning]SetValue Key[%s], Value[%f]"),
    .textSet = Dump("[SuperBinning]SetValue Key[%s], Value[%s]"),
    .integerArraySet = Dump("[SuperBinning]SetValue Key[%s], IntArrayLen[%d]"),
    .floatArraySet = Dump("[SuperBinning]SetValue Key[%s], FloatArrayLen[%d]"),
    .keyRefused = Error("[SuperBinning]KRAISP_SUPERRES_SetConfig failed, nParamIndex[%x], "
                        "nValue[%d], nRet[%x]"),
    .keySent = Dump("[SuperBinning]KRAISP_SUPERRES_SetConfig success, nParamIndex[%x], nValue[%d]"),
    .unsupportedProcess = Info("[SuperBinning]Process enPrcType[%x] not support"),
};

using enum Fact;

// The facts match the format's conversions by position, so change both together: sizeQueryFailed
// prints width, height, enable mask and status in that order. createFailed uses five facts, the
// most that InstanceMessage holds.
constexpr InstanceWording kInstanceWording{
    .poolFailed = {Error("[SuperBinning]CreateThreadHandle nThreadNum[%d], nRet[%x]"),
                   {kThreadNum, kStatus}},
    .sizeQueryFailed = {Error("[SuperBinning]KRAISP_SUPERRES_GetMemSize nWidth[%d], nHeight[%d], "
                              "nModuEnable[%x], nRet[%x]"),
                        {kWidth, kHeight, kModuEnable, kStatus}},
    .allocationFailed = {Error("[SuperBinning]AllocMemTabV3 size[%d], nRet[%x]"),
                         {kContextSize, kStatus}},
    .createFailed = {Error("[SuperBinning]KRAISP_SUPERRES_Create failed nWidth[%d], nHeight[%d], "
                           "nModuEnable[%x], size[%d], nRet[%x]"),
                     {kWidth, kHeight, kModuEnable, kContextSize, kStatus}},
    .destroyed = Info("[SuperBinning]DestroySuperBinning success"),
};

// The runs of blanks ("%65s") are part of the lines, which tools may match.
constexpr ImageWording kImageWording{
    .nullRecord = Error("[SuperBinning]SuperBinningProcess pstParam is Null"),
    .nullBuffer = Error("[SuperBinning]SuperBinningProcess pstParam pSrcBuf or pDstBuf is Null"),
    .shortSource = Error("[SuperBinning]SuperBinningProcess GetPixelSize failed, nSrcBufLen is not "
                         "match with nNeedSize,%65senSrcPixelType[%x], nSrcBufLen[%d], "
                         "nNeedSize[%d], nRet[%x]"),
    .shortDestination = Error("[SuperBinning]SuperBinningProcess GetPixelSize failed, nDstBufSize "
                              "is not match with nNeedSize,%65senSrcPixelType[%x], "
                              "nDstBufSize[%d], nNeedSize[%d], nRet[%x]"),
    .badPixelType =
        Error("[SuperBinning]SuperBinningProcess GetPixelType failed, enSrcPixelType[%x]"),
};

// createParam is not given, so MakeCreateParam starts from a value-initialised record and sets the
// size, enable mask and thread fields. The constant has static duration, as the module's reference
// to it requires.
constexpr LibraryApi<KRAISP_SUPERRES_CREATE_PARAM, SuperResContext> kApi{
    .getMemSize = KRAISP_SUPERRES_GetMemSize,
    .create = KRAISP_SUPERRES_Create,
    .setConfig = KRAISP_SUPERRES_SetConfig,
    .process = KRAISP_SUPERRES_Process,
    .wording = kInstanceWording,
};

}  // namespace

const Route CISP_SuperBinning::kRoutes[] = {
    {ZT_ISP_TYPE_SUPER_BINNING, ZT_ISP_PRC_IMAGE, Wrapper<&CISP_SuperBinning::SuperBinningProcess>},
};

const ModuleClass CISP_SuperBinning::kClass{
    .source = "ISP_SuperBinning",
    .version = 0x04002B0A,
    .routes = kRoutes,
    .wording = kWording,
};

CISP_SuperBinning::CISP_SuperBinning(const Operation& operation)
    : LibraryModule(operation, kClass, kApi) {}

// The record of the last init is dropped before the restart, whatever its result, so the next
// frame runs an init instead of relying on tables of the earlier instance.
Status CISP_SuperBinning::RestartInstance(int32_t threadNum) {
    initGeometry_.reset();
    return LibraryModule::RestartInstance(threadNum);
}

// Runs one library step and logs its outcome: a failure with its status, a success with the
// elapsed time. step and pixelType serve only the log lines, while type selects what the library
// does.
template <class Out>
Status CISP_SuperBinning::RunLogged(const char* step, uint32_t type, const KRAISP_SUPERRES_IN& in,
                                    Out& out, uint32_t pixelType) {
    const Stopwatch stopwatch;
    const Status ran =
        log_.Check(Run(type, in, out),
                   Error("[SuperBinning]SuperBinningProcess %s failed, enSrcPixelType[%x], "
                         "nWidth[%d], nHeight[%d], nRet[%x]"),
                   step, pixelType, in.image.nWidth, in.image.nHeight);
    PIXTUNE_TRY(ran);
    log_.Write(Success("[SuperBinning]SuperBinningProcess %s success, enSrcPixelType[%x], "
                       "nWidth[%d], nHeight[%d], cost[%f]"),
               step, pixelType, in.image.nWidth, in.image.nHeight, stopwatch.ElapsedMs());
    return kOk;
}

// The order matters: buffers are checked before the pixel type is read from param, a Bayer source
// is refused before any key is sent, and the keys go out before PrepareTables, because the tables
// depend on scale and method. A step that fails ends the frame with its status.
Status CISP_SuperBinning::SuperBinningProcess(ZT_ISP_IMAGE_PARAM* param) {
    const ImageCall call(log_, kImageWording, param);
    PIXTUNE_TRY(call.CheckBuffers());
    ImagePair images;
    PIXTUNE_TRY(call.Describe(images));
    const uint32_t pixelType = param->enSrcPixelType;
    if (DescribeDataType(images.src.enDataType).layout == SampleLayout::kBayer) {
        return log_.Fail(kApiErrUnsupported,
                         Error("[SuperBinning]SuperBinningProcess enPixelType[%x] is not support"),
                         pixelType);
    }
    PIXTUNE_TRY(SendParameters());

    const KRAISP_SUPERRES_IN in{.image = images.src, .roi = params_.Region(call.Size())};
    KRAISP_SUPERRES_OUT out{.image = images.dst};
    PIXTUNE_TRY(PrepareTables(in, pixelType));
    PIXTUNE_TRY(RunLogged("Process", superres::kProcessResample4Tap, in, out, pixelType));
    // The size is read from out after the run and not from images.dst, so a size that the library
    // changes in its output record reaches Finish.
    return call.Finish(pixelType, out.image.Size());
}

// Bicubic, unless the table has a method of its own.
Status CISP_SuperBinning::SendParameters() {
    constexpr KRAISP_CONFIG_PARAM kBicubic{superres::kKeyInterMethod, superres::kBicubic};
    // The default must go first, so that a method from the table, sent by SetAlgoConfigParam
    // afterwards, replaces it. In the other order bicubic would win over the table.
    const Status sent =
        log_.Check(SendKey(kBicubic),
                   Error("[SuperBinning]SuperBinningProcess KRAISP_SUPERRES_SetConfig "
                         "Key[%x], value[%d] failed, nRet[%x]"),
                   kBicubic.nParamIndex, kBicubic.nValue);
    PIXTUNE_TRY(sent);
    return SetAlgoConfigParam();
}

// The library is initialised for a new geometry, and for every RGB or BGR frame.
Status CISP_SuperBinning::PrepareTables(const KRAISP_SUPERRES_IN& in, uint32_t pixelType) {
    // The region counts by size, not by origin: moving a 1000 by 800 region from (0, 0) to (100,
    // 50) compares equal. Indexed gives a blank item for an absent key, so a missing "InterMethod"
    // counts as 0 here, although the library has been sent bicubic.
    const Geometry geometry{.image = in.image.Size(),
                            .region = in.roi.Size(),
                            .scale = params_.Indexed("Scale").Int(),
                            .interMethod = params_.Indexed("InterMethod").Int()};
    const bool isRgbOrBgr = DescribeDataType(in.image.enDataType).channels == 3;
    // An empty initGeometry_ equals no geometry, so the first frame, and the first after a
    // restart, go on to the init. Three-channel frames go on in either case.
    if (geometry == initGeometry_ && !isRgbOrBgr) return kOk;

    // Run passes the address and the 64-byte size of this buffer, so the library gets a real
    // output block even for an init.
    std::array<uint8_t, 64> unread{};  // an init has no output
    PIXTUNE_TRY(RunLogged("Init Process", superres::kProcessInit4Tap, in, unread, pixelType));
    // Reached only after success, so a new geometry whose init failed goes unrecorded and is tried
    // again on its next frame.
    initGeometry_ = geometry;
    return kOk;
}

}  // namespace pixtune
