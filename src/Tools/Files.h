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
//
// A file that the host sets is kept until it sets another. One that a frame has to fetch is on
// trial: every frame reads it anew until one has found it fit, so that a pipeline recovers as soon
// as a bad file is put right. From then on no frame, however wrong, dislodges it.
class LoadedFile {
public:
    // Replaces the contents for good, unless the file cannot be read or is shorter than `minSize`
    // (kApiErrFile) or there is no memory for it (kApiErrResource).
    Status Load(const char* path, uint64_t minSize = 0);

    // The same until the next frame, unless this one calls Keep.
    Status LoadOnTrial(const char* path);
    void Keep() { kept_ = IsLoaded(); }

    [[nodiscard]] bool IsKept() const { return kept_; }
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
    bool kept_ = false;
};

}  // namespace pixtune
