// Where the sliding-window methods gather their overlapping blocks. Blocks come row by row, so only
// as many rows as one block spans are open at a time, and they stay in the cache.
#pragma once

#include <algorithm>

#include "runtime/memory_plan.h"

namespace pixtune::denoise {

template <class T>
class RollingSums {
public:
    RollingSums(MemoryPlan& plan, int width, int rows)
        : sums_(plan.TakePlane<T>(width, rows)), weights_(plan.TakePlane<T>(width, rows)) {
        for (int y = 0; y < rows; ++y) Close(y);
    }

    // Of image row `y`: the weighted sums of what the blocks made of each pixel, and their weights.
    [[nodiscard]] T* Sums(int y) const { return sums_.Row(y % sums_.height); }
    [[nodiscard]] T* Weights(int y) const { return weights_.Row(y % weights_.height); }

    // Hands the place of a finished row, cleared, to the next row that opens.
    void Close(int y) const {
        std::fill_n(Sums(y), sums_.width, T{0});
        std::fill_n(Weights(y), weights_.width, T{0});
    }

private:
    Plane<T> sums_;
    Plane<T> weights_;
};

}  // namespace pixtune::denoise
