// The handlers of spatial denoising: from checked records to a job, and on to a method.
#include <algorithm>

#include "formats.h"
#include "handlers.h"
#include "job.h"
#include "methods.h"
#include "profile/gains.h"
#include "profile/view.h"

namespace pixtune::denoise {
namespace {

Status CheckImages(const DenoiseContext& context, Family family, const KRAISP_IMAGE* source,
                   const KRAISP_IMAGE* destination) {
    // The destination's planes are judged by the source's type, because its own type field is an
    // output that TakeFormat fills in later.
    if (source == nullptr || destination == nullptr || !HasPlanes(*source, source->enDataType) ||
        !HasPlanes(*destination, source->enDataType)) {
        return kErrImageNull;
    }
    PIXTUNE_TRY(CheckFormat(*source, family, context.MaxSize()));
    return destination->nStride[0] < source->nStride[0] ? kErrImageStride : kOk;
}

Status OpenProfileFor(const KRAISP_DENOISE_SPATIAL_IN& in, std::optional<ProfileView>& profile) {
    if (in.pNoiseProfile == nullptr) return kErrNullPointer;
    // StoredDataType gets only a pointer, so the length must be known to cover more than the
    // header before it reads.
    if (in.nProfileLen <= sizeof(ProfileHeader)) return kErrProfileTooShort;
    const KRAISP_DATA_TYPE type = in.pSrcImage->enDataType;
    if (StoredDataType(in.pNoiseProfile) != type) return kErrProfileDataType;
    PIXTUNE_TRY(OpenProfile(in.pNoiseProfile, in.nProfileLen, profile));
    return profile->Check(in.fGain, DescribeDataType(type).channels);
}

// Has to run before MakeJob, which copies the destination's description into the job. A
// destination with a wider first stride takes the source's, so both images share one row spacing
// in the kernels.
void TakeFormat(const KRAISP_IMAGE& source, Family family, KRAISP_IMAGE& destination) {
    destination.enDataType = source.enDataType;
    destination.nWidth = source.nWidth;
    destination.nHeight = source.nHeight;
    const int strides = family == Family::kBayer ? 1 : kColorChannels;
    for (int i = 0; i < strides; ++i) destination.nStride[i] = source.nStride[i];
}

// A short curve repeats its last point.
StoredCurve WholeCurve(const ChannelNoise& noise) {
    StoredCurve curve;
    for (int i = 0; i < kCurvePoints; ++i) {
        // Needs a length of at least 1. A curve of 3 points holding 5, -2 and 7 becomes 5, 0, 7, 7
        // and so on: the index stops at 2, and negative noise is raised to 0. Kernels can then
        // look up any point without a test.
        curve[i] = std::max(0, noise.curve[std::min(i, noise.length - 1)]);
    }
    return curve;
}

DenoiseJob MakeJob(const DenoiseContext& context, const KRAISP_IMAGE& source,
                   const KRAISP_IMAGE& destination, const ProfileView& profile, int entry) {
    const DataTypeInfo format = DescribeDataType(source.enDataType);
    DenoiseJob job{.source = source,
                   .destination = destination,
                   .depth = format.depth,
                   .workers = context.GetWorkers(),
                   .scratch = ScratchOf(context)};
    // Only the image's own channels are filled; a format with one channel gets just the first
    // curve.
    for (int c = 0; c < format.channels; ++c) job.curves[c] = WholeCurve(profile.Noise(c, entry));
    // Stays empty for a profile of curves, which is how a kernel can tell the two kinds apart. The
    // level of the first channel serves the whole image.
    if (profile.Header().nKind == kKindLevels) job.overallLevel = profile.Noise(0, entry).level;
    return job;
}

Status Denoise(DenoiseContext& context, Family family, const KRAISP_DENOISE_SPATIAL_IN& in,
               KRAISP_DENOISE_SPATIAL_OUT& out) {
    PIXTUNE_TRY(CheckImages(context, family, in.pSrcImage, out.pDstImage));
    std::optional<ProfileView> profile;
    PIXTUNE_TRY(OpenProfileFor(in, profile));
    // Looked up before the gain selection because the row supplies the keys for the entry. An
    // unknown method thus ends the call before the selection sees the profile.
    const MethodRow* method = FindMethod(family, context.DenoiseMethod);
    if (method == nullptr) return kErrMethod;

    int entry = 0;
    PIXTUNE_TRY(DENOISE_ProfileSelectGain(*profile, in.fGain, method->paramSet(context), entry));
    profile->StoreHeader();
    TakeFormat(*in.pSrcImage, family, *out.pDstImage);
    // The entry chosen by the selection decides which noise the job carries. The context goes
    // along as the settings from which the method builds its parameters.
    method->run(MakeJob(context, *in.pSrcImage, *out.pDstImage, *profile, entry), context);
    return kOk;
}

}  // namespace

Status DenoiseBayer(DenoiseContext& context, const KRAISP_DENOISE_SPATIAL_IN& in,
                    KRAISP_DENOISE_SPATIAL_OUT& out) {
    // The family comes from the process type and not from the image; CheckFormat receives it to
    // judge the source's format.
    return Denoise(context, Family::kBayer, in, out);
}

Status DenoiseMonoRgb(DenoiseContext& context, const KRAISP_DENOISE_SPATIAL_IN& in,
                      KRAISP_DENOISE_SPATIAL_OUT& out) {
    return Denoise(context, Family::kMonoRgb, in, out);
}

}  // namespace pixtune::denoise
