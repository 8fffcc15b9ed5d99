// Reading a parameter file or the embedded tree, whole.
#pragma once

#include <cstdint>

#include "Tools/ApiStatus.h"
#include "Tools/Memory.h"

namespace pixtune {

// Both write the size, and answer kApiErrBufferSize when the buffer is null or smaller than that.
Status LoadFile(const char* path, void* buffer, uint32_t capacity, uint32_t* size);
Status LoadXmlResource(uint32_t id, void* buffer, uint32_t capacity, uint32_t* size);

// The contents of the file that a String parameter names.
class LoadedFile {
public:
    // Replaces the contents, unless the file cannot be read or is shorter than `minSize`
    // (kApiErrFile) or there is no memory for it (kApiErrResource).
    Status Load(const char* path, uint64_t minSize = 0);

    // For a file that turns out to be of no use: the next frame will read it again.
    void Discard() { *this = {}; }

    [[nodiscard]] bool IsLoaded() const { return block_.Data() != nullptr; }
    [[nodiscard]] uint32_t Size() const { return size_; }

    // Null while nothing is loaded.
    template <class T = std::byte>
    [[nodiscard]] const T* Data() const {
        return reinterpret_cast<const T*>(block_.Data());
    }

    // The size of the file that Load last found, whether or not it was taken.
    [[nodiscard]] uint32_t OfferedSize() const { return offeredSize_; }

private:
    HeapBlock block_;
    uint32_t size_ = 0;
    uint32_t offeredSize_ = 0;
};

}  // namespace pixtune
