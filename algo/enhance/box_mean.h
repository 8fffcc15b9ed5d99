// The mean of a square of same-coloured samples, by running sums: first down, then across.
#pragma once

#include <cstdint>

#include "runtime/arithmetic.h"
#include "runtime/cpu_level.h"
#include "runtime/memory_plan.h"
#include "runtime/plane.h"

namespace pixtune::enhance {

// Distances between neighbouring samples of one colour.
inline constexpr int kMonoStep = 1;
inline constexpr int kBayerStep = 2;

struct Box {
    int radius;  // in samples of one colour
    int step;

    [[nodiscard]] constexpr int Side() const { return 2 * radius + 1; }
    [[nodiscard]] constexpr int Samples() const { return Side() * Side(); }

    // Pixels from the centre to the edge.
    [[nodiscard]] constexpr int Reach() const { return radius * step; }

    // Pixels between the sample that enters a sliding box and the one that leaves it.
    [[nodiscard]] constexpr int Span() const { return Side() * step; }
};

// Rows of sums and of means are padded to a multiple of this, so that vectors need no tail.
inline constexpr int kBoxRowUnit = 16;

template <class T>
struct BoxKernels {
    // Moves the boxes one row down: sums[x] += entering[x] - leaving[x].
    void (*slideColumns)(int32_t* sums, const T* entering, const T* leaving, int count);

    // means[x] becomes the truncated mean of the box whose last column is x. Span() zeros precede
    // the sums.
    void (*averageRow)(const int32_t* sums, uint16_t* means, int count, Box box);
};

template <class T>
void SlideColumns(int32_t* sums, const T* entering, const T* leaving, int count) {
    for (int x = 0; x < count; ++x) sums[x] += entering[x] - leaving[x];
}

template <class T>
BoxKernels<T> VectorBoxKernels(CpuPath path, int step);

template <class T>
struct BoxBuffers {
    Plane<int32_t> columnSums;  // a row for each colour of a column, led by Span() zeros
    T* zeroRow;                 // what leaves a box that has not yet filled
    uint16_t* means;
};

template <class T>
BoxBuffers<T> PlanBoxBuffers(MemoryPlan& plan, int width, Box box) {
    const auto paddedWidth = RoundUp<int64_t>(width, kBoxRowUnit);
    return {.columnSums = plan.TakePlane<int32_t>(box.Span() + paddedWidth, box.step),
            .zeroRow = plan.Take<T>(width),
            .means = plan.Take<uint16_t>(paddedWidth)};
}

// Yields the means of a plane from top to bottom.
template <class T>
class BoxMean {
public:
    BoxMean(Plane<const T> src, Box box, MemoryPlan& plan);

    // The means of row y of src.Inset(box.Reach()), valid until the next call. y only increases.
    const uint16_t* InnerRow(int y);

private:
    [[nodiscard]] int32_t* SumsEndingAt(int row) const;

    Plane<const T> src_;
    Box box_;
    BoxKernels<T> kernels_;
    BoxBuffers<T> buffers_;
    int rowsAdded_ = 0;
};

}  // namespace pixtune::enhance
