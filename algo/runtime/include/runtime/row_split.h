// The one way to split work over rows: inline for a single worker, otherwise on the pool.
#pragma once

#include <algorithm>
#include <cstdint>

#include "runtime/arithmetic.h"
#include "runtime/thread_pool.h"

namespace pixtune {

// Who runs a kernel: the calling thread alone (the default), or the workers of a pool.
class Workers {
public:
    Workers() = default;

    // The pool is used when there is one and at least two threads are asked for.
    Workers(THREADPOOL_HANDLE* pool, int32_t threadNum) {
        if (threadNum >= 2 && THREADPOOL_GetThreadNum(pool, &count_) == kOk) pool_ = pool;
    }

    [[nodiscard]] THREADPOOL_HANDLE* Pool() const { return pool_; }

    // Worker indexes lie below this, so it sizes per-worker scratch.
    [[nodiscard]] int Count() const { return count_; }

private:
    THREADPOOL_HANDLE* pool_ = nullptr;
    int32_t count_ = 1;
};

// Calls body(first, count, worker) until rows 0 to rows - 1 are covered: in bands of `grain` rows
// on the pool, or as one band on the calling thread. The result must not depend on the bands.
template <class Body>
void ForRows(const Workers& workers, int rows, int grain, Body body) {
    if (rows <= 0) return;
    if (workers.Pool() == nullptr) {
        body(0, rows, 0);
        return;
    }
    const THREADPOOL_TASK task = [](void* user, int32_t first, int32_t count, int32_t worker) {
        (*static_cast<Body*>(user))(first, count, worker);
        return int32_t{0};
    };
    // Only a null pool or task is refused.
    static_cast<void>(THREADPOOL_ParallelFor(workers.Pool(), task, &body, rows, grain));
}

// The usual grain: a few bands for each worker, so that one that falls behind can be helped.
inline int BandRows(const Workers& workers, int rows) {
    constexpr int kBandsPerWorker = 4;
    return std::max(1, DivideUp(rows, kBandsPerWorker * workers.Count()));
}

template <class Body>
void ForRows(const Workers& workers, int rows, Body body) {
    ForRows(workers, rows, BandRows(workers, rows), body);
}

}  // namespace pixtune
