// The enhancement module: the stages "Sharpen", "Contrast" and "LUT", and the generation of tone
// tables.
#pragma once

#include "Tools/Files.h"
#include "Tunecore/ImageCall.h"
#include "Tunecore/LibraryModule.h"
#include "kraisp_enhance.h"

namespace pixtune {

// The words of a stage that works on a region of the image.
struct RegionStageWording {
    ImageWording checks;
    Message failed;  // pixel type, status
    Message done;    // pixel type, cost
};

class CISP_Enhance final : public LibraryModule<KRAISP_ENHANCE_CREATE_PARAM, EnhanceContext> {
public:
    explicit CISP_Enhance(const Operation& operation);

private:
    std::optional<Status> LoadOnSet(std::string_view key, const char* path) override;

    Status SharpenProcess(ZT_ISP_IMAGE_PARAM* param);
    Status ContrastProcess(ZT_ISP_IMAGE_PARAM* param);
    Status LUTApplyProcess(ZT_ISP_IMAGE_PARAM* param);
    Status LUTGenProcess(ZT_ISP_LUT_GEN_PARAM* param);

    // Sharpening and contrast differ only in their process type and their words.
    Status ProcessRegion(uint32_t type, const RegionStageWording& wording,
                         ZT_ISP_IMAGE_PARAM* param);

    Status LoadLUTParam(KRAISP_SIZE image, KRAISP_ROI_RECT& region);

    static const Route kRoutes[];
    static const ModuleClass kClass;

    LoadedFile lut_;
};

}  // namespace pixtune
