/*
 * Turns a family and a method number into a table row, and through that row turns the current
 * settings into kernel parameters and a kernel call. A row pairs a function that picks the keys a
 * profile entry should keep with one that runs the method on a finished job. The spatial handler
 * finds the row first, hands the picked keys to the gain selection, and calls the run function
 * once the job is built. The run functions check no formats themselves: they choose a kernel by
 * data type or depth, and the default branch takes what is left.
 */
#include "methods.h"

#include "bf/bf.h"
#include "swdct/swdct.h"
#include "swwalsh/swwalsh.h"

namespace pixtune::denoise {
namespace {

// The Bayer keys are left out and keep their defaults. RGBTwoStageSD and RGBColorSpace shape the
// run but are not put in the set either.
ParamSet SwdctParamSet(const Settings& keys) {
    return {.RGBNoiseCorrectLumSD = keys.RGBNoiseCorrectLumSD,
            .RGBNoiseCorrectChromSD = keys.RGBNoiseCorrectChromSD,
            .RGBStrengthLumSD = keys.RGBStrengthLumSD,
            .RGBStrengthChromSD = keys.RGBStrengthChromSD,
            .RGBStrengthSharpenSD = keys.RGBStrengthSharpenSD};
}

void RunSwdct(const DenoiseJob& job, const Settings& keys) {
    // The cast comes before the division, so 50 becomes 0.5; dividing as integers would give 0 for
    // anything below 100.
    const auto fraction = [](int32_t percent) { return static_cast<float>(percent) / 100.0F; };
    const DenoiseSwdctParam param{.fNoiseCorrectLum = fraction(keys.RGBNoiseCorrectLumSD),
                                  .fNoiseCorrectChrom = fraction(keys.RGBNoiseCorrectChromSD),
                                  .fStrengthLum = fraction(keys.RGBStrengthLumSD),
                                  .fStrengthChrom = fraction(keys.RGBStrengthChromSD),
                                  .fStrengthSharpen = fraction(keys.RGBStrengthSharpenSD),
                                  .nTwoStage = keys.RGBTwoStageSD,
                                  .nColorSpace = ColorSpace{keys.RGBColorSpace}};
    switch (job.source.enDataType) {
        case kMono8: return DENOISE_SwdctMono8(job, param);
        case kRgb8Planar: return DENOISE_SwdctRgbPlanar(job, param);
        case kRgb8: return DENOISE_SwdctRgbPacked(job, param);
        default: return DENOISE_SwdctMonoHiBit(job, param);
    }
}

ParamSet SwwalshParamSet(const Settings& keys) {
    return {.BayerDenoiseStrength = keys.BayerDenoiseStrength,
            .BayerSharpenStrength = keys.BayerSharpenStrength,
            .BayerNoiseCorrect = keys.BayerNoiseCorrect};
}

void RunSwwalsh(const DenoiseJob& job, const Settings& keys) {
    const DenoiseSwwalshParam param{.nStrength = keys.BayerDenoiseStrength,
                                    .nSharpenStrength = keys.BayerSharpenStrength,
                                    .nNoiseCorrect = keys.BayerNoiseCorrect};
    // Chosen by depth and not by data type, so Bayer types of one depth share a kernel.
    switch (job.depth) {
        case 8: return DENOISE_SwwalshBayer8(job, param);
        case 10: return DENOISE_SwwalshBayer10(job, param);
        case 12: return DENOISE_SwwalshBayer12(job, param);
        default: return DENOISE_SwwalshBayer16(job, param);
    }
}

// A stored set has no places for the BF keys, so they take those of SWDCT.
ParamSet BfParamSet(const Settings& keys) {
    // These four fields alone do not tell a reader which of the two methods filled them.
    return {.RGBNoiseCorrectLumSD = keys.RGBNoiseCorrectLumBF,
            .RGBNoiseCorrectChromSD = keys.RGBNoiseCorrectChromBF,
            .RGBStrengthLumSD = keys.RGBStrengthLumBF,
            .RGBStrengthChromSD = keys.RGBStrengthChromBF};
}

void RunBf(const DenoiseJob& job, const Settings& keys) {
    const DenoiseBfParam param{.nNoiseCorrectLum = keys.RGBNoiseCorrectLumBF,
                               .nNoiseCorrectChrom = keys.RGBNoiseCorrectChromBF,
                               .nStrengthLum = keys.RGBStrengthLumBF,
                               .nStrengthChrom = keys.RGBStrengthChromBF,
                               .nColorSpace = ColorSpace{keys.RGBColorSpace}};
    switch (job.source.enDataType) {
        case kMono8: return (HasSse42() ? DENOISE_BfMono8Sse42 : DENOISE_BfMono8)(job, param);
        // Only this type has an SSE4.2 version among the deeper mono ones; without that
        // instruction set it runs the same kernel as the default branch.
        case kMono12: return (HasSse42() ? DENOISE_BfMono12Sse42 : DENOISE_BfMonoHiBit)(job, param);
        case kRgb8Planar: return DENOISE_BfRgbPlanar(job, param);
        case kRgb8: return DENOISE_BfRgbPacked(job, param);
        default: return DENOISE_BfMonoHiBit(job, param);
    }
}

// This method reads no sharpening key, so BayerSharpenStrength keeps its default here.
ParamSet BfBayerParamSet(const Settings& keys) {
    return {.BayerDenoiseStrength = keys.BayerDenoiseStrength,
            .BayerNoiseCorrect = keys.BayerNoiseCorrect};
}

void RunBfBayer(const DenoiseJob& job, const Settings& keys) {
    const DenoiseBfBayerParam param{.nStrength = keys.BayerDenoiseStrength,
                                    .nNoiseCorrect = keys.BayerNoiseCorrect};
    (job.depth == 8 ? DENOISE_BfBayer8 : DENOISE_BfBayerHiBit)(job, param);
}

// kMethodBf stands in two rows, so a row is identified by family and method together.
constexpr MethodRow kMethods[] = {
    {Family::kMonoRgb, kMethodSwdct, SwdctParamSet, RunSwdct},
    {Family::kBayer, kMethodSwwalsh, SwwalshParamSet, RunSwwalsh},
    {Family::kMonoRgb, kMethodBf, BfParamSet, RunBf},
    {Family::kBayer, kMethodBf, BfBayerParamSet, RunBfBayer},
};

}  // namespace

const MethodRow* FindMethod(Family family, int32_t method) {
    for (const MethodRow& row : kMethods) {
        if (row.family == family && row.method == method) return &row;
    }
    // The number comes from the settings and may match no row, so callers must test for null. A
    // row that is found lives in a constant table and stays valid.
    return nullptr;
}

}  // namespace pixtune::denoise
