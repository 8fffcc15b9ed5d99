/*
 * Places a buffer between two inaccessible pages and flush against one of them, so that
 * overrunning that end faults. The slack at the other end is poisoned for the sanitizer, and the
 * deleter clears that before unmapping.
 */
#include "support/guarded_buffer.h"

#include <sanitizer/asan_interface.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <new>

#include "runtime/arithmetic.h"

namespace pixtune::test {

GuardedBuffer::GuardedBuffer(size_t size, Guard guard) : size_(size) {
    const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    const size_t usable = RoundUp(size, page);
    const size_t mapped = usable + 2 * page;
    void* const pages = mmap(nullptr, mapped, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED) throw std::bad_alloc();
    pages_ = {static_cast<std::byte*>(pages), Unmap{mapped}};

    std::byte* const first = pages_.get() + page;
    mprotect(first, usable, PROT_READ | PROT_WRITE);
    madvise(first, usable, MADV_HUGEPAGE);  // page faults would dominate the larger instances
    // With 4096-byte pages, 100 bytes under kEnd start 3996 bytes in, so the alignment of the data
    // follows from its size.
    data_ = guard == Guard::kStart ? first : first + usable - size;
    std::memset(data_, kJunk, size);

    // The sanitizer watches the end that has no page against it.
    ASAN_POISON_MEMORY_REGION(first, usable);
    ASAN_UNPOISON_MEMORY_REGION(data_, size);
}

void GuardedBuffer::Unmap::operator()(std::byte* pages) const {
    // Poison marks addresses, and a later mapping may reuse these.
    ASAN_UNPOISON_MEMORY_REGION(pages, bytes);
    munmap(pages, bytes);
}

}  // namespace pixtune::test
