// An instance of the denoise library for tests.
#pragma once

#include <cmath>

#include "denoise/profile_file.h"
#include "kraisp_denoise.h"
#include "support/image.h"
#include "support/library.h"

namespace pixtune::test {

class Denoiser
    : public Library<KRAISP_DENOISE_CREATE_PARAM, DenoiseContext, KRAISP_DENOISE_GetMemSize,
                     KRAISP_DENOISE_Create, KRAISP_DENOISE_SetConfig, KRAISP_DENOISE_Process> {
public:
    // With only the parts that a test uses, the scratch ends where their need does.
    explicit Denoiser(KRAISP_SIZE maxSize, int32_t enable = denoise::kEnableAll, int threads = 1)
        : Library({maxSize.nWidth, maxSize.nHeight, enable, threads}) {}

    // Spatial denoising, by the process type that suits the source.
    Status TryDenoise(const KRAISP_IMAGE& source, KRAISP_IMAGE destination, ProfileFile& profile,
                      float gain = 0) {
        const bool bayer = DescribeDataType(source.enDataType).layout == SampleLayout::kBayer;
        return Process(bayer ? denoise::kProcessBayerDenoise : denoise::kProcessMonoRgbDenoise,
                       KRAISP_DENOISE_SPATIAL_IN{&source, profile.Data(), profile.Size(), gain},
                       KRAISP_DENOISE_SPATIAL_OUT{&destination});
    }

    // The image is taken to be of the profile's data type.
    template <class T, int Channels>
    Image<T, Channels> Denoise(const Image<T, Channels>& image, ProfileFile profile,
                               float gain = 0) {
        const KRAISP_DATA_TYPE type{profile.DataType()};
        Image<T, Channels> result(image.Width(), image.Height());
        EXPECT_EQ(TryDenoise(image.Describe(type), result.Describe(type), profile, gain), kOk);
        return result;
    }
};

// An RGB image whose three planes lie one below the other in `planes`.
inline KRAISP_IMAGE DescribePlanar(const Image<uint8_t>& planes) {
    KRAISP_IMAGE image{kRgb8Planar, planes.Width(), planes.Height() / 3};
    for (int c = 0; c < 3; ++c) {
        image.nStride[c] = image.nWidth;
        image.pPlane[c] = image.pPlane2[c] = &planes.At(0, c * image.nHeight);
    }
    return image;
}

inline Image<uint8_t> StackPlanes(const Image<uint8_t, 3>& packed) {
    const int height = packed.Height();
    return Image<uint8_t>::Generate(packed.Width(), 3 * height, [&](int x, int y) {
        return packed.At(x, y % height, y / height);
    });
}

// The standard deviation of the samples, away from the borders.
template <class T>
double InnerDeviation(const Image<T>& image) {
    const Plane<T> inner = image.View().Inset(8);
    double sum = 0;
    double squares = 0;
    for (int y = 0; y < inner.height; ++y) {
        for (const double sample : std::span(inner.Row(y), inner.width)) {
            sum += sample;
            squares += sample * sample;
        }
    }
    const double count = inner.width * inner.height;
    return std::sqrt(squares / count - sum * sum / (count * count));
}

}  // namespace pixtune::test
