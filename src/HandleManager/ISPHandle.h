// What stands behind a host's handle: one module, or a camera's pipeline.
#pragma once

#include <Pixtune.h>

#include <memory>
#include <string>

#include "HandleManager/Pipeline.h"
#include "Tools/Log.h"
#include "Tunecore/ISP_Base.h"

namespace pixtune {

// Every operation runs under the handle's lock, which the manager holds.
class CISPHandle {
public:
    // After a failure the handle is good only for Deinit.
    Status Init(const char* strCameraID, uint32_t enISPType, const ZT_ISP_IMAGE_INFO* imageInfo);

    Status Process(uint32_t enPrcType, void* record);

    // Releases the modules and the logger. Calling it again is harmless.
    void Deinit();

    // Null for a pipeline, whose parameters come only from the camera's file.
    [[nodiscard]] CISP_Base* SingleModule() const { return module_.get(); }

private:
    Status InitSingleModule(const char* strCameraID, uint32_t enISPType,
                            const ZT_ISP_IMAGE_INFO& imageInfo);
    Status InitPipeline(const char* strCameraID, const ZT_ISP_IMAGE_INFO& imageInfo);
    Status ProcessSingleModule(uint32_t enPrcType, void* record);

    [[nodiscard]] Log GetLog() const { return {kSource, name_.c_str()}; }

    static constexpr const char* kSource = "ISPHandle";
    static const PipelineWording kPipelineWording;

    std::string name_;  // in the log; empty until Init has succeeded
    bool logHeld_ = false;
    uint32_t enISPType_ = ZT_ISP_TYPE_PIPELINE;
    std::unique_ptr<CISP_Base> module_;
    Pipeline pipeline_{kPipelineWording};
};

}  // namespace pixtune
