// Camera pixel types: their size, and what the algorithm libraries call them.
#pragma once

#include <cstdint>

#include "Tools/ApiStatus.h"
#include "runtime/data_type.h"

namespace pixtune {

// The bytes of an image whose pixels take the bits that their code states, at most UINT64_MAX.
uint64_t GetNominalSize(uint32_t pixelType, uint32_t width, uint32_t height);

// The same for the pixel types that we know, and 0 for any other.
uint64_t GetPixelSize(uint32_t pixelType, uint32_t width, uint32_t height);

// Fits a byte count into the 32 bits of a record's field; kApiErrArgument when it does not fit.
Status NarrowSize(uint64_t bytes, uint32_t* size);

// kApiErrUnsupported for a pixel type that no library reads.
Status GetPixelType(uint32_t pixelType, KRAISP_DATA_TYPE* dataType, bool* isBayer = nullptr,
                    int32_t* samplesPerPixel = nullptr);

// The reverse, for the formats that a noise profile can be made for: Mono, Bayer and RGB8.
Status GetPixelTypeByDataType(int32_t dataType, uint32_t* pixelType);

}  // namespace pixtune
