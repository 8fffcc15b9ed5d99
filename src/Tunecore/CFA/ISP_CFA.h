// The demosaic module: the stages "CFA" and "DDS".
#pragma once

#include "Tools/Files.h"
#include "Tunecore/ImageCall.h"
#include "Tunecore/LibraryModule.h"
#include "kracfa.h"

namespace pixtune {

class CISP_CFA final : public LibraryModule<KRACFA_CREATE_PARAM, KRACFA_HANDLE> {
public:
    explicit CISP_CFA(const Operation& operation);

    // The output's format is "DstPixelType", whatever the input's.
    Status GetNeedSize(uint32_t pixelType, uint32_t width, uint32_t height,
                       uint32_t* need) const override;

private:
    // What a wrapper logs when one of the shared steps fails.
    struct StepWording {
        Message badFormats;        // source pixel type, "DstPixelType", status
        Message keyRefused;        // index, value, status
        Message shortSource;       // pixel type, width, height, bytes given, bytes needed
        Message shortDestination;  // the same
    };

    Status CFAProcess(ZT_ISP_IMAGE_PARAM* param);
    Status DDSProcess(ZT_ISP_IMAGE_PARAM* param);

    [[nodiscard]] int32_t GetCFARunParam() const;
    Status LoadNoiseCurve();

    // The steps that both wrappers share. `in` is the library's record, still without its image.
    template <class In>
    Status Demosaic(ZT_ISP_IMAGE_PARAM& param, const StepWording& wording, uint32_t type, In in);
    Status Configure(uint32_t srcPixelType, int32_t dstPixelType, const StepWording& wording);
    Status CheckSizes(const ImageCall& call, ZT_ISP_IMAGE_PARAM& param, uint32_t outputType,
                      const StepWording& wording) const;

    static const Route kRoutes[];
    static const ModuleClass kClass;

    LoadedFile noiseCurve_;
};

}  // namespace pixtune
