#include "support/allocations.h"

#include <pthread.h>
#include <xmmintrin.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <new>

namespace {

std::atomic<int> allocations = 0;
std::atomic<int> liveAllocations = 0;

// Calls left before the failure; negative when none is due.
std::atomic<int> allocationFuse = -1;
std::atomic<int> threadFuse = -1;
std::atomic<bool> failed = false;

bool Blows(std::atomic<int>& fuse) {
    if (fuse < 0 || fuse-- > 0) return false;
    failed = true;
    return true;
}

void* Allocate(size_t size, size_t alignment) {
    void* const data = _mm_malloc(std::max<size_t>(size, 1), alignment);
    if (data == nullptr) throw std::bad_alloc();
    ++allocations;
    ++liveAllocations;
    return data;
}

}  // namespace

namespace pixtune::test {

int Allocations() {
    return allocations;
}

int LiveAllocations() {
    return liveAllocations;
}

void FailAllocationAfter(int successes) {
    allocationFuse = successes;
}

void FailThreadStartAfter(int successes) {
    threadFuse = successes;
}

bool StopFailing() {
    allocationFuse = threadFuse = -1;
    return failed.exchange(false);
}

}  // namespace pixtune::test

// The linker sends the program's own calls of pthread_create here.
extern "C" decltype(pthread_create) __real_pthread_create;
extern "C" int __wrap_pthread_create(pthread_t* thread, const pthread_attr_t* attributes,
                                     void* (*function)(void*), void* argument) {
    return Blows(threadFuse) ? EAGAIN
                             : __real_pthread_create(thread, attributes, function, argument);
}

// The nothrow forms call these.
void* operator new(size_t size, std::align_val_t alignment) {
    if (Blows(allocationFuse)) throw std::bad_alloc();
    return Allocate(size, static_cast<size_t>(alignment));
}

void* operator new(size_t size) {
    return operator new (size, std::align_val_t{alignof(std::max_align_t)});
}

// Never made to fail. Only tinyxml2 uses this form, and it loses a block of its node pool when the
// list of those blocks cannot grow.
void* operator new[](size_t size) {
    return Allocate(size, alignof(std::max_align_t));
}

void operator delete(void* data) noexcept {
    if (data != nullptr) --liveAllocations;
    _mm_free(data);
}

void operator delete(void* data, size_t /*size*/) noexcept {
    operator delete(data);
}

void operator delete(void* data, std::align_val_t /*alignment*/) noexcept {
    operator delete(data);
}
