// The floating-point resampler, which tabulates the weights of every output row and column.
#pragma once

#include <cstdint>

#include "phase_weights.h"
#include "resample_job.h"

namespace pixtune::superres {

struct SuperRes4TapState {
    KRAISP_SIZE region;
    Filter filter;
    TapWeights* columnWeights;
    TapWeights* rowWeights;
};

// Where output `index` lies along a side of the region.
SourcePosition<float> Locate4Tap(int index, int32_t scale, int side);

uint64_t SUPERRES_Tables4TapGetSize(KRAISP_SIZE maxSize);

// Builds the state and its tables in `area`.
const SuperRes4TapState* SUPERRES_InitTables4Tap(KRAISP_SIZE region, Filter filter,
                                                 const Workers& workers, MemoryBlock area);

template <class T, int Channels>
void Resample4Tap(const SuperRes4TapState& state, const ResampleJob& job);

inline constexpr auto& SUPERRES_Resample4Tap8u = Resample4Tap<uint8_t, 1>;
inline constexpr auto& SUPERRES_Resample4Tap16u = Resample4Tap<uint16_t, 1>;
inline constexpr auto& SUPERRES_Resample4TapPlanar3 = SUPERRES_Resample4Tap8u;
inline constexpr auto& SUPERRES_Resample4TapRGB8 = Resample4Tap<uint8_t, 3>;

// The grain in which the resampler and its table build hand `items` to the pool.
inline int Grain4Tap(const Workers& workers, int items) {
    constexpr int kChunksPerWorker = 4;
    return std::max(1, items / workers.Count() / kChunksPerWorker);
}

}  // namespace pixtune::superres
