#include "runtime/memory_plan.h"

#include <algorithm>

#include "runtime/arithmetic.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PIXTUNE_ADDRESS_SANITIZER
#endif
#elif defined(__SANITIZE_ADDRESS__)
#define PIXTUNE_ADDRESS_SANITIZER
#endif

#ifdef PIXTUNE_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#endif

namespace pixtune {
namespace {

constexpr uint64_t kOverflowed = kMaxMemSize + 1;

// The sanitizer sees a block as one allocation. This shows it where a piece ends, by poisoning
// what follows until the next piece claims it.
void MarkPiece([[maybe_unused]] MemoryBlock piece, [[maybe_unused]] MemoryBlock after) {
#ifdef PIXTUNE_ADDRESS_SANITIZER
    constexpr size_t kGuardBytes = 4096;
    __asan_poison_memory_region(after.data(), std::min(after.size(), kGuardBytes));
    __asan_unpoison_memory_region(piece.data(), piece.size());
#endif
}

}  // namespace

MemoryBlock MemoryPlan::TakeBlock(uint64_t bytes) {
    const uint64_t offset = size_;
    size_ = bytes >= kOverflowed - offset ? kOverflowed
                                          : RoundUp<uint64_t>(offset + bytes, kMemAlignment);
    if (block_.empty() || !Fits()) return {};

    const MemoryBlock piece = block_.subspan(offset, bytes);
    MarkPiece(piece, block_.subspan(offset + bytes));
    return piece;
}

uint64_t MemoryPlan::SaturatingProduct(uint64_t a, uint64_t b) {
    uint64_t product = 0;
    return __builtin_mul_overflow(a, b, &product) ? kOverflowed : std::min(product, kOverflowed);
}

}  // namespace pixtune
