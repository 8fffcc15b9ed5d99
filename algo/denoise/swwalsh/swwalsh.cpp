// SWWALSH row by row: the blocks' noise levels, the blocks, and the blend with the source.
#include "swwalsh/swwalsh.h"

#include <algorithm>
#include <numeric>

#include "noise_filter/box_mean.h"
#include "noise_filter/noise_level.h"
#include "rolling_sums.h"
#include "runtime/memory_plan.h"
#include "swwalsh/blocks.h"

namespace pixtune::denoise {
namespace {

using noise_filter::kUnit;
using noise_filter::kUnitShift;
using noise_filter::kWindowArea;
using noise_filter::kWindowSide;
using noise_filter::NoiseLevels;

constexpr int kBlockSpan = (kWalshSide - 1) * kSameColorStep + 1;

// No block starts in this many last rows and columns, so the very last two stay as they are.
constexpr int kMargin = 8;

using LevelTable = std::array<int32_t, kCurvePoints>;

LevelTable MakeLevelTable(const DenoiseJob& job, int noiseCorrect) {
    constexpr int64_t kRemovesAll = 1 << 20;  // no higher level has a different effect
    StoredCurve curve = job.curves[0];
    if (job.overallLevel) curve.fill(*job.overallLevel);
    const NoiseLevels levels = job.overallLevel ? NoiseLevels::WholeMultiple(curve, noiseCorrect)
                                                : NoiseLevels::Scaled(curve, noiseCorrect);
    LevelTable table;
    for (int i = 0; i < kCurvePoints; ++i) table[i] = std::min(levels[i], kRemovesAll);
    return table;
}

// A block's level goes by the exact mean, over all colours, of the 5 x 5 pixels at its top left.
// `levels` is as wide as the image, and holds the sums of the columns first.
template <class T>
void FindLevels(Plane<const T> rows, const LevelTable& table, int depth, int32_t* levels) {
    for (int x = 0; x < rows.width; ++x) {
        int32_t sum = 0;
        for (int y = 0; y < kWindowSide; ++y) sum += rows.Row(y)[x];
        levels[x] = sum;
    }
    for (int x = 0; x < rows.width - kMargin; ++x) {
        const uint32_t sum = std::accumulate(levels + x, levels + x + kWindowSide, 0);
        levels[x] =
            std::min<uint32_t>((sum / kWindowArea) >> (depth - kCurveIndexDepth), kCurvePoints - 1);
    }
    for (int x = 0; x < rows.width - kMargin; ++x) levels[x] = table[levels[x]];
}

template <class T>
void FinishRow(const T* source, const int32_t* sums, const int32_t* weights, int width,
               int strength, int maxSample, T* result) {
    for (int x = 0; x < width; ++x) {
        // Sums stay below 2^24, where a float quotient truncates to the integer one.
        const int uncovered = weights[x] == 0 ? 1 : 0;
        const auto estimate = static_cast<int>(static_cast<float>(sums[x] + uncovered * source[x]) /
                                               static_cast<float>(weights[x] + uncovered));
        const int blend = source[x] * (kUnit - strength) + estimate * strength;
        result[x] = std::min((blend + kUnit / 2) >> kUnitShift, maxSample);
    }
}

}  // namespace

// Callers allocate two planes of sums and two blocks. The kernel touches only some rows' worth.
uint64_t DENOISE_SwwalshMemSize(KRAISP_SIZE maxSize) {
    MemoryPlan plan;
    for (int i = 0; i < 2; ++i) {
        plan.Take<int32_t>(maxSize.nWidth, maxSize.nHeight);
        plan.Take<int32_t>(kWalshArea);
    }
    return plan.Size();
}

// The destination may be the source: no later block reads a row that is finished.
template <class T>
void Swwalsh(const DenoiseJob& job, const DenoiseSwwalshParam& param) {
    const Plane<const T> source = job.Source<T>();
    const int maxSample = MaxSample(job.depth);
    const LevelTable table = MakeLevelTable(job, param.nNoiseCorrect);
    const auto addBlocks = ChooseAddWalshBlocks<T>();

    MemoryPlan plan(job.scratch);
    const RollingSums<int32_t> sums(plan, source.width, kBlockSpan);
    int32_t* const levels = plan.Take<int32_t>(source.width);

    for (int y = 0; y < source.height; ++y) {
        if (y < source.height - kMargin) {
            WalshRow<T> row{.source = source.Rows(y, kBlockSpan),
                            .levels = levels,
                            .sharpenFactor = (1 << kSharpenShift) + param.nSharpenStrength,
                            .maxSample = maxSample};
            for (int i = 0; i < kWalshSide; ++i) {
                row.sums[i] = sums.Sums(y + i * kSameColorStep);
                row.weights[i] = sums.Weights(y + i * kSameColorStep);
            }
            FindLevels(row.source, table, job.depth, levels);
            addBlocks(row, 0, source.width - kMargin);
        }
        FinishRow(source.Row(y), sums.Sums(y), sums.Weights(y), source.width, param.nStrength,
                  maxSample, job.Destination<T>().Row(y));
        sums.Close(y);
    }
}

template void Swwalsh<uint8_t>(const DenoiseJob&, const DenoiseSwwalshParam&);
template void Swwalsh<uint16_t>(const DenoiseJob&, const DenoiseSwwalshParam&);

}  // namespace pixtune::denoise
