// The mean of all samples of a region.
#pragma once

#include <cstdint>

#include "runtime/cpu_level.h"
#include "runtime/plane.h"

namespace pixtune::enhance {

// The sum is exact; only the quotient is rounded.
template <class T>
float ENHANCE_Mean(Plane<const T> region);

template <class T>
using SumRowFn = uint64_t(const T* row, int count);

template <class T>
SumRowFn<T>* VectorSumRow(CpuPath path);

}  // namespace pixtune::enhance
