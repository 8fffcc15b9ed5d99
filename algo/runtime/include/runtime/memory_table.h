// How a library asks for memory. It never allocates: its size query fills a table, the caller
// allocates each entry, and its create call lays the instance out in them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "runtime/status.h"

namespace pixtune {

inline constexpr int32_t kMemAlignment = 128;  // of every block, and of every piece in a block
inline constexpr int32_t kMemTabEntries = 8;
inline constexpr int kPersistentEntry = 0;  // the context, and what lasts from call to call
inline constexpr int kScratchEntry = 1;

inline constexpr uint32_t kMemKindCaller = 1;        // ordinary memory; all that libraries ask for
inline constexpr uint32_t kMemKindTwoAddresses = 4;  // pBase2 must be set and aligned as well

inline constexpr uint64_t kMaxMemSize = INT64_MAX;

using MemoryBlock = std::span<std::byte>;

struct MemTabEntry {
    uint64_t nSize;  // 0 marks an unused entry
    uint32_t nAlignment;
    uint32_t nPersistent;
    void* pBase;
    void* pBase2;
    uint32_t nMemKind;

    [[nodiscard]] MemoryBlock Block() const { return {static_cast<std::byte*>(pBase), nSize}; }
};

using MemTab = std::array<MemTabEntry, kMemTabEntries>;

// The end of every size query: asks for the two blocks, each rounded up to the alignment.
// kErrOverflow when together they pass kMaxMemSize.
Status RequestMemory(MemTab& table, uint64_t persistentBytes, uint64_t scratchBytes);

// The start of every create call: each entry in use must have been allocated at `alignment`.
Status ALG_CheckMemTab(const MemTabEntry* table, int32_t count, int32_t alignment);

// The size of a context that fits one alignment unit; kErrMemTooSmall when less is available.
Status ALG_GetContextSize(const void* context, const uint64_t* available, uint64_t* size);

}  // namespace pixtune
