/*
 * Turns byte counts into a table of one persistent and one scratch block, and checks such a table
 * once the caller has filled in its addresses. Sizes are rounded up to the alignment first, so the
 * limit on the total applies to what is really asked for.
 */
#include "runtime/memory_table.h"

#include "runtime/arithmetic.h"

namespace pixtune {
namespace {

Status CheckBase(const void* base, int32_t alignment) {
    if (base == nullptr) return kErrMemNull;
    return reinterpret_cast<uintptr_t>(base) % alignment == 0 ? kOk : kErrMemBaseUnaligned;
}

MemTabEntry Request(uint64_t bytes, bool persistent) {
    return {.nSize = RoundUp<uint64_t>(bytes, kMemAlignment),
            .nAlignment = kMemAlignment,
            .nPersistent = persistent ? 1U : 0U,
            .nMemKind = kMemKindCaller};
}

}  // namespace

Status RequestMemory(MemTab& table, uint64_t persistentBytes, uint64_t scratchBytes) {
    // The largest size that rounding up cannot push past kMaxMemSize.
    constexpr uint64_t kLargestBlock = kMaxMemSize - (kMemAlignment - 1);
    if (persistentBytes > kLargestBlock || scratchBytes > kLargestBlock) return kErrOverflow;
    const MemTabEntry persistent = Request(persistentBytes, true);
    const MemTabEntry scratch = Request(scratchBytes, false);
    if (persistent.nSize + scratch.nSize > kMaxMemSize) return kErrOverflow;
    // Written only after both checks, so a refused request leaves the table as it was.
    table = {persistent, scratch};
    return kOk;
}

Status ALG_CheckMemTab(const MemTabEntry* table, int32_t count, int32_t alignment) {
    if (table == nullptr || count <= 0) return kErrNullPointer;
    for (const MemTabEntry& entry : std::span(table, count)) {
        // An entry of no bytes needs no address, so its base may stay null.
        if (entry.nSize == 0) continue;
        if (entry.pBase == nullptr) return kErrMemNull;
        if (entry.nAlignment != static_cast<uint32_t>(alignment)) return kErrMemAlignment;
        PIXTUNE_TRY(CheckBase(entry.pBase, alignment));
        if (entry.nMemKind == kMemKindTwoAddresses) PIXTUNE_TRY(CheckBase(entry.pBase2, alignment));
    }
    return kOk;
}

Status ALG_GetContextSize(const void* /*context*/, const uint64_t* available, uint64_t* size) {
    if (*available < kMemAlignment) return kErrMemTooSmall;
    *size = kMemAlignment;
    return kOk;
}

}  // namespace pixtune
