// One output row of the floating-point resampler, as its portable and vector forms see it.
#pragma once

#include <cstdint>

#include "phase_weights.h"
#include "runtime/cpu_level.h"
#include "runtime/plane.h"

namespace pixtune::superres {

template <class T, int Channels>
struct FourTapRow {
    Plane<const T, Channels> src;  // the four rows of the region under the taps
    TapWeights rowWeights;
    const TapWeights* columnWeights;  // one entry for each output column
    const int* firstTaps;             // likewise
    T* dst;
};

// Does whole vectors of the first `columns` outputs, as far as their loads stay within the source
// rows, and returns the number of outputs done.
template <class T, int Channels>
int Resample4TapVectors(CpuPath path, const FourTapRow<T, Channels>& row, int columns);

}  // namespace pixtune::superres
