/*
 * Averages a square box by sliding one sum per column down the image and a second sum along the
 * row. InnerRow adds rows until the column sums end at the box's lowest row, then averages across,
 * so callers must go from top to bottom. The constructor chooses the kernels once and zeroes the
 * sums that the later differences build on.
 */
#include "box_mean.h"

#include <algorithm>

namespace pixtune::enhance {
namespace {

void AverageRow(const int32_t* sums, uint16_t* means, int count, Box box) {
    for (int first = 0; first < box.step; ++first) {
        int32_t boxSum = 0;
        for (int x = first; x < count; x += box.step) {
            boxSum += sums[x] - sums[x - box.Span()];
            means[x] = boxSum / box.Samples();
        }
    }
}

template <class T>
BoxKernels<T> ChooseKernels(int step) {
    const CpuPath path = CurrentCpuPath();
    if (path != CpuPath::kPortable) return VectorBoxKernels<T>(path, step);
    return {SlideColumns<T>, AverageRow};
}

}  // namespace

template <class T>
BoxMean<T>::BoxMean(Plane<const T> src, Box box, MemoryPlan& plan)
    : src_(src),
      box_(box),
      kernels_(ChooseKernels<T>(box.step)),
      buffers_(PlanBoxBuffers<T>(plan, src.width, box)) {
    std::fill_n(buffers_.columnSums.data, buffers_.columnSums.stride * box.step, 0);
    std::fill_n(buffers_.zeroRow, src.width, 0);
}

template <class T>
const uint16_t* BoxMean<T>::InnerRow(int y) {
    const int lastRow = y + 2 * box_.Reach();
    for (; rowsAdded_ <= lastRow; ++rowsAdded_) {
        const int leaving = rowsAdded_ - box_.Span();
        kernels_.slideColumns(SumsEndingAt(rowsAdded_), src_.Row(rowsAdded_),
                              leaving < 0 ? buffers_.zeroRow : src_.Row(leaving), src_.width);
    }
    kernels_.averageRow(SumsEndingAt(lastRow), buffers_.means, src_.width, box_);
    // The mean at column x belongs to the box that ends there. With radius 1 and step 2 the first
    // whole box ends at column 4, so 4 means are skipped.
    return buffers_.means + 2 * box_.Reach();
}

template <class T>
int32_t* BoxMean<T>::SumsEndingAt(int row) const {
    return buffers_.columnSums.Pixel(box_.Span(), row % box_.step);
}

template class BoxMean<uint8_t>;
template class BoxMean<uint16_t>;

}  // namespace pixtune::enhance
