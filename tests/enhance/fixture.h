// An instance of the enhancement library, as its tests drive it.
#pragma once

#include <optional>

#include "kraisp_enhance.h"
#include "support/image.h"
#include "support/library.h"

namespace pixtune::enhance {

using test::Image;

class Enhancer : public test::Library<KRAISP_ENHANCE_CREATE_PARAM, EnhanceContext,
                                      KRAISP_ENHANCE_GetMemSize, KRAISP_ENHANCE_Create,
                                      KRAISP_ENHANCE_SetConfig, KRAISP_ENHANCE_Process> {
public:
    Enhancer(KRAISP_SIZE size, int32_t enable)
        : Library({.nWidth = size.nWidth,
                   .nHeight = size.nHeight,
                   .nModuEnable = enable,
                   .nThreadNum = 1}) {}

    // Sharpening or contrast, of the whole image unless a region is given.
    template <class T, int Channels>
    Image<T, Channels> Apply(uint32_t process, const Image<T, Channels>& src, KRAISP_DATA_TYPE type,
                             std::optional<KRAISP_ROI_RECT> region = {}) {
        Image<T, Channels> dst(src.Width(), src.Height());
        const KRAISP_ENHANCE_IMAGE_IN in{src.Describe(type), region.value_or(Whole(src.Size()))};
        EXPECT_EQ(Process(process, in, KRAISP_ENHANCE_IMAGE_OUT{dst.Describe(type)}), kOk);
        return dst;
    }

    static KRAISP_ROI_RECT Whole(KRAISP_SIZE size) { return {0, 0, size.nWidth, size.nHeight}; }
};

}  // namespace pixtune::enhance
