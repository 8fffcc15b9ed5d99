// The stages of SWDCT on a float plane, and the ways into and out of such planes.
#include "swdct/swdct.h"

#include <algorithm>

#include "rolling_sums.h"
#include "runtime/memory_plan.h"
#include "swdct/blocks.h"

namespace pixtune::denoise {
namespace {

// What one plane is filtered with. RunPass reads all but `twoStage`, which only Swdct looks at.
struct ChannelParam {
    SigmaTable noise;
    float strength;
    float sharpen;
    bool twoStage;
};

// Channel 0 takes the luminance settings, so these also govern a mono plane, which is filtered as
// channel 0.
ChannelParam ParamOfChannel(const DenoiseJob& job, const DenoiseSwdctParam& param, int channel) {
    const bool luminance = channel == 0;
    const bool twoStage = param.nTwoStage == 1;
    const bool mono = DescribeDataType(job.source.enDataType).channels == 1;
    // Of an RGB image only the luminance is sharpened, and only by the Wiener stage.
    const bool sharpened = mono || (luminance && twoStage);
    ChannelParam result{
        .noise = {.offset = CurveOffset(channel), .shift = job.depth - kCurveIndexDepth},
        .strength = luminance ? param.fStrengthLum : param.fStrengthChrom,
        .sharpen = sharpened ? param.fStrengthSharpen : 1,
        .twoStage = twoStage};
    const float noiseCorrect = luminance ? param.fNoiseCorrectLum : param.fNoiseCorrectChrom;
    // The division is done in float, so that a curve value below kCurveUnit keeps its fraction.
    for (int i = 0; i < kCurvePoints; ++i) {
        result.noise.sigmas[i] =
            static_cast<float>(job.curves[channel][i]) / kCurveUnit * noiseCorrect;
    }
    return result;
}

// Working memory that the passes over an image share. It can be reused because RunPass closes each
// row of sums that it has finished, and because the first stage rewrites all of `basic` before the
// second reads it.
struct Scratch {
    Scratch(MemoryPlan& plan, KRAISP_SIZE size)
        : sums(plan, size.nWidth, kDctSide),
          basic(plan.TakePlane<float>(size.nWidth, size.nHeight)) {}

