// The handlers that work on a stored profile alone.
#include "handlers.h"
#include "profile/checks.h"
#include "profile/curve_read.h"
#include "profile/gains.h"
#include "profile/view.h"

namespace pixtune::denoise {

Status DENOISE_ProcProfileStoreParams(DenoiseContext& context,
                                      const KRAISP_DENOISE_PROFILE_PARAM_IN& in,
                                      KRAISP_DENOISE_PROFILE_PARAM_OUT& out) {
    std::optional<ProfileView> profile;
    PIXTUNE_TRY(OpenProfile(in.pNoiseProfile, in.nProfileLen, profile));
    // The gain is checked against the profile before the selection may work on its entries.
    PIXTUNE_TRY(profile->Check(in.fGain));
    // Binds to the ParamSet part of the context, without a copy. All its keys are passed on,
    // whereas a denoise run passes only those its method picks.
    const ParamSet& params = context;
    PIXTUNE_TRY(DENOISE_ProfileSelectGain(*profile, in.fGain, params, out.nIndex));
    profile->StoreHeader();
    // The caller gets its own buffer back, changed in place.
    out.pNoiseProfile = in.pNoiseProfile;
    out.nProfileLen = in.nProfileLen;
    return kOk;
}

// Both parsers hand the header over even when they refuse it, so that the caller can see why.
Status DENOISE_ProcProfileParse(DenoiseContext& /*context*/, const KRAISP_DENOISE_PROFILE_BUF& in,
                                KRAISP_DENOISE_PROFILE_HEADER& out) {
    std::optional<ProfileView> profile;
    PIXTUNE_TRY(OpenProfile(in.pNoiseProfile, in.nProfileLen, profile));
    // Copied before the check, whose refusal would otherwise leave the caller without it. A buffer
    // that cannot be opened yields no header.
    out.stHeader = profile->Header();
    return profile->Check(std::nullopt);
}

Status DENOISE_ProcUSBProfileParse(DenoiseContext& /*context*/,
                                   const KRAISP_DENOISE_PROFILE_BUF& in,
                                   KRAISP_DENOISE_USB_PROFILE_HEADER& out) {
    // The USB view is built from a pointer alone and learns no length, so both tests must come
    // first.
    if (in.pNoiseProfile == nullptr) return kErrNullPointer;
    if (in.nProfileLen < kUsbLayout.Bytes()) return kErrProfileTooShort;
    UsbProfileView profile(in.pNoiseProfile);
    out.stHeader = profile.Header();
    return profile.Check();
}

Status DENOISE_ProcProfileCurveForGain(DenoiseContext& context,
                                       const KRAISP_DENOISE_CURVE_READ_IN& in,
                                       KRAISP_DENOISE_CURVE_READ_OUT& out) {
    // This handler gets its profile through a read function instead of a buffer, so there is no
    // view to open or check here.
    if (in.pfnRead == nullptr || out.pCurve == nullptr) return kErrNullPointer;
    PIXTUNE_TRY(CheckGain(in.fGain));
    return DENOISE_ProfileCurveForGain(in, out, ScratchOf(context));
}

}  // namespace pixtune::denoise
