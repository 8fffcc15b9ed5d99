// The stages that a camera's file lists, run one after another.
#pragma once

#include <Pixtune.h>

#include <memory>
#include <vector>

#include "Tools/Log.h"
#include "Tools/Memory.h"
#include "Tunecore/ISP_Base.h"

namespace pixtune {

// What the pipeline says, with the arguments each message is offered. Its owner supplies the words,
// so that they stand in the source file that the log names.
struct PipelineWording {
    Message noReader;          // none
    Message fileFailed;        // path, status
    Message listFailed;        // status
    Message emptyList;         // none
    Message stageName;         // name
    Message built;             // path
    Message sizeFailed;        // width, height, pixel type, need, status
    Message shortDestination;  // width, height, pixel type, need, nDstBufSize
    Message noBuffer;          // need, status
    Message stageFailed;       // status
    Message stageDone;         // process type, width, height, pixel type
};

struct PipelineStage {
    std::unique_ptr<CISP_Base> module;
    HeapBlock output;  // grows on demand; the last stage writes into the host's buffer instead
};

class Pipeline {
public:
    explicit Pipeline(const PipelineWording& wording) : wording_(wording) {}

    // Builds the stages of the file at `path`. A failure leaves none.
    Status InitByConfig(const ZT_ISP_IMAGE_INFO& imageInfo, const char* path, const Log& log);

    Status Process(ZT_ISP_IMAGE_PARAM& param, const Log& log);

    void Clear() { stages_.clear(); }

private:
    const PipelineWording& wording_;
    std::vector<PipelineStage> stages_;
};

}  // namespace pixtune
