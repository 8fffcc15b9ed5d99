/*
 * Sets up, runs and tears down what stands behind one handle: either a single module or a pipeline
 * read from an XML file. Init picks one of the two by type, and Process later picks the same one
 * by looking at enISPType_. The exported functions make these calls under the handle's lock, and
 * Deinit comes last, after a failed Init as well.
 */
#include "HandleManager/ISPHandle.h"

#include <algorithm>
#include <string_view>

#include "Platform/Platform.h"
#include "Tools/Text.h"
#include "Tunecore/OperationTable.h"

namespace pixtune {
namespace {

constexpr const char* kSingleModuleName = "LocalConfig";
constexpr size_t kMaxCameraNameLength = 63;

// The name comes from outside and becomes part of a path, so it must not lead out of the root.
bool IsFolderName(std::string_view name) {
    if (name.size() > kMaxCameraNameLength) return false;
    // Compares whole pieces between separators, so "a/../b" is refused while "..a" passes. Without
    // a separator find_first_of returns npos, which min turns into the end of the name. An empty
    // name has no piece to test and passes.
    for (size_t start = 0; start < name.size();) {
        const size_t end = std::min(name.find_first_of(kPathSeparators, start), name.size());
        if (name.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

std::string ConfigPath(std::string_view folder) {
    return platform::JoinPath(platform::JoinPath(platform::CameraRoot(), folder),
                              "ZtISPConfig.xml");
}

}  // namespace

// Designated initialisers must stay in the order in which PipelineWording declares its fields.
const PipelineWording CISPHandle::kPipelineWording{
    .noReader = Error("New XmlParse tool failed, resource error"),
    .fileFailed = Error("[XmlParse]Init failed, pcConfigFile[%s], nRet[0x%08x]"),
    .listFailed = Error("[XmlParse]Get pipeline list failed, nRet[0x%08x]"),
    .emptyList = Error("[XmlParse]Pipeline list item is 0."),
    .stageName = Info("Pipeline Name[%s]"),
    .built = Success("InitByConfig success, pcConfigFile[%s]"),
    .sizeFailed = Error("[Pipeline]Get need image size failed, Width[%d], Height[%d], "
                        "enSrcPixelType[%x], nNeedSize[%d], nRet[0x%08x]"),
    .shortDestination = Error("[Pipeline]DstBuffer is not enough, Width[%d], Height[%d], "
                              "enSrcPixelType[%x], nNeedSize[%d], DstBufSize[%d]"),
    .noBuffer = Error("[Pipeline]malloc ISP image buffer failed, nNeedSize[%d]"),
    .stageFailed = Error("[Pipeline]Process failed, nRet[0x%08x]"),
    .stageDone = Success("[Pipeline]Process success, enPrcType[0x%08x], nWidth[%d], "
                         "nHeight[%d], PixelType[%x]"),
};

// A failure cleans up nothing here. ZT_ISP_CreateHandle then destroys the handle, and Deinit gives
// back the logger if this call obtained it.
Status CISPHandle::Init(const char* strCameraID, uint32_t enISPType,
                        const ZT_ISP_IMAGE_INFO* imageInfo) {
    logHeld_ = InitLog() == kOk;  // a handle works without a logger too
    if (imageInfo == nullptr) return kApiErrArgument;
    if (enISPType == ZT_ISP_TYPE_PIPELINE) return InitPipeline(strCameraID, *imageInfo);
    return InitSingleModule(strCameraID, enISPType, *imageInfo);
}

Status CISPHandle::InitSingleModule(const char* strCameraID, uint32_t enISPType,
                                    const ZT_ISP_IMAGE_INFO& imageInfo) {
    const Log log{kSource, kSingleModuleName};
    Status status = CreateISPModule(enISPType, module_);
    // Runs only after a successful creation, since module_ may hold nothing otherwise.
    if (status == kOk) status = module_->Init(imageInfo, nullptr);
    if (status != kOk) {
        return log.Fail(status,
                        Error("Init failed, nRet[%x] strCameraID[%s], enISPType[0x%08x], "
                              "nWidth[%d], nHeight[%d]"),
                        status, strCameraID, enISPType, imageInfo.nWidth, imageInfo.nHeight);
    }
    name_ = kSingleModuleName;
    // Process compares this with ZT_ISP_TYPE_PIPELINE, so it is what sends later calls to the
    // module. InitPipeline never sets it and relies on its initial value.
    enISPType_ = enISPType;
    log.Write(Success("Init success, enISPType[0x%08x], nWidth[%d], nHeight[%d]"), enISPType,
              imageInfo.nWidth, imageInfo.nHeight);
    return kOk;
}

Status CISPHandle::InitPipeline(const char* strCameraID, const ZT_ISP_IMAGE_INFO& imageInfo) {
    // A null text becomes an empty one, which has no semicolon and so fails just below as a bad
    // argument.
    const std::string_view id = strCameraID == nullptr ? "" : strCameraID;
    const size_t semicolon = id.find(';');
    if (semicolon == std::string_view::npos) return kApiErrArgument;
    const std::string_view model = id.substr(0, semicolon);
    // Only the first semicolon splits: "A;B;C" gives the model "A" and the camera "B;C".
    const std::string camera(id.substr(semicolon + 1));
    // Both names are checked before either path is built, so a bad model name fails even when the
    // camera has a usable file of its own.
    if (!IsFolderName(model) || !IsFolderName(camera)) return kApiErrArgument;

    std::string path = ConfigPath(camera);
    Status status = pipeline_.InitByConfig(imageInfo, path.c_str(), GetLog());
    // Any failure of the camera's file leads to the model's, not just a missing file. Status and
    // path are both overwritten, so the log entry and the returned status then describe the second
    // attempt.
    if (status != kOk) {
        path = ConfigPath(model);
        status = pipeline_.InitByConfig(imageInfo, path.c_str(), GetLog());
    }
    const Log log{kSource, camera.c_str()};
    if (status != kOk) {
        return log.Fail(status,
                        Error("Init failed, nRet[%x] strCameraID[%s], enISPType[0x%08x], "
                              "nWidth[%d], nHeight[%d], ConfigXML[%s]"),
                        status, strCameraID, enISPType_, imageInfo.nWidth, imageInfo.nHeight,
                        path.c_str());
    }
    name_ = camera;
    log.Write(Success("Init success strCameraID[%s], enISPType[0x%08x], nWidth[%d], "
                      "nHeight[%d], ConfigXML[%s]"),
              strCameraID, enISPType_, imageInfo.nWidth, imageInfo.nHeight, path.c_str());
    return kOk;
}

// A single module receives the process type and the record as they came, null included. A pipeline
// accepts only ZT_ISP_PRC_IMAGE, and the cast below depends on that, because the process type
// alone tells what record points at.
Status CISPHandle::Process(uint32_t enPrcType, void* record) {
    if (enISPType_ != ZT_ISP_TYPE_PIPELINE) return ProcessSingleModule(enPrcType, record);
    if (enPrcType != ZT_ISP_PRC_IMAGE) {
        return GetLog().Fail(
            kApiErrUnsupported,
            Error("Not support process type, enISPType[[0x%08x], enPrcType[0x%08x]"), enISPType_,
            enPrcType);
    }
    if (record == nullptr) return kApiErrArgument;
    return pipeline_.Process(*static_cast<ZT_ISP_IMAGE_PARAM*>(record), GetLog());
}

Status CISPHandle::ProcessSingleModule(uint32_t enPrcType, void* record) {
    const Log log = GetLog();
    // Deinit empties module_ but leaves enISPType_ as it was, so a call after it would still
    // arrive here.
    if (!module_) return log.Fail(kApiErrNotReady, Error("Please create handle first"));
    const Status processed = log.Check(module_->Process(enPrcType, record),
                                       Error("Process failed, enPrcType[0x%08x]"), enPrcType);
    // A failure has to leave at this point, or the success message below would be logged for it
    // too.
    PIXTUNE_TRY(processed);
    log.Write(Success("Process success, enPrcType[0x%08x]"), enPrcType);
    return kOk;
}

void CISPHandle::Deinit() {
    module_.reset();
    pipeline_.Clear();
    if (logHeld_) DeinitLog();
    // Cleared so that a second Deinit does not give back a logger that this handle no longer
    // holds.
    logHeld_ = false;
    GetLog().Write(Info("Deinit success, enISPType[0x%08x]"), enISPType_);
}

}  // namespace pixtune
