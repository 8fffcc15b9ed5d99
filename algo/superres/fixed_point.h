// The two fixed-point resamplers. They differ only in the table that holds their weights, and run
// on the calling thread.
#pragma once

#include <array>
#include <cstdint>

#include "phase_weights.h"
#include "resample_job.h"

namespace pixtune::superres {

// Weights are truncated one by one, so a flat region can come out a little darker.
inline constexpr int kWeightBits = 11;
using FixedWeights = std::array<int16_t, kTaps>;

// Positions and distances count in the unit of the scale, so they never drift.
inline constexpr int kStepsPerPixel = kUnitScale;

// Where output `index` lies along a side of the region.
SourcePosition<int> LocateFixed(int index, int32_t scale, int side);

// Weights by the distance of a tap from the sample.
struct SuperResFixedState {
    const int16_t* distanceTable;  // 0 to 2 pixels, in steps

    [[nodiscard]] FixedWeights Weights(int /*index*/, int phase) const {
        return {distanceTable[kStepsPerPixel + phase], distanceTable[phase],
                distanceTable[kStepsPerPixel - phase], distanceTable[2 * kStepsPerPixel - phase]};
    }
};

// Weights by phase. The phases of successive outputs repeat when the scale is a multiple of this.
inline constexpr int32_t kPhaseTableScaleStep = 10;

struct SuperResQ11State {
    Filter filter;
    KRAISP_SIZE output;
    int phaseCount;
    std::span<const FixedWeights> phaseTable;  // outputs 1 to phaseCount, then a whole pixel

    // Output 0 always lies on a whole pixel.
    [[nodiscard]] FixedWeights Weights(int index, int phase) const {
        return phaseTable[phase == 0 ? phaseCount : (index - 1) % phaseCount];
    }
};

uint64_t SUPERRES_TablesFixedGetSize();
uint64_t SUPERRES_TablesQ11GetSize();

// Each builds the state and its table in `area`.
const SuperResFixedState* SUPERRES_InitTablesFixed(Filter filter, MemoryBlock area);
const SuperResQ11State* SUPERRES_InitTablesQ11(KRAISP_SIZE region, Filter filter, MemoryBlock area);

template <class State, class T, int Channels>
void ResampleFixed(const State& state, const ResampleJob& job);

inline constexpr auto& SUPERRES_ResampleFixed8u = ResampleFixed<SuperResFixedState, uint8_t, 1>;
inline constexpr auto& SUPERRES_ResampleFixed16u = ResampleFixed<SuperResFixedState, uint16_t, 1>;
inline constexpr auto& SUPERRES_ResampleFixedPlanar3 = SUPERRES_ResampleFixed8u;
inline constexpr auto& SUPERRES_ResampleFixedRGB8 = ResampleFixed<SuperResFixedState, uint8_t, 3>;

inline constexpr auto& SUPERRES_ResampleQ118u = ResampleFixed<SuperResQ11State, uint8_t, 1>;
inline constexpr auto& SUPERRES_ResampleQ1116u = ResampleFixed<SuperResQ11State, uint16_t, 1>;
inline constexpr auto& SUPERRES_ResampleQ11Planar3 = SUPERRES_ResampleQ118u;
inline constexpr auto& SUPERRES_ResampleQ11RGB8 = ResampleFixed<SuperResQ11State, uint8_t, 3>;

}  // namespace pixtune::superres
