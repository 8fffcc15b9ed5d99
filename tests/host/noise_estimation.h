// A noise estimation through the exports, with the buffers that it fills.
#pragma once

#include <cstdint>
#include <vector>

#include "host/handle.h"

namespace pixtune::host {

struct NoiseEstimation {
    // Started for images like `sample`, at `gainCount` gains.
    explicit NoiseEstimation(const Frame& sample, int gainCount = 1)
        : handle(ZT_ISP_TYPE_NOISE_ESTIMATE, sample.width, sample.height) {
        handle.Process(
            ZT_ISP_PRC_NOISE_EST_INIT,
            ZT_ISP_NOISE_EST_INIT_PARAM{sample.pixelType, 1, static_cast<float>(gainCount), 1});
    }

    ZT_ISP_NOISE_EST_PARAM Record(const Frame& frame, float gain) {
        return {.nWidth = frame.width,
                .nHeight = frame.height,
                .enPixelType = frame.pixelType,
                .pSrcBuf = frame.bytes.data(),
                .nSrcBufLen = static_cast<uint32_t>(frame.bytes.size()),
                .fGain = gain,
                .pNoiseProfile = profile.data(),
                .nNoiseProfileSize = static_cast<uint32_t>(profile.size()),
                .pUSBNoiseProfile = usbProfile.data(),
                .nUSBNoiseProfileSize = static_cast<uint32_t>(usbProfile.size())};
    }

    // Returns the record as the call left it.
    ZT_ISP_NOISE_EST_PARAM Add(const Frame& frame, float gain = 0) {
        ZT_ISP_NOISE_EST_PARAM record = Record(frame, gain);
        handle.Process(ZT_ISP_PRC_NOISE_EST, record);
        return record;
    }

    Handle handle;
    std::vector<uint8_t> profile = std::vector<uint8_t>(165632);  // enough for any pixel type
    std::vector<uint8_t> usbProfile = std::vector<uint8_t>(2304);
};

// The contents of a profile file with the one gain 0, which is the default "Gain".
inline std::vector<uint8_t> EstimateProfile(const Frame& frame) {
    NoiseEstimation estimation(frame);
    estimation.profile.resize(estimation.Add(frame).nNoiseProfileLen);
    return estimation.profile;
}

}  // namespace pixtune::host
