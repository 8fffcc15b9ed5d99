// Cutting a block into pieces. One function walks the pieces for both purposes: given a measuring
// plan it yields the size to ask for, and given a placing plan it yields the pointers.
#pragma once

#include <concepts>
#include <cstdint>

#include "runtime/memory_table.h"
#include "runtime/plane.h"

namespace pixtune {

// Pieces follow each other, each rounded up to kMemAlignment. Nothing is cleared. Under the
// address sanitizer a placing plan poisons the bytes between and just after its pieces, so all
// memory that a kernel touches must come from the plan most recently laid over it.
class MemoryPlan {
public:
    // A plan that only measures: every piece is null.
    MemoryPlan() = default;

    // A plan that places its pieces in `block`. A piece that does not fit is null.
    explicit MemoryPlan(MemoryBlock block) : block_(block) {}

    // An array whose length is the product of `counts`.
    template <class T>
    T* Take(std::integral auto... counts) {
        uint64_t bytes = sizeof(T);
        ((bytes = SaturatingProduct(bytes, static_cast<uint64_t>(counts))), ...);
        return reinterpret_cast<T*>(TakeBlock(bytes).data());
    }

    // A dense plane. The sides are wide so that a caller can add a border to any int size.
    template <class T, int Channels = 1>
    Plane<T, Channels> TakePlane(int64_t width, int64_t height) {
        return Plane<T, Channels>::Dense(
            Take<T>(width, height, Channels),
            {static_cast<int32_t>(width), static_cast<int32_t>(height)});
    }

    // Raw bytes, usually for a plan of their own.
    MemoryBlock TakeBlock(uint64_t bytes);

    // Bytes taken so far. It sticks above kMaxMemSize once the arithmetic has overflowed.
    [[nodiscard]] uint64_t Size() const { return size_; }

    // Whether a placing plan has found room for every piece.
    [[nodiscard]] bool Fits() const { return size_ <= block_.size(); }

private:
    static uint64_t SaturatingProduct(uint64_t a, uint64_t b);

    MemoryBlock block_;
    uint64_t size_ = 0;
};

// The bytes that `walk(plan, arguments...)` takes.
template <class Walk, class... Arguments>
uint64_t MeasurePlan(Walk&& walk, Arguments&&... arguments) {
    MemoryPlan plan;
    static_cast<void>(walk(plan, arguments...));
    return plan.Size();
}

}  // namespace pixtune
