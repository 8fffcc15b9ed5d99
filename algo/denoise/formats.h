// The image formats that the library takes, and the checks on an image's descriptor.
#pragma once

#include <optional>

#include "runtime/image.h"

namespace pixtune::denoise {

// Each family has an estimator and process types of its own.
enum class Family { kBayer, kMonoRgb };

std::optional<Family> FamilyOf(KRAISP_DATA_TYPE type);

// Whether `image` has the planes that an image of `type` uses.
bool HasPlanes(const KRAISP_IMAGE& image, KRAISP_DATA_TYPE type);

// Checks the data type, then the size, then the first stride, which serves every plane.
Status CheckFormat(const KRAISP_IMAGE& image, Family family, KRAISP_SIZE maxSize);

}  // namespace pixtune::denoise
