// The owner of one instance of a memory-table library: its thread pool, its memory and its handle.
#pragma once

#include <cstdint>

#include "Tools/Log.h"
#include "Tools/Memory.h"
#include "Tunecore/Operation.h"
#include "Tunecore/Wording.h"
#include "runtime/instance.h"

namespace pixtune {

// Starts a pool in a block of its own. A count of 0 becomes the number of workers that it got.
Status CreateThreadHandle(int32_t& threadNum, THREADPOOL_HANDLE*& pool, HeapBlock& memory);

class LibraryInstance {
public:
    // Makes the two calls whose records differ from library to library.
    class Builder {
    public:
        virtual Status GetMemSize(const InstanceBase& request, MemTab& table) = 0;
        virtual Status Create(const InstanceBase& request, MemTab& table, void*& handle) = 0;

    protected:
        ~Builder() = default;
    };

    LibraryInstance(const Operation& operation, Log log, const InstanceWording& wording)
        : operation_(operation), log_(log), wording_(wording) {}
    LibraryInstance(const LibraryInstance&) = delete;
    LibraryInstance& operator=(const LibraryInstance&) = delete;
    ~LibraryInstance();

    // After a failure of either there is no instance, and nothing is held.
    Status Start(Builder& builder, KRAISP_SIZE maxSize, int32_t threadNum);
    Status Restart(Builder& builder, int32_t threadNum);

    // Null when there is no instance, which every library call refuses.
    [[nodiscard]] void* Handle() const { return handle_; }

private:
    Status Create(Builder& builder);
    Status CreateInPool(Builder& builder, int32_t workers);
    void Destroy();
    Status Check(Status status, const InstanceMessage& failure) const;
    void Report(const InstanceMessage& message, Status status, int32_t threadNum) const;

    const Operation& operation_;
    const Log log_;
    const InstanceWording& wording_;
    KRAISP_SIZE maxSize_{};
    int32_t threadNum_ = 0;  // as asked for

    HeapBlock poolMemory_;
    THREADPOOL_HANDLE* pool_ = nullptr;
    MemTab memTab_{};
    void* handle_ = nullptr;
};

}  // namespace pixtune
