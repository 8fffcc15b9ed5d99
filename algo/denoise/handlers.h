// The handlers of the ten process types. Each checks all that its kernels rely on.
#pragma once

#include "context.h"
#include "runtime/process.h"

namespace pixtune::denoise {

// The steps take their records untyped, since they look at the estimator before the records.
Status DENOISE_ProcNoiseEstInitBayer(DenoiseContext& context,
                                     const KRAISP_DENOISE_EST_INIT_PARAM& in);
Status DENOISE_ProcNoiseEstInitMonoRgb(DenoiseContext& context,
                                       const KRAISP_DENOISE_EST_INIT_PARAM& in);
// Needs the init step first, or there is no estimation to continue (kErrEstimationNotStarted). The
// context keeps just the counts of entries, while the curves gather in the caller's buffer.
Status DENOISE_ProcNoiseEstBayer(DenoiseContext& context, const ProcessRecords& records);
Status DENOISE_ProcNoiseEstMonoRgb(DenoiseContext& context, const ProcessRecords& records);

// DenoiseMethod must suit the format: SWWALSH or BF here, SWDCT or BF for Mono and RGB. Otherwise
// the result is kErrMethod.
Status DenoiseBayer(DenoiseContext& context, const KRAISP_DENOISE_SPATIAL_IN& in,
                    KRAISP_DENOISE_SPATIAL_OUT& out);
Status DenoiseMonoRgb(DenoiseContext& context, const KRAISP_DENOISE_SPATIAL_IN& in,
                      KRAISP_DENOISE_SPATIAL_OUT& out);

// A profile entry has room for the eight keys 0x03020101 to 0x03020205. The BF keys,
// RGBTwoStageSD, the colour space and the method are not among them, and stay with the instance.
Status DENOISE_ProcProfileStoreParams(DenoiseContext& context,
                                      const KRAISP_DENOISE_PROFILE_PARAM_IN& in,
                                      KRAISP_DENOISE_PROFILE_PARAM_OUT& out);
Status DENOISE_ProcProfileParse(DenoiseContext& context, const KRAISP_DENOISE_PROFILE_BUF& in,
                                KRAISP_DENOISE_PROFILE_HEADER& out);
// Works through the caller's read callback in place of a profile in memory, with scratch that
// kEnableCurveRead reserves.
Status DENOISE_ProcProfileCurveForGain(DenoiseContext& context,
                                       const KRAISP_DENOISE_CURVE_READ_IN& in,
                                       KRAISP_DENOISE_CURVE_READ_OUT& out);
Status DENOISE_ProcUSBProfileParse(DenoiseContext& context, const KRAISP_DENOISE_PROFILE_BUF& in,
                                   KRAISP_DENOISE_USB_PROFILE_HEADER& out);

}  // namespace pixtune::denoise
