// The heap memory of the front end. Nothing is cleared: the libraries' plans are large, and a page
// that is never touched costs nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "Tools/ApiStatus.h"
#include "runtime/memory_table.h"

namespace pixtune {

// An owned block at the libraries' alignment.
class HeapBlock {
public:
    // Frees what it held, then allocates. kApiErrResource leaves it empty.
    Status Allocate(size_t size);

    // Null when empty; a block of 0 bytes is not.
    [[nodiscard]] std::byte* Data() const { return data_.get(); }
    [[nodiscard]] size_t Size() const { return data_ ? size_ : 0; }

private:
    struct Free {
        void operator()(std::byte* data) const;
    };

    std::unique_ptr<std::byte, Free> data_;
    size_t size_ = 0;
};

// Allocates every entry in use. A failure leaves nothing allocated.
Status AllocMemTabV3(MemTab& table);

// Frees what AllocMemTabV3 allocated; sizes, alignments and kinds stay.
void FreeMemTabV3(MemTab& table);

}  // namespace pixtune
