// The denoise module: the stage "SpatialDenoise", and the estimation and parsing of noise profiles.
#pragma once

#include "Tunecore/Denoise/WorkingProfile.h"
#include "Tunecore/LibraryModule.h"
#include "kraisp_denoise.h"

namespace pixtune {

class CISP_Denoise final : public LibraryModule<KRAISP_DENOISE_CREATE_PARAM, DenoiseContext> {
public:
    explicit CISP_Denoise(const Operation& operation);

private:
    std::optional<Status> LoadOnSet(std::string_view key, const char* path) override;

    Status SpatialDenoiseProcess(ZT_ISP_IMAGE_PARAM* param);
    Status LoadNoiseProfile(float gain);

    // Returns `status`, and logs it when there was no memory for the profile.
    Status CheckMemory(Status status) const;

    // ---- NoiseEstimation.cpp ----

    Status NoiseEstInitProcess(ZT_ISP_NOISE_EST_INIT_PARAM* param);
    Status NoiseEstProcess(ZT_ISP_NOISE_EST_PARAM* param);
    Status NoiseProfileParseProcess(ZT_ISP_NOISE_PROFILE_PARSE_PARAM* param);
    Status CheckEstimationImage(const ZT_ISP_NOISE_EST_PARAM* param) const;
    Status CheckProfileBuffers(ZT_ISP_NOISE_EST_PARAM& param, KRAISP_DATA_TYPE dataType) const;

    static const Route kRoutes[];
    static const ModuleClass kClass;

    WorkingProfile profile_;
};

}  // namespace pixtune
