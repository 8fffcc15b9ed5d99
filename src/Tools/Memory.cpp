/*
 * Provides aligned memory as a single owned block or as the entries of a library's memory table.
 * Both use the same helpers, which return null instead of throwing when memory runs out. A table
 * is allocated whole or not at all, and freed pointers are set to null, so a second free skips
 * them.
 */
#include "Tools/Memory.h"

#include <new>

namespace pixtune {
namespace {

void* AllocateAligned(size_t size, size_t alignment) {
    return operator new (size, std::align_val_t{alignment}, std::nothrow);
}

void FreeAligned(void* data, size_t alignment) {
    operator delete (data, std::align_val_t{alignment});
}

Status AllocateEntry(MemTabEntry& entry) {
    if (entry.nSize == 0) return kOk;
    if (entry.nMemKind != kMemKindCaller) return kApiErrUnsupported;
    // Equal pointers mark the entry as allocated here; FreeMemTabV3 leaves others alone.
    entry.pBase = entry.pBase2 = AllocateAligned(entry.nSize, entry.nAlignment);
    return entry.pBase == nullptr ? kApiErrResource : kOk;
}

}  // namespace

Status HeapBlock::Allocate(size_t size) {
    data_.reset();
    data_.reset(static_cast<std::byte*>(AllocateAligned(size, kMemAlignment)));
    size_ = size;
    return data_ ? kOk : kApiErrResource;
}

void HeapBlock::Free::operator()(std::byte* data) const {
    FreeAligned(data, kMemAlignment);
}

Status AllocMemTabV3(MemTab& table) {
    // A repeated call first releases the earlier blocks, so alignments and kinds must still be
    // those of the earlier call.
    FreeMemTabV3(table);
    for (MemTabEntry& entry : table) {
        if (const Status status = AllocateEntry(entry); status != kOk) {
            FreeMemTabV3(table);
            return status;
        }
    }
    return kOk;
}

void FreeMemTabV3(MemTab& table) {
    for (MemTabEntry& entry : table) {
        if (entry.nSize == 0 || entry.nMemKind != kMemKindCaller || entry.pBase == nullptr ||
            entry.pBase != entry.pBase2) {
            continue;
        }
        FreeAligned(entry.pBase, entry.nAlignment);
        entry.pBase = entry.pBase2 = nullptr;
    }
}

}  // namespace pixtune
