/*
 * Sorts data types into the Bayer and the Mono/RGB family, and tests an image's descriptor against
 * the family and largest size that a caller expects; plane pointers are a separate test, which
 * CheckFormat does not make.
 */
#include "formats.h"

#include "kraisp_denoise.h"

namespace pixtune::denoise {

std::optional<Family> FamilyOf(KRAISP_DATA_TYPE type) {
    if (InRange(type, kBayerGr10, kBayerGb16)) return Family::kBayer;
    switch (type) {
        case kMono8:
        case kMono10:
        case kMono12:
        case kMono16:
        case kRgb8Planar:
        case kRgb8: return Family::kMonoRgb;
        default: return std::nullopt;
    }
}

bool HasPlanes(const KRAISP_IMAGE& image, KRAISP_DATA_TYPE type) {
    if (image.pPlane[0] == nullptr) return false;
    return type != kRgb8Planar || (image.pPlane[1] != nullptr && image.pPlane[2] != nullptr);
}

Status CheckFormat(const KRAISP_IMAGE& image, Family family, KRAISP_SIZE maxSize) {
    // An unsupported type has no family, and an empty optional equals none, so it fails here too.
    if (FamilyOf(image.enDataType) != family) return kErrDataType;
    if (!SizeFits(image.Size(), kMinSide, maxSize)) return kErrImageSize;
    const int samplesPerPixel = DescribeDataType(image.enDataType).SamplesPerPixel();
    // Widened before multiplying, so a large width cannot overflow. At 640 pixels of 3 samples, a
    // stride of 1919 fails and 1920 passes.
    return image.nStride[0] < int64_t{image.nWidth} * samplesPerPixel ? kErrImageStride : kOk;
}

}  // namespace pixtune::denoise
