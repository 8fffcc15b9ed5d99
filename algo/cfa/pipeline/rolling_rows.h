// The last few rows of a plane that is produced from top to bottom.
#pragma once

#include <algorithm>

#include "pipeline/steps.h"
#include "runtime/memory_plan.h"

namespace pixtune::cfa {

// `count` rows that start on vector boundaries, with room beside each for its border and for the
// last vector of a kernel.
template <class T>
Plane<T> TakeRows(MemoryPlan& plan, int width, int count) {
    constexpr int kVector = kVectorBytes / sizeof(T);
    Plane<T> rows = plan.TakePlane<T>(RoundUp(width, kVector) + 2 * kVector, count);
    if (rows.data != nullptr) rows = rows.Crop({kVector, 0, width, count});
    return rows;
}

// The newest row and the four above it, a stride apart as in a whole plane: when the rows reach the
// end of their memory, the last ones are moved back to its start.
template <class T>
class RollingRows {
public:
    RollingRows(MemoryPlan& plan, int width, int firstRow)
        : rows_(TakeRows<T>(plan, width, kCapacity)), top_(firstRow), end_(firstRow) {}

    // The row that Add gives next.
    [[nodiscard]] int End() const { return end_; }

    [[nodiscard]] ptrdiff_t Stride() const { return rows_.stride; }
    [[nodiscard]] const T* Row(int y) const { return rows_.Row(y - top_); }

    // A new row to fill. Pointers to the earlier rows are no longer valid.
    T* Add() {
        if (end_ - top_ == kCapacity) {
            top_ = end_ - kKept;
            for (int i = 0; i < kKept; ++i) {
                std::copy_n(rows_.Pixel(-kRowBorder, kCapacity - kKept + i),
                            rows_.width + 2 * kRowBorder, rows_.Pixel(-kRowBorder, i));
            }
        }
        return rows_.Row(end_++ - top_);
    }

private:
    static constexpr int kKept = 2 * kRowBorder;
    static constexpr int kCapacity = 16;

    Plane<T> rows_;
    int top_;  // the row that lies first in memory
    int end_;
};

}  // namespace pixtune::cfa