    RollingSums<float> sums;
    Plane<float> basic;
};

// Blends the blocks' mean into the source. The last one or two rows and columns lie in no block,
// and take the source as their estimate: by arithmetic, since a branch would not be vectorised.
void FinishRow(const float* source, const float* sums, const float* weights, int width,
               float strength, float* result) {
    // The added 1 also keeps an uncovered pixel from dividing by 0. For a covered one, a sum of
    // 300, a weight of 2, a source of 100 and a strength of 0.5 give an estimate of 150 and a
    // result of 125.
    for (int x = 0; x < width; ++x) {
        const float uncovered = weights[x] == 0 ? 1 : 0;
        const float estimate = (sums[x] + uncovered * source[x]) / (weights[x] + uncovered);
        result[x] = estimate * strength + source[x] * (1 - strength);
    }
}

// `result` may be `source`: no later block reads a row that is finished.
template <DctStage kStage>
void RunPass(Plane<const float> source, const ChannelParam& param, const Scratch& scratch,
             Plane<float> result) {
    DctRowFn* const addBlocks = ChooseAddDctBlocks();
    const RollingSums<float>& sums = scratch.sums;
    for (int y = 0; y < source.height; ++y) {
        // The bound is strict, so no block starts at height - 8, and a plane of 8 rows or fewer
        // gets none at all.
        if (y % kDctStep == 0 && y < source.height - kDctSide) {
            DctRow row{.source = source.Rows(y, kDctSide),
                       .basic = scratch.basic.Rows(y, kDctSide),
                       .noise = &param.noise,
                       .sharpen = param.sharpen};
            for (int i = 0; i < kDctSide; ++i) {
                row.sums[i] = sums.Sums(y + i);
                row.weights[i] = sums.Weights(y + i);
            }
            addBlocks(row, kStage, 0, source.width - kDctSide);
        }
        // Each block over row y starts at y or above, so the row's sums are complete here. They
        // must be read before the row is closed.
        FinishRow(source.Row(y), sums.Sums(y), sums.Weights(y), source.width, param.strength,
                  result.Row(y));
        sums.Close(y);
    }
}

constexpr auto& DENOISE_SwdctHardPassF32 = RunPass<DctStage::kHard>;
constexpr auto& DENOISE_SwdctWienerPassF32 = RunPass<DctStage::kWiener>;

// In place, and without limiting the result.
void Swdct(Plane<float> plane, const ChannelParam& param, const Scratch& scratch) {
    if (!param.twoStage) return DENOISE_SwdctHardPassF32(plane, param, scratch, plane);
    // The second stage judges each coefficient's share of signal by the bare estimate, so this one
    // is neither blended with the noisy source nor sharpened.
    const ChannelParam estimateOnly{.noise = param.noise, .strength = 1, .sharpen = 1};
    // This pass leaves `plane` untouched, since the second one must read the noisy source from it.
    DENOISE_SwdctHardPassF32(plane, estimateOnly, scratch, scratch.basic);
    DENOISE_SwdctWienerPassF32(plane, param, scratch, plane);
}

template <class T>
void SwdctMono(const DenoiseJob& job, const DenoiseSwdctParam& param) {
    const Plane<const T> source = job.Source<T>();
    MemoryPlan plan(job.scratch);
    const Scratch scratch(plan, source.Size());
    const Plane<float> plane = plan.TakePlane<float>(source.width, source.height);

    // The source is read in full before the first write to the destination, so the two may be the
    // same image.
    for (int y = 0; y < plane.height; ++y) std::copy_n(source.Row(y), plane.width, plane.Row(y));
    Swdct(plane, ParamOfChannel(job, param, 0), scratch);
    // The cast drops the fraction before the limits are applied: 200.9 becomes 200, and -0.5
    // becomes 0.
    const auto toSample = [max = MaxSample(job.depth)](float value) {
        return ClampSample<T>(static_cast<int>(value), max);
    };
    for (int y = 0; y < plane.height; ++y) {
        std::transform(plane.Row(y), plane.Row(y) + plane.width, job.Destination<T>().Row(y),
                       toSample);
    }
}

template <class Source, class Destination>
void SwdctRgb(const Source& source, const Destination& destination, const DenoiseJob& job,
              const DenoiseSwdctParam& param) {
    const KRAISP_SIZE size = job.source.Size();
    MemoryPlan plan(job.scratch);
    const Scratch scratch(plan, size);
    const ColorPlanes<float> channels = TakeColorPlanes(plan, size);

    ConvertFromRgb(param.nColorSpace, source, channels);
    // The channels take turns with one scratch, so they can't be filtered in parallel.
    for (int c = 0; c < kColorChannels; ++c) {
        Swdct(channels[c], ParamOfChannel(job, param, c), scratch);
    }
    ConvertToRgb(param.nColorSpace, channels, destination);
}

}  // namespace

// Callers allocate ten float planes, a sigma table and two blocks. The kernels touch less.
uint64_t DENOISE_SwdctMemSize(KRAISP_SIZE maxSize) {
    constexpr int kFloatPlanes = 10;
    // Given no buffer, the plan only adds up sizes. The RGB path takes the most: the rolling sums,
    // `basic` and a plane for each channel, which must all fit into this total.
    MemoryPlan plan;
    for (int i = 0; i < kFloatPlanes; ++i) plan.Take<float>(maxSize.nWidth, maxSize.nHeight);
    plan.Take<float>(kCurvePoints);
    plan.Take<DctBlock<float>>(2);
    return plan.Size();
}

void DENOISE_SwdctMono8(const DenoiseJob& job, const DenoiseSwdctParam& param) {
    SwdctMono<uint8_t>(job, param);
}

void DENOISE_SwdctMonoHiBit(const DenoiseJob& job, const DenoiseSwdctParam& param) {
    SwdctMono<uint16_t>(job, param);
}

void DENOISE_SwdctRgbPlanar(const DenoiseJob& job, const DenoiseSwdctParam& param) {
    SwdctRgb(ColorPlanesOf<const uint8_t>(job.source), ColorPlanesOf<uint8_t>(job.destination), job,
             param);
}

void DENOISE_SwdctRgbPacked(const DenoiseJob& job, const DenoiseSwdctParam& param) {
    SwdctRgb(job.Source<uint8_t, 3>(), job.Destination<uint8_t, 3>(), job, param);
}

}  // namespace pixtune::denoise
