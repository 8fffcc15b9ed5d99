// A running thread pool for the length of a scope.
#pragma once

#include <optional>

#include "runtime/row_split.h"
#include "runtime/thread_pool.h"
#include "support/guarded_buffer.h"

namespace pixtune::test {

class Pool {
public:
    explicit Pool(int threads);
    ~Pool();

    [[nodiscard]] THREADPOOL_HANDLE* Handle() const { return handle_; }
    [[nodiscard]] Workers GetWorkers() const { return {handle_, threads_}; }

private:
    int threads_;
    std::optional<GuardedBuffer> memory_;
    THREADPOOL_HANDLE* handle_ = nullptr;
};

}  // namespace pixtune::test
