// The checks in front of the three calibrations and of the saturation product.
#include <algorithm>
#include <cmath>
#include <span>

#include "calibration/ccm_calibration.h"
#include "calibration/clut_calibration.h"
#include "calibration/saturation.h"
#include "calibration/six_axis_calibration.h"
#include "handlers.h"

namespace pixtune::color {
namespace {

constexpr int32_t kMinCcmPatches = 7;
constexpr int32_t kMaxClutPatchDepth = 12;

// Whether the gamma of the reference colours is of a kind that can be undone.
bool InvertibleType(const KRAISP_COLOR_GAMMA& gamma) {
    // Both limits are exclusive, and NaN fails both comparisons. The lower one also keeps the
    // reciprocal in BuildInverseGamma from dividing by zero.
    constexpr float kExponentLimit = 4;
    if (gamma.enGammaType == kGammaUserValue) {
        return gamma.fGammaValue > kFloatEpsilon && gamma.fGammaValue < kExponentLimit;
    }
    // Admits no gamma, a user curve and linear-to-sRGB, and refuses kGammaSrgbToLinear. The user
    // curve's pointer and contents are checked separately.
    return InRange(gamma.enGammaType, kGammaNone, kGammaLinearToSrgb);
}

// Reads max + 1 entries, so the pointer must have passed LacksCurve. In a sorted curve the last
// entry is the largest, so testing it alone bounds them all; InvertCurve uses the entries as table
// indices and depends on both conditions.
bool InvertibleCurve(const KRAISP_COLOR_GAMMA& gamma, int max) {
    if (gamma.enGammaType != kGammaUserCurve) return true;
    const uint16_t* curve = gamma.pGammaCurve;
    return std::is_sorted(curve, curve + max + 1) && curve[max] <= max;
}

// Weights count patches in or out and say how much each matters; a fit needs some weight to go by.
bool UsableWeights(const float* weights, int count) {
    const std::span listed(weights, count);
    // The isfinite test is needed for infinity, which would pass the comparison with 0.
    return std::all_of(listed.begin(), listed.end(),
                       [](float weight) { return std::isfinite(weight) && weight >= 0; }) &&
           std::any_of(listed.begin(), listed.end(), [](float weight) { return weight > 0; });
}

// Reads count * kChannels values, so the count must have been checked first.
bool ColorsInRange(const int32_t* colors, int count, int max) {
    return std::all_of(colors, colors + count * kChannels,
                       [max](int32_t level) { return InRange(level, 0, max); });
}

// The order matters: type before curve pointer, and depth and patch count before the curve and
// colours are read, because they set how much is read.
Status CheckClutCalib(const ColorContext& context, const KRAISP_COLOR_CLUTCALIB_IN& in,
                      const KRAISP_COLOR_CLUTCALIB_OUT& out) {
    if (in.pMeasured == nullptr || in.pReference == nullptr) return kErrNullPointer;
    if (!InvertibleType(in.stGamma)) return kErrRange;
    if (LacksCurve(in.stGamma)) return kErrNullPointer;
    // IsStageDepth leaves 8, 10 and 12 below the depth limit. The patch and grid limits come from
    // the context, not from the library's own maxima.
    if (!IsStageDepth(in.nBitDepth) || in.nBitDepth > kMaxClutPatchDepth ||
        !InRange(in.nPatchNum, 1, context.nMaxPatchNum) || !IsPowerOfTwo(in.nCLUTScale) ||
        !InRange(in.nCLUTSize, kMinGrid, context.nMaxCLUTSize)) {
        return kErrRange;
    }
    const int max = MaxSample(in.nBitDepth);
    if (!InvertibleCurve(in.stGamma, max) || !ColorsInRange(in.pMeasured, in.nPatchNum, max) ||
        !ColorsInRange(in.pReference, in.nPatchNum, max)) {
        return kErrRange;
    }
    const bool hasBuffers =
        out.pCLUT != nullptr && out.pPatchColour != nullptr && out.pPatchDiff != nullptr;
    return hasBuffers ? kOk : kErrNullPointer;
}

ColorPairs LoadClutPatches(ColorContext& context, const KRAISP_COLOR_CLUTCALIB_IN& in) {
    const int max = MaxSample(in.nBitDepth);
    // The length of the span tells BuildInverseGamma the depth. The range check on the reference
    // colours keeps the lookups below inside it.
    const std::span linear(context.inverseGamma, max + 1);
    BuildInverseGamma(in.stGamma, Rounding::kNearest, linear);
    // Measured colours are already linear and are only scaled, while reference levels go through
    // the inverse table first. At 10 bits with fGammaValue 0.5, a measured 512 becomes 512 / 1023
    // = 0.5005, but a reference 512 is looked up as 256 and becomes 0.2502.
    const auto toUnit = [step = 1.0F / max](int level) { return level * step; };
    for (int j = 0; j < in.nPatchNum; ++j) {
        context.measured[j] = ListedColor(in.pMeasured, j, toUnit);
        context.reference[j] =
            ListedColor(in.pReference, j, [&](int level) { return toUnit(linear[level]); });
    }
    return {context.measured, context.reference, in.nPatchNum};
}

}  // namespace

Status COLOR_CCMCalibProcess(ColorContext& context, const KRAISP_COLOR_CCMCALIB_IN& in,
                             KRAISP_COLOR_CCMCALIB_OUT& out) {
    if (in.pMeasured == nullptr || in.pReference == nullptr || in.pWeights == nullptr) {
        return kErrNullPointer;
    }
    // The type is settled before LacksCurve, and the pointer before InvertibleCurve reads 256
    // entries. The patch count is bounded before UsableWeights walks the weights.
    if (!InRange(in.nPatchNum, kMinCcmPatches, context.nMaxPatchNum) ||
        !InvertibleType(in.stGamma) || !IsPowerOfTwo(in.nCCMScale)) {
        return kErrRange;
    }
    if (LacksCurve(in.stGamma)) return kErrNullPointer;
    if (!InvertibleCurve(in.stGamma, kByteMax) || !UsableWeights(in.pWeights, in.nPatchNum)) {
        return kErrRange;
    }
    if (out.pPatchColour == nullptr || out.pPatchDiff == nullptr) return kErrNullPointer;
    return COLOR_CCMCalib(in, out, context.scratch);
}

Status COLOR_CLUTCalibProcess(ColorContext& context, const KRAISP_COLOR_CLUTCALIB_IN& in,
                              KRAISP_COLOR_CLUTCALIB_OUT& out) {
    PIXTUNE_TRY(CheckClutCalib(context, in, out));
    const ClutCalibSettings settings{static_cast<float>(context.SmoothFactor), in.nCLUTSize,
                                     in.nCLUTScale};
    // The fit writes the table straight to the caller's buffer, but the patch colours and errors
    // go to the context first, as the colours still have to be converted from the unit range to
    // integer levels.
    PIXTUNE_TRY(COLOR_CLUTCalib(LoadClutPatches(context, in), settings,
                                {out.pCLUT, context.fitted, context.patchErrors}, context.scratch));

    for (int j = 0; j < in.nPatchNum; ++j) {
        const Rgb<float> levels = Scaled<float>(context.fitted[j], MaxSample(in.nBitDepth));
        // The copy converts float to int32_t, which drops any fraction.
        std::copy(levels.begin(), levels.end(), out.pPatchColour + j * kChannels);
        out.pPatchDiff[j] = context.patchErrors[j];
    }
    // The scale and size are echoed so that the output record describes its own table.
    out.nCLUTScale = in.nCLUTScale;
    out.nCLUTSize = in.nCLUTSize;
    return kOk;
}

Status COLOR_SixAxisCalibProcess(ColorContext& /*context*/, const KRAISP_COLOR_SIXAXISCALIB_IN& in,
                                 KRAISP_COLOR_SIXAXISCALIB_OUT& out) {
    if (in.pTarget == nullptr || in.pSource == nullptr) return kErrNullPointer;
    if (!InRange(in.nPairNum, 1, kMaxPairs)) return kErrRange;
    out.stAxes = COLOR_SixAxisCalib(in.pSource, in.pTarget, in.nPairNum);
    // Axes outside their range are still written and the call still returns kOk, so a caller has
    // to read nCalibStatus to learn of it.
    out.nCalibStatus = AxesInRange(out.stAxes) ? 0 : -1;
    return kOk;
}

Status COLOR_SaturationProcess(ColorContext& /*context*/, const KRAISP_COLOR_SATURATION_IN& in,
                               KRAISP_COLOR_SATURATION_OUT& out) {
    const KRAISP_COLOR_CCM& ccm = in.stCCM;
    // Only an integer matrix depends on nCCMScale, so a float one passes whatever the scale holds.
    // kCcmNone is refused, as there is no matrix to fold the saturation into.
    const bool hasMatrix =
        ccm.enCCMType == kCcmFloat || (ccm.enCCMType == kCcmInteger && ccm.nCCMScale > 0);
    if (!InRange(in.ColorSaturation, 0, 2) || !hasMatrix) return kErrRange;
    return FoldSaturation(ccm, in.ColorSaturation, out.stCCM);
}

}  // namespace pixtune::color
