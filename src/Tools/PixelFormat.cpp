/*
 * Maps camera pixel types to the libraries' data types and back through kFormats, and works out
 * image sizes. The size comes from the bits that a pixel type's code carries, so the tables decide
 * just whether a type is known. Formats in kSizedOnly have a size but no data type, so
 * GetPixelSize accepts them while GetPixelType refuses them.
 */
#include "Tools/PixelFormat.h"

#include <algorithm>
#include <iterator>

#include "runtime/arithmetic.h"

namespace pixtune {
namespace {

struct PixelFormat {
    uint32_t pixelType;
    KRAISP_DATA_TYPE dataType;
};

// A row added here makes its pixel type known to the lookup by pixel type and to GetPixelSize. The
// reverse lookup stops at the first match, so a data type should stand in one row.
constexpr PixelFormat kFormats[] = {
    {ZT_ISP_PIXEL_MONO8, kMono8},
    {ZT_ISP_PIXEL_MONO10, kMono10},
    {ZT_ISP_PIXEL_MONO12, kMono12},
    {ZT_ISP_PIXEL_MONO16, kMono16},
    {ZT_ISP_PIXEL_BAYER_GR8, kBayerGr8},
    {ZT_ISP_PIXEL_BAYER_RG8, kBayerRg8},
    {ZT_ISP_PIXEL_BAYER_GB8, kBayerGb8},
    {ZT_ISP_PIXEL_BAYER_BG8, kBayerBg8},
    {ZT_ISP_PIXEL_BAYER_GR10, kBayerGr10},
    {ZT_ISP_PIXEL_BAYER_RG10, kBayerRg10},
    {ZT_ISP_PIXEL_BAYER_GB10, kBayerGb10},
    {ZT_ISP_PIXEL_BAYER_BG10, kBayerBg10},
    {ZT_ISP_PIXEL_BAYER_GR12, kBayerGr12},
    {ZT_ISP_PIXEL_BAYER_RG12, kBayerRg12},
    {ZT_ISP_PIXEL_BAYER_GB12, kBayerGb12},
    {ZT_ISP_PIXEL_BAYER_BG12, kBayerBg12},
    {ZT_ISP_PIXEL_BAYER_GR16, kBayerGr16},
    {ZT_ISP_PIXEL_BAYER_RG16, kBayerRg16},
    {ZT_ISP_PIXEL_BAYER_GB16, kBayerGb16},
    {ZT_ISP_PIXEL_BAYER_BG16, kBayerBg16},
    {ZT_ISP_PIXEL_RGB8, kRgb8},
    {ZT_ISP_PIXEL_BGR8, kBgr8},
    {ZT_ISP_PIXEL_RGBA8, kRgba8},
    {ZT_ISP_PIXEL_BGRA8, kBgra8},
    {ZT_ISP_PIXEL_RGB16, kRgb16},
    {ZT_ISP_PIXEL_BGR16, kBgr16},
    {ZT_ISP_PIXEL_RGBA16, kRgba16},
    {ZT_ISP_PIXEL_BGRA16, kBgra16},
};

// Both ends belong to the range: 0x010C0026 to 0x010C002D covers eight codes.
struct CodeRange {
    uint32_t first;
    uint32_t last;
};

// Formats that have a size but that no library reads.
constexpr CodeRange kSizedOnly[] = {
    {0x010C0004, 0x010C0004},  // Mono10Packed
    {0x010C0006, 0x010C0006},  // Mono12Packed
    {0x010C0026, 0x010C002D},  // BayerGR10Packed to BayerBG12Packed
    {0x0210001F, 0x0210001F},  // YUV422_8_UYVY
    {0x02100032, 0x02100032},  // YUV422_8
    {0x02300018, 0x0230001B},  // RGB10, BGR10, RGB12, BGR12
};

const PixelFormat* FindFormat(uint32_t pixelType) {
    for (const PixelFormat& format : kFormats) {
        if (format.pixelType == pixelType) return &format;
    }
    return nullptr;
}

bool HasSize(uint32_t pixelType) {
    const auto holds = [&](CodeRange range) { return InRange(pixelType, range.first, range.last); };
    return FindFormat(pixelType) != nullptr ||
           std::any_of(std::begin(kSizedOnly), std::end(kSizedOnly), holds);
}

}  // namespace

uint64_t GetNominalSize(uint32_t pixelType, uint32_t width, uint32_t height) {
    // Bits 16 to 23 hold the bits per pixel: 0x010C0004 gives 0x0C, or 12. At 640 x 480 that makes
    // 3,686,400 bits, or 460,800 bytes.
    const uint64_t bitsPerPixel = pixelType >> 16 & 0xFF;
    uint64_t bits = 0;
    // The area of two 32-bit sides fits into 64 bits, but its product with the bits may not.
    // UINT64_MAX then stands for a size that NarrowSize refuses.
    return __builtin_mul_overflow(uint64_t{width} * height, bitsPerPixel, &bits) ? UINT64_MAX
                                                                                 : bits / 8;
}

uint64_t GetPixelSize(uint32_t pixelType, uint32_t width, uint32_t height) {
    return HasSize(pixelType) ? GetNominalSize(pixelType, width, height) : 0;
}

Status NarrowSize(uint64_t bytes, uint32_t* size) {
    if (bytes > UINT32_MAX) return kApiErrArgument;
    *size = static_cast<uint32_t>(bytes);
    return kOk;
}

Status GetPixelType(uint32_t pixelType, KRAISP_DATA_TYPE* dataType, bool* isBayer,
                    int32_t* samplesPerPixel) {
    const PixelFormat* const format = FindFormat(pixelType);
    const DataTypeInfo info =
        format == nullptr ? DataTypeInfo{} : DescribeDataType(format->dataType);
    // The optional outputs are written even for an unknown type, from a default DataTypeInfo;
    // dataType is written on success alone and must not be null then.
    if (isBayer != nullptr) *isBayer = info.layout == SampleLayout::kBayer;
    if (samplesPerPixel != nullptr) *samplesPerPixel = info.SamplesPerPixel();
    if (format == nullptr) return kApiErrUnsupported;
    *dataType = format->dataType;
    return kOk;
}

Status GetPixelTypeByDataType(int32_t dataType, uint32_t* pixelType) {
    if (pixelType == nullptr) return kApiErrArgument;
    for (const PixelFormat& format : kFormats) {
        if (format.dataType != dataType) continue;
        // RGB8 is the one format with several channels that passes; BGR8 is found in the table but
        // ends in kApiErrUnsupported.
        if (dataType != kRgb8 && DescribeDataType(format.dataType).channels != 1) break;
        *pixelType = format.pixelType;
        return kOk;
    }
    return kApiErrUnsupported;
}

}  // namespace pixtune
