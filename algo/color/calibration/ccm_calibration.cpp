/*
 * Fits a 3 x 3 colour correction matrix that takes the measured patches of a chart to their
 * reference colours. COLOR_CCMCalib loads both lists as linear values, rejects a chart with too
 * little variety, solves for a first matrix, and refines it against the reference in Lab at a
 * matching exposure. It then divides the exposure out and reports the matrix as floats and as
 * scaled integers, with the corrected patches. The working arrays come from one caller-supplied
 * scratch block, whose size COLOR_CCMCalibGetWorkSize gives. The output is written only after the
 * last check that can fail.
 */
#include "calibration/ccm_calibration.h"

#include <algorithm>
#include <bitset>
#include <optional>

#include "calibration/ccm_fit.h"
#include "calibration/ccm_refine.h"
#include "calibration/matrix.h"
#include "gamma_table.h"

namespace pixtune::color {
namespace {

// Only the reference goes through the inverse gamma; the measured colours are taken as linear
// already. Both end up divided by kByteMax, so they share one scale. The arrays lie in the plan's
// scratch memory and last no longer than it does.
ColorPairs LoadPatches(const KRAISP_COLOR_CCMCALIB_IN& in, MemoryPlan& plan) {
    std::array<uint16_t, kByteLevels> linear{};
    BuildInverseGamma(in.stGamma, Rounding::kTruncate, linear);
    const auto toUnit = [](float level) { return level / kByteMax; };

    const ColorPairs patches{plan.Take<Rgb<float>>(in.nPatchNum),
                             plan.Take<Rgb<float>>(in.nPatchNum), in.nPatchNum};
    for (int j = 0; j < patches.count; ++j) {
        patches.measured[j] = ListedColor(in.pMeasured, j, toUnit);
        patches.reference[j] =
            ListedColor(in.pReference, j, [&](uint8_t level) { return toUnit(linear[level]); });
    }
    return patches;
}

// Counts the first patch, and each that differs on both sides from an earlier counted one.
bool EnoughDistinctPatches(const ColorPairs& patches) {
    constexpr double kMinDistance = 0.03;
    constexpr size_t kMinDistinct = 6;
    // Bit 0 is set from the start, so the first patch counts. There must be no more than
    // kMaxPatches patches, since the bits are indexed without a check.
    std::bitset<kMaxPatches> distinct(1);
    for (int i = 0; i < patches.count; ++i) {
        // By now each earlier patch has had its turn, so this bit is final. If patches 1 and 2 lie
        // 0.02 and 0.04 from patch 0 in both lists, patch 2 counts, while patch 1 does not and
        // marks no others.
        if (!distinct[i]) continue;
        for (int j = i + 1; j < patches.count; ++j) {
            if (Distance(patches.measured[i], patches.measured[j]) > kMinDistance &&
                Distance(patches.reference[i], patches.reference[j]) > kMinDistance) {
                distinct[j] = true;
            }
        }
    }
    return distinct.count() >= kMinDistinct;
}

void ReportPatches(const ScoredChart& chart, const uint8_t* measured, const Matrix3<float>& matrix,
                   KRAISP_COLOR_CCMCALIB_OUT& out) {
    for (int j = 0; j < chart.count; ++j) {
        // The measured levels are left unscaled here: the matrix is linear, so it serves byte
        // levels as well as the unit values it was fitted on.
        const Rgb<float> corrected =
            Transform(matrix, ListedColor(measured, j, [](float level) { return level; }));
        for (int c = 0; c < kChannels; ++c) {
            out.pPatchColour[j * kChannels + c] = ClampSample<uint8_t>(corrected[c], kByteMax);
        }
        out.pPatchDiff[j] = chart.DeltaE(j, matrix);
    }
    out.nPatchNum = chart.count;
}

}  // namespace

// Room for the patches in their several forms, and for the free fit, which is the largest solver.
uint64_t COLOR_CCMCalibGetWorkSize(int patches) {
    // An array newly taken from the plan during the calibration needs room added to this sum.
    constexpr uint64_t kTableBytes = 512;
    constexpr uint64_t kFitBytesPerPatch = 704;
    const uint64_t byteColors = RoundUp<uint64_t>(sizeof(Rgb<uint8_t>) * patches, kMemAlignment);
    const uint64_t floatColors = RoundUp<uint64_t>(sizeof(Rgb<float>) * patches, kMemAlignment);
    return 2 * byteColors + 4 * floatColors + kTableBytes + kFitBytesPerPatch * patches +
           COLOR_MatGetWorkSize(kChannels * kChannels);
}

Status COLOR_CCMCalib(const KRAISP_COLOR_CCMCALIB_IN& in, KRAISP_COLOR_CCMCALIB_OUT& out,
                      MemoryBlock scratch) {
    MemoryPlan plan(scratch);
    const ColorPairs patches = LoadPatches(in, plan);
    if (!EnoughDistinctPatches(patches)) return kErrRange;
    auto* referenceLab = plan.Take<Lab>(patches.count);
    std::transform(patches.reference, patches.reference + patches.count, referenceLab,
                   COLOR_LinearRgbToLab);
    const ScoredChart chart{patches.measured, referenceLab, in.pWeights, patches.count};

    const bool keepWhite = in.KeepWhiteBalance != 0;
    const std::optional<Matrix3<float>> fit =
        (keepWhite ? COLOR_CCMFitWhiteBalanced : COLOR_CCMFitFull)(patches, in.pWeights, plan);
    if (!fit) return kErrRange;

    // Colours are compared at the reference's brightness, but the matrix is reported without it.
    const float exposure = FindExposure(chart, *fit);
    const Matrix3<float> start = EachEntry(*fit, [&](float entry) { return entry * exposure; });
    const Matrix3<float> exposed =
        keepWhite ? RefineWhiteBalanced(chart, start, exposure, plan) : RefineFreely(chart, start);
    // With an exposed entry of 3, an exposure of 2 and a scale of 1024, the integer is 1536 and
    // the float entry below is 1.5.
    const std::optional<Matrix3<int32_t>> integers =
        Truncated(EachEntry(exposed, [&](float entry) { return entry * in.nCCMScale / exposure; }));
    if (!integers) return kErrRange;

    out.stCCM = {.fCCMat = EachEntry(exposed, [&](float entry) { return entry / exposure; }),
                 .nCCMat = *integers,
                 .nCCMScale = in.nCCMScale,
                 .enCCMType = kCcmInteger};
    // The patches are reported with the exposure left in, at the brightness the refinement
    // compared them at. Applying stCCM to the measured colours gives values smaller by the factor
    // `exposure`.
    ReportPatches(chart, in.pMeasured, exposed, out);
    return kOk;
}

}  // namespace pixtune::color
