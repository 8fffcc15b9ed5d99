// Measuring the noise of one image against its intensity.
//
// Both estimators use Immerkaer's operator, (1, -2, 1) along rows and then along columns. It
// cancels smooth content, and on Gaussian noise its mean magnitude times sqrt(pi / 2) / 6 is the
// standard deviation.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "color_space.h"
#include "profile/view.h"

namespace pixtune::denoise {

// What an instance sets aside for each estimator's state.
inline constexpr int kBayerEstimatorBytes = 128;
inline constexpr int kMonoRgbEstimatorBytes = 256;

struct EstimationJob {
    KRAISP_IMAGE image;
    int depth;
    std::span<const KRAISP_ROI_RECT> regions;  // at least one, and all inside the image
    int32_t bayerThreshold;
    ColorSpace colorSpace;
    KRAISP_SIZE maxSize;  // what the scratch was sized for
    MemoryBlock scratch;
};

uint64_t DENOISE_NoiseEstBayerMemSize();

ChannelNoise DENOISE_NoiseEstBayer8(const EstimationJob& job);
ChannelNoise DENOISE_NoiseEstBayerHiBit(const EstimationJob& job);

using ImageNoise = std::array<ChannelNoise, kColorChannels>;  // Mono and Bayer use the first

uint64_t DENOISE_NoiseEstMonoRgbMemSize(KRAISP_SIZE maxSize);

// A pixel counts once for each region that it lies in. The scratch has room for about one
// sample to each pixel of the largest image: regions that overlap beyond that give kErrRoiSize.
Status DENOISE_NoiseEstMono8(const EstimationJob& job, ImageNoise& noise);
Status DENOISE_NoiseEstMonoHiBit(const EstimationJob& job, ImageNoise& noise);
Status DENOISE_NoiseEstRgbPlanar(const EstimationJob& job, ImageNoise& noise);
Status DENOISE_NoiseEstRgbPacked(const EstimationJob& job, ImageNoise& noise);

}  // namespace pixtune::denoise
