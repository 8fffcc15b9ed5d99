// The image formats of the algorithm libraries.
#pragma once

#include <cstdint>

namespace pixtune {

enum KRAISP_DATA_TYPE : int32_t {
    kMono8 = 1,
    kMono12 = 2,
    kMono16 = 3,
    kMono10 = 9,
    kMono14 = 10,

    kRgb8Planar = 200,
    kRgb8 = 201,
    kRgba8 = 203,
    kRgb16 = 207,
    kRgba16 = 209,
    kBgr8Planar = 210,
    kBgr8 = 211,
    kBgra8 = 213,
    kBgr16 = 217,
    kBgra16 = 219,

    // Named for the first two samples of the first row.
    // clang-format off
    kBayerGr10 = 300, kBayerRg10, kBayerBg10, kBayerGb10,
    kBayerGr12 = 304, kBayerRg12, kBayerBg12, kBayerGb12,
    kBayerGr8  = 308, kBayerRg8,  kBayerBg8,  kBayerGb8,
    kBayerGr16 = 312, kBayerRg16, kBayerBg16, kBayerGb16,
    kBayerGr14 = 316, kBayerRg14, kBayerBg14, kBayerGb14,
    // clang-format on
};

enum class SampleLayout {
    kOther,  // a code that no library processes
    kMono,
    kBayer,
    kPlanar,  // one plane for each channel
    kPacked,  // the channels of a pixel side by side
};

struct DataTypeInfo {
    SampleLayout layout = SampleLayout::kOther;
    int depth = 0;     // significant bits; above 8, a sample takes the low bits of a 16-bit word
    int channels = 0;  // 1, 3 or 4
    bool blueFirst = false;

    [[nodiscard]] constexpr int Planes() const {
        return layout == SampleLayout::kPlanar ? channels : 1;
    }

    // Samples that one pixel takes in each of its planes.
    [[nodiscard]] constexpr int SamplesPerPixel() const {
        return layout == SampleLayout::kPacked ? channels : 1;
    }
};

DataTypeInfo DescribeDataType(KRAISP_DATA_TYPE type);

// The column, 0 or 1, of the first green sample in row `y` of a mosaic.
constexpr int FirstGreenColumn(KRAISP_DATA_TYPE bayerType, int y) {
    constexpr int kTypesOfADepth = 4;
    const int order = kBayerGr10 + (bayerType - kBayerGr10) % kTypesOfADepth;
    const bool startsGreen = order == kBayerGr10 || order == kBayerGb10;
    return (startsGreen ? y : y + 1) % 2;
}

}  // namespace pixtune
