// The handlers of noise estimation. An estimation is started with the number of gains, and then
// takes one image at each: every step measures its image and adds an entry to the profile.
#include <limits>
#include <span>

#include "estimate/estimators.h"
#include "formats.h"
#include "handlers.h"
#include "profile/checks.h"
#include "profile/gains.h"
#include "profile/view.h"

namespace pixtune::denoise {
namespace {

// A refused range leaves the estimator as it was.
Status StartEstimator(EstimatorState& state, const KRAISP_DENOISE_EST_INIT_PARAM& range) {
    constexpr float kLargest = std::numeric_limits<float>::max();
    // The lower limit of the maximum is the minimum, so the range cannot run backwards, and a
    // single gain with both ends equal is accepted.
    if (!InRange(range.fGainMin, 0, kLargest) ||
        !InRange(range.fGainMax, range.fGainMin, kLargest) ||
        !InRange(range.fGainStep, 0, kLargest)) {
        return kErrGainRange;
    }
    // A step close to zero means one gain and avoids a division by zero. Otherwise the quotient
    // counts the steps: gains 0 to 10 in steps of 3 give 3.33, which is cut to 3 and makes 4
    // gains: 0, 3, 6 and 9.
    const float steps =
        range.fGainStep < kGainTolerance ? 0 : (range.fGainMax - range.fGainMin) / range.fGainStep;
    // Compared as a float, before the cast, because a tiny step can give a quotient too large for
    // an int32_t. Equality is refused too, since one more gain than steps is needed.
    if (steps >= kMaxGains) return kErrGainCount;
    // Replacing the whole state also drops the progress of an estimation that was under way.
    state = {.nGainNum = static_cast<int32_t>(steps) + 1};
    return kOk;
}

constexpr auto& DENOISE_NoiseEstBayerInit = StartEstimator;
constexpr auto& DENOISE_NoiseEstMonoRgbInit = StartEstimator;

// No regions at all is valid, even with a null pointer: Measure then takes the whole image.
Status CheckRegions(const KRAISP_DENOISE_EST_IN& in) {
    if (in.nROINum < 0) return kErrRoiCount;
    if (in.nROINum > 0 && in.pROI == nullptr) return kErrNullPointer;
    const KRAISP_SIZE size = in.pImage->Size();
    for (const KRAISP_ROI_RECT& region : std::span(in.pROI, in.nROINum)) {
        // The origin must lie on a pixel, so a width of 640 allows nX from 0 to 639. Whether the
        // region's extent fits is a separate test with its own error.
        if (!InRange(region.nX, 0, size.nWidth - 1) || !InRange(region.nY, 0, size.nHeight - 1)) {
            return kErrRoiOrigin;
        }
        if (!RegionFits(region, kMinSide, size)) return kErrRoiSize;
    }
    return kOk;
}

// The order decides which error a caller sees, and also protects the later steps: the image
// pointer is tested before its use, and the format before the layout lookup, whose result is used
// without a null test.
Status CheckStep(const DenoiseContext& context, Family family, const KRAISP_DENOISE_EST_IN& in,
                 const KRAISP_DENOISE_EST_OUT& out) {
    if (in.pImage == nullptr || !HasPlanes(*in.pImage, in.pImage->enDataType)) return kErrImageNull;
    // A Bayer step reports a missing buffer before a bad format, and the other step after it.
    const bool hasBuffers = out.pNoiseProfile != nullptr && out.pUSBNoiseProfile != nullptr;
    if (family == Family::kBayer && !hasBuffers) return kErrNullPointer;
    PIXTUNE_TRY(CheckFormat(*in.pImage, family, context.MaxSize()));
    if (!hasBuffers) return kErrNullPointer;
    PIXTUNE_TRY(CheckRegions(in));
    PIXTUNE_TRY(CheckGain(in.fGain));
    // On input the two sizes are the capacities of the caller's buffers; a successful step
    // overwrites them with the sizes of the layouts.
    const bool fits = out.nNoiseProfileSize >= FindProfileLayout(in.pImage->enDataType)->Bytes() &&
                      out.nUSBNoiseProfileSize >= kUsbLayout.Bytes();
    return fits ? kOk : kErrProfileTooShort;
}

Status Measure(const DenoiseContext& context, const KRAISP_DENOISE_EST_IN& in, ImageNoise& noise) {
    const KRAISP_IMAGE& image = *in.pImage;
    // The job's span may point at this rectangle, so it has to outlive the kernel call.
    const KRAISP_ROI_RECT wholeImage{0, 0, image.nWidth, image.nHeight};
    const EstimationJob job{
        .image = image,
        .depth = DescribeDataType(image.enDataType).depth,
        .regions = in.nROINum > 0 ? std::span(in.pROI, in.nROINum) : std::span(&wholeImage, 1),
        .bayerThreshold = context.BayerNoiseThreshold,
        .colorSpace = ColorSpace{context.RGBColorSpace},
        .maxSize = context.MaxSize(),
        .scratch = ScratchOf(context)};
    switch (image.enDataType) {
        case kMono8: return DENOISE_NoiseEstMono8(job, noise);
        case kMono10:
        case kMono12:
        case kMono16: return DENOISE_NoiseEstMonoHiBit(job, noise);
        case kRgb8Planar: return DENOISE_NoiseEstRgbPlanar(job, noise);
        case kRgb8: return DENOISE_NoiseEstRgbPacked(job, noise);
        // Bayer types end up here, as CheckStep has already refused formats outside the family.
        // They have a single noise result, so only the first element is set.
        default:
            noise[0] =
                job.depth == 8 ? DENOISE_NoiseEstBayer8(job) : DENOISE_NoiseEstBayerHiBit(job);
            return kOk;
    }
}

// Works on its own copy of the second set and overwrites just the Bayer fields. A new Bayer key
// needs a line here, or a Bayer step would not store it.
ParamSet MergeKeys(const ParamSet& bayer, ParamSet monoRgb) {
    monoRgb.BayerDenoiseStrength = bayer.BayerDenoiseStrength;
    monoRgb.BayerSharpenStrength = bayer.BayerSharpenStrength;
    monoRgb.BayerNoiseCorrect = bayer.BayerNoiseCorrect;
    return monoRgb;
}

// Every entry gets the family's keys as they are now; those of the other family stay.
void StoreKeys(const ParamSet& keys, Family family, const ProfileView& profile) {
    // Runs over all kMaxGains places, not just those measured so far.
    for (int entry = 0; entry < kMaxGains; ++entry) {
        const ParamSet stored = profile.ParamSets().Get(entry);
        profile.ParamSets().Set(
            entry, family == Family::kBayer ? MergeKeys(keys, stored) : MergeKeys(stored, keys));
    }
}

// Only now does the header make the buffer a profile.
void CompleteProfile(int gainCount, int curveSets, ProfileView& profile, UsbProfileView& usb) {
    ProfileHeader& header = profile.Header();
    header.nVersion = kProfileVersion;
    header.nKind = kKindCurves;
    header.nCurveSetNum = curveSets;
    header.nGainCount = gainCount;
    // The sort receives nothing but the profile, so the header fields have to be in place before
    // it.
    DENOISE_ProfileSortByGain(profile);
    // A profile with several curve sets gets no summary in the USB buffer, only the header that
    // StoreHeader writes.
    if (curveSets == 1) usb.Summarise(profile);
}

template <class View>
void StoreHeader(View& view, const KRAISP_IMAGE& image) {
    view.Header().enDataType = image.enDataType;
    view.Header().nWidth = image.nWidth;
    view.Header().nHeight = image.nHeight;
    view.StoreHeader();
}

// Checks and measurement come before any change to the profile or the counter, so a step that
// fails there can be repeated for the same gain.
template <Family kFamily>
Status EstimationStep(DenoiseContext& context, const KRAISP_DENOISE_EST_IN& in,
                      KRAISP_DENOISE_EST_OUT& out) {
    PIXTUNE_TRY(CheckStep(context, kFamily, in, out));
    ImageNoise noise;
    PIXTUNE_TRY(Measure(context, in, noise));

    EstimatorState& state = kFamily == Family::kBayer ? *context.pBayerEst : *context.pMonoRgbEst;
    const KRAISP_IMAGE& image = *in.pImage;
    const ProfileLayout& layout = *FindProfileLayout(image.enDataType);
    const int curveSets = DescribeDataType(image.enDataType).channels;
    ProfileView profile(out.pNoiseProfile, layout);
    UsbProfileView usb(out.pUSBNoiseProfile);

    // The first Bayer step of a round clears curves that the caller's buffer may still hold; later
    // steps must keep what earlier ones added.
    if (kFamily == Family::kBayer && state.nEntryNum == 0) profile.ClearCurves();
    if (curveSets > 1) profile.Header().nCurveSetNum = curveSets;
    StoreKeys(context, kFamily, profile);
    profile.SetGain(state.nEntryNum, in.fGain);
    for (int set = 0; set < curveSets; ++set) profile.SetNoise(set, state.nEntryNum, noise[set]);

    // With 3 gains the counter goes 1, 2, 0, and the return to 0 marks the last one. The next step
    // then begins a new round at entry 0 without another start. The divisor is at least 1 once an
    // estimation has been started.
    state.nEntryNum = (state.nEntryNum + 1) % state.nGainNum;
    const bool complete = state.nEntryNum == 0;
    if (complete) CompleteProfile(state.nGainNum, curveSets, profile, usb);
    // Written at every step, and after CompleteProfile so that the last step includes the fields
    // set there.
    StoreHeader(profile, image);
    StoreHeader(usb, image);

    out.out_flag = complete ? 1 : 0;
    out.nNoiseProfileSize = layout.Bytes();
    out.nUSBNoiseProfileSize = kUsbLayout.Bytes();
    return kOk;
}

}  // namespace

Status DENOISE_ProcNoiseEstInitBayer(DenoiseContext& context,
                                     const KRAISP_DENOISE_EST_INIT_PARAM& in) {
    PIXTUNE_TRY(DENOISE_NoiseEstBayerInit(*context.pBayerEst, in));
    // Set only on success. A refused restart therefore leaves an earlier estimation usable, with
    // its flag still set.
    context.bBayerEstInit = true;
    return kOk;
}

Status DENOISE_ProcNoiseEstInitMonoRgb(DenoiseContext& context,
                                       const KRAISP_DENOISE_EST_INIT_PARAM& in) {
    PIXTUNE_TRY(DENOISE_NoiseEstMonoRgbInit(*context.pMonoRgbEst, in));
    context.bMonoRgbEstInit = true;
    return kOk;
}

Status DENOISE_ProcNoiseEstBayer(DenoiseContext& context, const ProcessRecords& records) {
    // Tested before the records are unpacked, so this error wins over any fault in them.
    if (!context.bBayerEstInit) return kErrEstimationNotStarted;
    return CallHandler(EstimationStep<Family::kBayer>, context, records);
}

Status DENOISE_ProcNoiseEstMonoRgb(DenoiseContext& context, const ProcessRecords& records) {
    // Each family has its own flag and state, so the two estimations can be under way side by
    // side.
    if (!context.bMonoRgbEstInit) return kErrEstimationNotStarted;
    return CallHandler(EstimationStep<Family::kMonoRgb>, context, records);
}

}  // namespace pixtune::denoise
