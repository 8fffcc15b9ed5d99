// The denoise module: the stage "SpatialDenoise", and the estimation and parsing of noise profiles.
#pragma once

#include "Tunecore/Denoise/WorkingProfile.h"
#include "Tunecore/LibraryModule.h"
#include "kraisp_denoise.h"

namespace pixtune {

// What the estimation and the parsing of profiles say, with the arguments each is offered. The
// texts stand in ISP_Denoise.cpp, the file that the log names for them.
struct EstimationWording {
    Message initNull;         // none
    Message initPixelType;    // pixel type, status
    Message initFailed;       // "", pixel type, least, greatest and step of the gains, status
    Message initDone;         // "", pixel type, least, greatest and step of the gains, cost
    Message estimateNull;     // none
    Message shortImage;       // nSrcBufLen, need
    Message pixelType;        // pixel type, status
    Message profileSize;      // status
    Message shortProfile;     // nNoiseProfileSize, need, pNoiseProfile
    Message usbProfileSize;   // status
    Message shortUsbProfile;  // nUSBNoiseProfileSize, need, pUSBNoiseProfile
    Message estimateFailed;   // library's process type, status
    Message incomplete;       // none
    Message estimated;        // pixel type, out_flag, status, cost
    Message parseNull;        // none
    Message parseFailed;      // pNoiseProfile, nNoiseProfileLen, status
    Message parsed;           // cost
};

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
    static const EstimationWording kEstimation;

    WorkingProfile profile_;
};

}  // namespace pixtune
