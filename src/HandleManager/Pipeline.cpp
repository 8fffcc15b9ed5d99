/*
 * Builds a chain of modules from the stage names in a camera's file and passes frames through it.
 * Each stage reads what the one before it wrote, and only the last writes to the host's buffer. A
 * working copy of the host's record carries buffers, sizes and pixel type from stage to stage, and
 * the host's own record gets the results at the end. InitByConfig must have succeeded before
 * Process has any stages to run.
 */
#include "HandleManager/Pipeline.h"

#include <new>

#include "Tunecore/OperationTable.h"
#include "XmlParse/XmlParse.h"

namespace pixtune {
namespace {

Status ReadStageNames(const char* path, ParamNameList& names, const Log& log,
                      const PipelineWording& wording) {
    const std::unique_ptr<CXmlParse> reader(new (std::nothrow) CXmlParse);
    if (!reader) return log.Fail(kApiErrResource, wording.noReader);
    PIXTUNE_TRY(log.Check(reader->Init(path), wording.fileFailed, path));
    PIXTUNE_TRY(log.Check(reader->GetCategoryList("Pipeline", names), wording.listFailed));
    if (names.empty()) return log.Fail(kApiErrEmptyPipeline, wording.emptyList);
    for (const std::string& name : names) log.Write(wording.stageName, name.c_str());
    return kOk;
}

Status UseOwnBuffer(PipelineStage& stage, uint32_t need, ZT_ISP_IMAGE_PARAM& frame, const Log& log,
                    const PipelineWording& wording) {
    // The null test matters when need is 0: an empty block is not too small, yet it has no address
    // to hand out. A block that is large enough is kept, so frames of a steady size allocate only
    // once.
    if (stage.output.Data() == nullptr || stage.output.Size() < need) {
        PIXTUNE_TRY(log.Check(stage.output.Allocate(need), wording.noBuffer, need));
    }
    frame.pDstBuf = stage.output.Data();
    frame.nDstBufSize = static_cast<uint32_t>(stage.output.Size());
    return kOk;
}

Status UseHostBuffer(ZT_ISP_IMAGE_PARAM& param, uint32_t need, ZT_ISP_IMAGE_PARAM& frame,
                     const Log& log, const PipelineWording& wording) {
    if (param.nDstBufSize < need) {
        // Tells the host how large a buffer to bring. With need 6000 and nDstBufSize 4000,
        // nDstBufLen becomes 6000 and the call fails before the last stage runs.
        param.nDstBufLen = need;
        return log.Fail(kApiErrBufferSize, wording.shortDestination, frame.nWidth, frame.nHeight,
                        frame.enSrcPixelType, need, param.nDstBufSize);
    }
    frame.pDstBuf = param.pDstBuf;
    frame.nDstBufSize = param.nDstBufSize;
    return kOk;
}

void MakeOutputTheInput(ZT_ISP_IMAGE_PARAM& frame) {
    frame.pSrcBuf = frame.pDstBuf;
    frame.nSrcBufLen = frame.nDstBufLen;
    frame.nWidth = frame.nDstWidth;
    frame.nHeight = frame.nDstHeight;
    frame.enSrcPixelType = frame.enDstPixelType;
}

}  // namespace

Status Pipeline::InitByConfig(const ZT_ISP_IMAGE_INFO& imageInfo, const char* path,
                              const Log& log) {
    ParamNameList names;
    PIXTUNE_TRY(ReadStageNames(path, names, log, wording_));

    // The stages grow in a local list and reach stages_ only when every module has been created
    // and initialised. An early return destroys the modules built so far.
    std::vector<PipelineStage> stages;
    for (const std::string& name : names) {
        uint32_t enISPType = 0;
        PIXTUNE_TRY(GetISPTypeByName(name.c_str(), &enISPType));
        // This reference is good for one round only, since the next emplace_back may move the
        // elements.
        std::unique_ptr<CISP_Base>& module = stages.emplace_back().module;
        PIXTUNE_TRY(CreateISPModule(enISPType, module));
        PIXTUNE_TRY(module->Init(imageInfo, path));
    }
    stages_ = std::move(stages);
    log.Write(wording_.built, path);
    return kOk;
}

Status Pipeline::Process(ZT_ISP_IMAGE_PARAM& param, const Log& log) {
    ZT_ISP_IMAGE_PARAM frame = param;
    for (PipelineStage& stage : stages_) {
        uint32_t need = 0;
        // Kept apart from the log call, so that need is already filled in when it is passed as an
        // argument there. The size is asked anew for each stage, because an earlier one may have
        // changed the dimensions or the pixel type.
        const Status sized =
            stage.module->GetNeedSize(frame.enSrcPixelType, frame.nWidth, frame.nHeight, &need);
        PIXTUNE_TRY(log.Check(sized, wording_.sizeFailed, frame.nWidth, frame.nHeight,
                              frame.enSrcPixelType, need));
        // With stages A, B and C, A and B write into their own blocks and C into the host's
        // buffer. Separate blocks keep B from overwriting the input that it is still reading.
        const bool isLast = &stage == &stages_.back();
        PIXTUNE_TRY(isLast ? UseHostBuffer(param, need, frame, log, wording_)
                           : UseOwnBuffer(stage, need, frame, log, wording_));

        PIXTUNE_TRY(
            log.Check(stage.module->Process(ZT_ISP_PRC_IMAGE, &frame), wording_.stageFailed));
        log.Write(wording_.stageDone, ZT_ISP_PRC_IMAGE, frame.nWidth, frame.nHeight,
                  frame.enSrcPixelType);
        MakeOutputTheInput(frame);
    }
    // Only the results are copied back; the host's buffer pointers and source fields stay as they
    // were given.
    param.nDstWidth = frame.nDstWidth;
    param.nDstHeight = frame.nDstHeight;
    param.enDstPixelType = frame.enDstPixelType;
    param.nDstBufLen = frame.nDstBufLen;
    return kOk;
}

}  // namespace pixtune
