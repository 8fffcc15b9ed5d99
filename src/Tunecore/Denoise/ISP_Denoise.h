// The denoise module: it estimates a noise profile, parses a stored one, and denoises with one.
#pragma once

#include "Tunecore/Denoise/WorkingProfile.h"
#include "Tunecore/LibraryModule.h"
#include "kraisp_denoise.h"

namespace pixtune {

class CISP_Denoise final : public LibraryModule<KRAISP_DENOISE_CREATE_PARAM, DenoiseContext> {
public:
    explicit CISP_Denoise(const Operation& operation);

private:
    static const ModuleClass& Class();

    std::optional<Status> LoadOnSet(std::string_view key, const char* path) override;
    Status LoadNoiseProfile(float gain);

    // Returns `status`, and logs it when there was no memory for the profile.
    Status CheckMemory(Status status) const;

    Status SpatialDenoiseProcess(ZT_ISP_IMAGE_PARAM* param);

    // In NoiseEstimation.cpp.
    Status NoiseEstInitProcess(ZT_ISP_NOISE_EST_INIT_PARAM* param);
    Status NoiseEstProcess(ZT_ISP_NOISE_EST_PARAM* param);
    Status NoiseProfileParseProcess(ZT_ISP_NOISE_PROFILE_PARSE_PARAM* param);
    Status CheckEstimationImage(const ZT_ISP_NOISE_EST_PARAM* param) const;
    Status CheckProfileBuffers(ZT_ISP_NOISE_EST_PARAM& param, KRAISP_DATA_TYPE dataType) const;

    WorkingProfile profile_;
};

}  // namespace pixtune
