/*
 * Averages a region by adding up its rows in 64-bit integers, with a row function chosen once per
 * call.
 */
#include "region_mean.h"

#include <numeric>

namespace pixtune::enhance {
namespace {

template <class T>
uint64_t SumRow(const T* row, int count) {
    // The initial value sets the type of the running sum; a plain 0 would add in int.
    return std::accumulate(row, row + count, uint64_t{0});
}

}  // namespace

template <class T>
float ENHANCE_Mean(Plane<const T> region) {
    const CpuPath path = CurrentCpuPath();
    SumRowFn<T>* const sumRow = path == CpuPath::kPortable ? SumRow<T> : VectorSumRow<T>(path);
    uint64_t sum = 0;
    for (int y = 0; y < region.height; ++y) sum += sumRow(region.Row(y), region.width);
    const double samples = static_cast<double>(region.width) * region.height;
    return static_cast<float>(static_cast<double>(sum) / samples);
}

template float ENHANCE_Mean(Plane<const uint8_t>);
template float ENHANCE_Mean(Plane<const uint16_t>);

}  // namespace pixtune::enhance
