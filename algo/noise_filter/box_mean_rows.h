// One row of the box mean in two steps: down the columns, then along the row.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <numeric>
#include <type_traits>

#include "noise_filter/box_mean.h"
#include "runtime/cpu_level.h"

namespace pixtune::noise_filter {

// 41 / 1024 stands for 1 / 25.
inline constexpr int kMeanFactor = 41;
inline constexpr int kMeanShift = 10;
inline constexpr int kMeanDepth = 8;
inline constexpr uint32_t kMaxMean = MaxSample(kMeanDepth);

template <class T>
using WindowSum = std::conditional_t<sizeof(T) == 1, uint16_t, uint32_t>;

template <class T>
using WindowRows = std::array<const T*, kWindowSide>;

template <class T>
void SumColumns(WindowRows<T> rows, int count, WindowSum<T>* columnSums) {
    for (int x = 0; x < count; ++x) {
        WindowSum<T> sum = 0;
        for (const T* row : rows) sum += row[x];
        columnSums[x] = sum;
    }
}

template <class Sum>
Sum SumWindow(const Sum* firstColumn) {
    return std::accumulate(firstColumn, firstColumn + kWindowSide, Sum{0});
}

// Mean x covers column sums x to x + 4.
template <class T>
void DENOISE_BoxMeanRows(const WindowSum<T>* columnSums, int count, int depth, T* means) {
    const int shift = kMeanShift + depth - kMeanDepth;
    for (int x = 0; x < count; ++x) {
        const uint32_t sum = SumWindow(columnSums + x);
        means[x] = std::min(sum * kMeanFactor >> shift, kMaxMean);
    }
}

template <class T>
struct BoxMeanKernels {
    decltype(&SumColumns<T>) sumColumns = SumColumns<T>;
    decltype(&DENOISE_BoxMeanRows<T>) averageWindows = DENOISE_BoxMeanRows<T>;
};

// The fastest forms for this processor. All give the same means.
template <class T>
BoxMeanKernels<T> ChooseBoxMeanKernels();

}  // namespace pixtune::noise_filter
