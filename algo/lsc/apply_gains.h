// Correction: each sample times its gain, rounded and limited.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/cpu_level.h"

namespace pixtune::lsc {

template <class T>
struct GainJob {
    const T* src;
    const uint16_t* gains;
    T* dst;  // may be `src`
    size_t samples;
    int fractionBits;  // of a gain, 8 to 15
    int maxSample;
};

template <class T>
void ApplyGains(const GainJob<T>& job);

// Does as many whole vectors as there are, and returns the number of samples done.
template <class T>
size_t ApplyGainsToVectors(CpuPath path, const GainJob<T>& job);

}  // namespace pixtune::lsc
