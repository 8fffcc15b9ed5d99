// The resampling loop of both fixed-point resamplers.
#include "fixed_point.h"

#include "runtime/memory_plan.h"

namespace pixtune::superres {

// What one output row or column takes from the source.
struct FixedTaps {
    int first;
    FixedWeights weights;
};
static_assert(sizeof(FixedTaps) <= kScratchPerColumn);

namespace {

// Passes both index and phase because the two states look up differently: the distance table uses
// the phase alone, while the phase table also needs the index to find its entry.
template <class State>
FixedTaps TapsOf(const State& state, int index, int32_t scale, int side) {
    const auto [firstTap, phase] = LocateFixed(index, scale, side);
    return {firstTap, state.Weights(index, phase)};
}

template <class T, int Channels>
T ResampleSample(Plane<const T, Channels> src, const FixedTaps& column, const FixedTaps& row,
                 int channel) {
    // Each row is summed in 32 bits, where four 16-bit samples under 11-bit weights fit. The
    // second weight adds 11 more bits, so the total needs 64.
    int64_t sum = 0;
    for (int down = 0; down < kTaps; ++down) {
        const T* const samples = src.Pixel(column.first, row.first + down) + channel;
        int32_t rowSum = 0;
        for (int across = 0; across < kTaps; ++across) {
            rowSum += column.weights[across] * samples[across * Channels];
        }
        sum += int64_t{row.weights[down]} * rowSum;
    }
    // Both weights carry kWeightBits, hence the double shift. In a flat region of 200, weights
    // that sum to 2048 both ways give 200 back; if one side sums to 2047, the result is 199.9 and
    // the shift leaves 199.
    return ClampSample<T>(sum >> (2 * kWeightBits), kMaxSample<T>);
}

}  // namespace

template <class State, class T, int Channels>
void ResampleFixed(const State& state, const ResampleJob& job) {
    // The taps of a column are the same for every row and plane, so they are worked out once and
    // kept in the scratch area for the whole job.
    FixedTaps* const columns = MemoryPlan(job.scratch).Take<FixedTaps>(job.dst.nWidth);
    for (int x = 0; x < job.dst.nWidth; ++x) {
        columns[x] = TapsOf(state, x, job.scale, job.region.nWidth);
    }

    job.ForPlanes<T, Channels>([&](Plane<const T, Channels> src, Plane<T, Channels> dst) {
        for (int y = 0; y < dst.height; ++y) {
            const FixedTaps row = TapsOf(state, y, job.scale, src.height);
            for (int x = 0; x < dst.width; ++x) {
                for (int channel = 0; channel < Channels; ++channel) {
                    dst.Pixel(x, y)[channel] = ResampleSample(src, columns[x], row, channel);
                }
            }
        }
    });
}

using ByDistance = SuperResFixedState;
using ByPhase = SuperResQ11State;
// The template is defined in this file only, so each combination the header names must be
// instantiated here, or its callers will not link.
template void ResampleFixed<ByDistance, uint8_t, 1>(const ByDistance&, const ResampleJob&);
template void ResampleFixed<ByDistance, uint16_t, 1>(const ByDistance&, const ResampleJob&);
template void ResampleFixed<ByDistance, uint8_t, 3>(const ByDistance&, const ResampleJob&);
template void ResampleFixed<ByPhase, uint8_t, 1>(const ByPhase&, const ResampleJob&);
template void ResampleFixed<ByPhase, uint16_t, 1>(const ByPhase&, const ResampleJob&);
template void ResampleFixed<ByPhase, uint8_t, 3>(const ByPhase&, const ResampleJob&);

}  // namespace pixtune::superres
