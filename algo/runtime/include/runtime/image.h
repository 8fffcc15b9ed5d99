// The image descriptor of the libraries' process records, and the checks made on it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/data_type.h"
#include "runtime/geometry.h"
#include "runtime/plane.h"
#include "runtime/status.h"

namespace pixtune {

struct KRAISP_IMAGE {
    KRAISP_DATA_TYPE enDataType;
    int32_t nWidth;
    int32_t nHeight;
    int32_t nStride[4];  // in samples, not bytes
    void* pPlane[4];
    void* pPlane2[4];  // a second address of each plane; checked, never read through

    [[nodiscard]] constexpr KRAISP_SIZE Size() const { return {nWidth, nHeight}; }
};
static_assert(sizeof(KRAISP_IMAGE) == 96 && offsetof(KRAISP_IMAGE, pPlane) == 32);

// Plane `index` of an image that has passed its checks.
template <class T, int Channels = 1>
Plane<T, Channels> PlaneOf(const KRAISP_IMAGE& image, int index = 0) {
    return {static_cast<T*>(image.pPlane[index]), image.nStride[index], image.nWidth,
            image.nHeight};
}

// Describes a one-plane image whose rows follow each other without a gap. The descriptor serves
// sources and destinations alike, so it drops the const of `pixels`.
KRAISP_IMAGE DenseImage(KRAISP_DATA_TYPE type, KRAISP_SIZE size, const void* pixels);

// Checks the data type, then the size, the strides and the plane pointers.
Status ALG_CheckImage(const KRAISP_IMAGE* image);

// Each checks the pointers, then the size and the stride (in samples).
Status ALG_CheckPlane(const void* plane, int32_t stride, KRAISP_SIZE size);
Status ALG_CheckPackedRGBPlane(const void* plane, int32_t stride, KRAISP_SIZE size);
Status ALG_CheckPlanes3(const void* const* planes, int32_t stride, KRAISP_SIZE size);

}  // namespace pixtune
