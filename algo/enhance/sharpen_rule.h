// The unsharp mask itself: how far a sample moves away from its local mean.
#pragma once

#include <cstdint>

#include "runtime/cpu_level.h"

namespace pixtune::enhance {

struct SharpenRule {
    int percentAbove;  // of its distance, for a sample above the mean
    int percentBelow;
    int threshold;  // a sample no further than this from the mean stays
    int max;
};

// `dst` may be `src`.
template <class T>
using SharpenRowFn = void(const T* src, const uint16_t* means, T* dst, int count,
                          const SharpenRule& rule);

template <class T>
void SharpenRow(const T* src, const uint16_t* means, T* dst, int count, const SharpenRule& rule);

template <class T>
SharpenRowFn<T>* VectorSharpenRow(CpuPath path);

}  // namespace pixtune::enhance
