#include "support/allocations.h"

#include <xmmintrin.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <new>

namespace {

std::atomic<int> allocations = 0;

}  // namespace

int pixtune::test::Allocations() {
    return allocations;
}

// The array and nothrow forms call these.
void* operator new(size_t size, std::align_val_t alignment) {
    ++allocations;
    void* const data = _mm_malloc(std::max<size_t>(size, 1), static_cast<size_t>(alignment));
    if (data == nullptr) throw std::bad_alloc();
    return data;
}

void* operator new(size_t size) {
    return operator new (size, std::align_val_t{alignof(std::max_align_t)});
}

void operator delete(void* data) noexcept {
    _mm_free(data);
}

void operator delete(void* data, size_t /*size*/) noexcept {
    _mm_free(data);
}

void operator delete(void* data, std::align_val_t /*alignment*/) noexcept {
    _mm_free(data);
}
