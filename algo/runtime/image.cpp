/*
 * Checks image descriptors and bare planes, and builds descriptors for dense images. A
 * descriptor's type code selects a rule, and the size, strides and pointers are then tested
 * against it in that order. The first failed test decides the status, so the order is part of what
 * callers see.
 */
#include "runtime/image.h"

#include <algorithm>
#include <optional>

namespace pixtune {
namespace {

// What a descriptor of some data type must provide.
struct PlaneRule {
    int planes = 1;
    int samplesPerPixel = 1;  // in plane 0
    int widthStep = 1;        // the width is a multiple of this
    int heightStep = 1;
    int laterPlaneDivisor = 1;  // the planes after the first are this much narrower
};

// Descriptors may also carry formats that no library processes, which have only a number.
std::optional<PlaneRule> FindPlaneRule(int32_t type) {
    switch (type) {
        case 4:
        case 5:
        case 6: return PlaneRule{};
        case 100:
        case 101:
            // At 640x480 the strides must be at least 640, 320 and 320.
            return PlaneRule{.planes = 3, .widthStep = 2, .heightStep = 2, .laterPlaneDivisor = 2};
        // The divisor stays 1, so the second plane needs a stride of the full width.
        case 102: return PlaneRule{.planes = 2, .widthStep = 2, .heightStep = 2};
        case 103: return PlaneRule{.planes = 3, .widthStep = 2, .laterPlaneDivisor = 2};
        case 104:
        case 106:
        case 107: return PlaneRule{.samplesPerPixel = 2};
        case 105:
        case 206:
        case 216: return PlaneRule{.planes = 3};
        case 202:
        case 204:
        case 208:
        case 212:
        case 218: return PlaneRule{.planes = 4};
        case 205: return PlaneRule{.samplesPerPixel = 4};
        default: break;
    }
    const DataTypeInfo info = DescribeDataType(KRAISP_DATA_TYPE{type});
    // The code is in neither the switch nor the data type table; ALG_CheckImage turns this into
    // kErrDataType.
    if (info.layout == SampleLayout::kOther) return std::nullopt;
    return PlaneRule{.planes = info.Planes(), .samplesPerPixel = info.SamplesPerPixel()};
}

Status CheckPlaneOf(int samplesPerPixel, const void* plane, int32_t stride, KRAISP_SIZE size) {
    if (plane == nullptr) return kErrNullPointer;
    if (size.nWidth <= 0 || size.nHeight <= 0) return kErrPlaneSize;
    // The product is taken in 64 bits, since three samples for each of 1,000,000,000 pixels would
    // overflow an int32_t.
    return stride < int64_t{size.nWidth} * samplesPerPixel ? kErrPlaneStride : kOk;
}

}  // namespace

KRAISP_IMAGE DenseImage(KRAISP_DATA_TYPE type, KRAISP_SIZE size, const void* pixels) {
    // A row too long for the field gets a stride that no check accepts.
    const int64_t stride = int64_t{size.nWidth} * DescribeDataType(type).SamplesPerPixel();
    void* const plane = const_cast<void*>(pixels);
    // With kRgba8 and a width of 2^30 the stride is cut from 2^32 to INT32_MAX, which
    // ALG_CheckImage finds too short. A negative width gives stride 0 and fails the size check.
    // Both plane arrays get the pointer because the check wants neither null.
    return {.enDataType = type,
            .nWidth = size.nWidth,
            .nHeight = size.nHeight,
            .nStride = {static_cast<int32_t>(std::clamp<int64_t>(stride, 0, INT32_MAX))},
            .pPlane = {plane},
            .pPlane2 = {plane}};
}

Status ALG_CheckImage(const KRAISP_IMAGE* image) {
    if (image == nullptr) return kErrNullPointer;
    const std::optional<PlaneRule> rule = FindPlaneRule(image->enDataType);
    if (!rule) return kErrDataType;

    // Widened so that the row length computed below cannot overflow.
    const int64_t width = image->nWidth;
    if (width <= 0 || image->nHeight <= 0 || width % rule->widthStep != 0 ||
        image->nHeight % rule->heightStep != 0) {
        return kErrImageSize;
    }
    for (int i = 0; i < rule->planes; ++i) {
        const int64_t row =
            i == 0 ? width * rule->samplesPerPixel : width / rule->laterPlaneDivisor;
        if (image->nStride[i] < row) return kErrImageStride;
    }
    // Runs after all strides have passed, so an image with a short stride and a null plane reports
    // kErrImageStride.
    for (int i = 0; i < rule->planes; ++i) {
        if (image->pPlane[i] == nullptr || image->pPlane2[i] == nullptr) return kErrImageNull;
    }
    return kOk;
}

Status ALG_CheckPlane(const void* plane, int32_t stride, KRAISP_SIZE size) {
    return CheckPlaneOf(1, plane, stride, size);
}

Status ALG_CheckPackedRGBPlane(const void* plane, int32_t stride, KRAISP_SIZE size) {
    return CheckPlaneOf(3, plane, stride, size);
}

Status ALG_CheckPlanes3(const void* const* planes, int32_t stride, KRAISP_SIZE size) {
    // Planes 1 and 2 are tested here and plane 0 in the call below, before the size, so a null
    // plane is reported ahead of a bad size or stride. One stride and size serve all three.
    if (planes == nullptr || planes[1] == nullptr || planes[2] == nullptr) return kErrNullPointer;
    return ALG_CheckPlane(planes[0], stride, size);
}

}  // namespace pixtune
