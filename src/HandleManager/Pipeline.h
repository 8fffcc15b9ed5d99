// The stages that a camera's file lists, run one after another.
#pragma once

#include <Pixtune.h>

#include <memory>
#include <vector>

#include "Tools/Log.h"
#include "Tools/Memory.h"
#include "Tunecore/ISP_Base.h"

namespace pixtune {

struct PipelineStage {
    std::unique_ptr<CISP_Base> module;
    HeapBlock output;  // grows on demand; the last stage writes into the host's buffer instead
};

class Pipeline {
public:
    // Builds the stages of the file at `path`. A failure leaves none.
    Status InitByConfig(const ZT_ISP_IMAGE_INFO& imageInfo, const char* path, const Log& log);

    Status Process(ZT_ISP_IMAGE_PARAM& param, const Log& log);

    void Clear() { stages_.clear(); }

private:
    std::vector<PipelineStage> stages_;
};

}  // namespace pixtune
