/*
 * Runs jobs on threads that are started once and sleep between jobs. A run cuts its items into
 * chunks, deals each worker a contiguous share, and publishes a new state word that wakes them
 * all. A worker finishes its own share, steals from the others, then reports. The caller sleeps
 * until no report is outstanding, and creation waits for the threads to check in by the same
 * count. The handle and its slots lie in one block, so a worker needs only its slot to find the
 * rest.
 */
#include "runtime/thread_pool.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <span>

#include "processors.h"
#include "runtime/arithmetic.h"
#include "runtime/memory_table.h"

namespace pixtune {

struct THREADPOOL_JOB {
    THREADPOOL_TASK pfnTask;
    void* pUser;
    int32_t nTotal;
    int32_t nGrain;
};

// One worker and its share of the current job, on a cache line of its own. The owner takes chunks
// from the front of the range and thieves from the back; each first claims one on nRemain, so the
// two ends never cross.
struct alignas(64) THREADPOOL_SLOT {
    int32_t nFirstChunk = 0;
    std::atomic<int32_t> nEndChunk = 0;
    std::atomic<int32_t> nRemain = 0;
    int32_t nIndex = 0;
    pthread_t hThread{};

    // Gives the right to one chunk, or false once the share is used up. A failed exchange reloads
    // `remain`, so the count cannot drop below 0. For chunks 4 to 6 there are three claims: if the
    // owner makes two it runs 4 and 5, and a thief gets 6.
    bool Claim() {
        int32_t remain = nRemain;
        while (remain != 0 && !nRemain.compare_exchange_weak(remain, remain - 1)) {
        }
        return remain != 0;
    }
};
static_assert(sizeof(THREADPOOL_SLOT) == 64);

// The header of the pool's block. The slots follow it.
struct alignas(kMemAlignment) THREADPOOL_HANDLE {
    std::atomic<int32_t> nPending = 0;  // workers yet to check in, or to report the job done
    uint32_t nState = 0;                // guarded by hStateMutex
    int32_t (*pfnRunChunk)(const THREADPOOL_JOB*, int32_t chunk, int32_t worker) = nullptr;
    // Lives on the stack of the ParallelFor call, which waits for all reports before it returns.
    const THREADPOOL_JOB* pJob = nullptr;
    std::mutex hJobMutex;  // held for a whole run
    std::mutex hDoneMutex;
    std::condition_variable hDoneCond;  // nPending has reached 0
    std::mutex hStateMutex;
    std::condition_variable hStateCond;  // nState has changed
    int32_t nThreadNum = 0;
    uint64_t nCpuMask = 0;

    // Needs nThreadNum to be set first.
    std::span<THREADPOOL_SLOT> Slots() {
        return {reinterpret_cast<THREADPOOL_SLOT*>(this + 1), static_cast<size_t>(nThreadNum)};
    }
};

namespace {

// The state word. The toggle flips with every job, so that a worker can tell two jobs apart.
constexpr uint32_t kStateRun = 1;
constexpr uint32_t kStateExit = 2;
constexpr uint32_t kStateToggle = 0x80000000;

int32_t ResolveThreadNum(int32_t threadNum) {
    return threadNum == 0 ? THREADPOOL_GetProcessorNum() : threadNum;
}

int32_t PoolBytes(int32_t workers) {
    return static_cast<int32_t>(sizeof(THREADPOOL_HANDLE) + workers * sizeof(THREADPOOL_SLOT));
}

int32_t THREADPOOL_RunChunk(const THREADPOOL_JOB* job, int32_t chunk, int32_t worker) {
    // With 10 items and a grain of 4, chunks 0, 1 and 2 start at 0, 4 and 8, and the last is cut
    // to 2 items.
    const int32_t start = chunk * job->nGrain;
    return job->pfnTask(job->pUser, start, std::min(job->nGrain, job->nTotal - start), worker);
}

void Report(THREADPOOL_HANDLE& pool) {
    // Without the lock, a waiter could test the count, miss the notification and sleep on.
    const std::lock_guard lock(pool.hDoneMutex);
    if (--pool.nPending == 0) pool.hDoneCond.notify_one();
}

void AwaitReports(THREADPOOL_HANDLE& pool) {
    std::unique_lock lock(pool.hDoneMutex);
    pool.hDoneCond.wait(lock, [&] { return pool.nPending == 0; });
}

void PublishState(THREADPOOL_HANDLE& pool, uint32_t command) {
    {
        const std::lock_guard lock(pool.hStateMutex);
        // Successive runs write 0x80000001, 1, 0x80000001 and so on. One bit is enough, since a
        // run is published only after all workers have reported on the one before.
        pool.nState = (~pool.nState & kStateToggle) | command;
    }
    pool.hStateCond.notify_all();
}

uint32_t AwaitNewState(THREADPOOL_HANDLE& pool, uint32_t seen) {
    std::unique_lock lock(pool.hStateMutex);
    // Comparing with the last state seen catches a change that was published before the wait
    // began.
    pool.hStateCond.wait(lock, [&] { return pool.nState != seen; });
    return pool.nState;
}

void RunJob(THREADPOOL_HANDLE& pool, THREADPOOL_SLOT& own) {
    for (int32_t chunk = own.nFirstChunk; own.Claim(); ++chunk) {
        pool.pfnRunChunk(pool.pJob, chunk, own.nIndex);
    }
    if (pool.nPending <= 1) return;  // everyone else has finished: nothing is left to steal
    for (int32_t step = 1; step < pool.nThreadNum; ++step) {
        // Starting at the next neighbour spreads the thieves: of four workers, number 2 tries 3, 0
        // and 1.
        THREADPOOL_SLOT& victim = pool.Slots()[(own.nIndex + step) % pool.nThreadNum];
        while (victim.Claim()) pool.pfnRunChunk(pool.pJob, --victim.nEndChunk, own.nIndex);
    }
}

void* WorkerMain(void* argument) {
    auto* const slot = static_cast<THREADPOOL_SLOT*>(argument);
    // Stepping back nIndex slots reaches slot 0, and the handle lies directly before it.
    THREADPOOL_HANDLE& pool = reinterpret_cast<THREADPOOL_HANDLE*>(slot - slot->nIndex)[-1];
    for (uint32_t state = 0;;) {
        Report(pool);  // the first report is the check-in
        state = AwaitNewState(pool, state);
        // Leaves without a report; EndPool relies on the join instead.
        if ((state & ~kStateToggle) == kStateExit) return nullptr;
        RunJob(pool, *slot);
    }
}

// Only the first `startedWorkers` slots hold a thread to join. The handle is destroyed after the
// joins, because workers use its mutexes until they return.
void EndPool(THREADPOOL_HANDLE& pool, int32_t startedWorkers) {
    PublishState(pool, kStateExit);
    for (const THREADPOOL_SLOT& slot : pool.Slots().first(startedWorkers)) {
        pthread_join(slot.hThread, nullptr);
    }
    std::destroy_at(&pool);
}

}  // namespace

Status THREADPOOL_GetMemSize(int32_t threadNum, int32_t* size, int32_t* alignment) {
    if (size == nullptr || alignment == nullptr) return kErrNullPointer;
    if (!InRange(threadNum, 0, kMaxThreads)) return kErrArgument;
    *size = PoolBytes(ResolveThreadNum(threadNum));
    *alignment = kMemAlignment;
    return kOk;
}

Status THREADPOOL_Create(int32_t threadNum, void* memory, int32_t size, int32_t alignment,
                         THREADPOOL_HANDLE** handle) {
    if (memory == nullptr || handle == nullptr) return kErrNullPointer;
    if (!InRange(threadNum, 0, kMaxThreads)) return kErrArgument;
    const int32_t workers = ResolveThreadNum(threadNum);
    // A count of 0 is resolved afresh here, so the size fits only if the processor count is still
    // that of the query.
    if (size != PoolBytes(workers) || alignment != kMemAlignment ||
        reinterpret_cast<uintptr_t>(memory) % kMemAlignment != 0) {
        return kErrArgument;
    }

    THREADPOOL_HANDLE& pool = *new (memory) THREADPOOL_HANDLE;
    pool.nThreadNum = workers;
    // Set before the first thread starts, which may report at once.
    pool.nPending = workers;
    for (int32_t i = 0; i < workers; ++i) {
        auto* const slot = new (&pool.Slots()[i]) THREADPOOL_SLOT{.nIndex = i};
        if (pthread_create(&slot->hThread, nullptr, WorkerMain, slot) != 0) {
            // Threads that have not yet begun to wait also see the exit, since they compare the
            // state with 0.
            EndPool(pool, i);
            return kErrArgument;
        }
    }
    // A late check-in would otherwise pass for a report on the first job.
    AwaitReports(pool);
    *handle = &pool;
    return kOk;
}

Status THREADPOOL_ParallelFor(THREADPOOL_HANDLE* pool, THREADPOOL_TASK task, void* user,
                              int32_t total, int32_t grain) {
    if (pool == nullptr || task == nullptr) return kErrNullPointer;
    const THREADPOOL_JOB job{task, user, std::max(total, 0), std::max(grain, 1)};
    // 64 bits wide, so that the products below cannot overflow.
    const int64_t chunks = DivideUp(job.nTotal, job.nGrain);

    // Between runs every worker waits for a new state, so the job can be laid out without a lock.
    const std::lock_guard run(pool->hJobMutex);
    pool->pJob = &job;
    pool->pfnRunChunk = THREADPOOL_RunChunk;
    pool->nPending = pool->nThreadNum;
    for (THREADPOOL_SLOT& slot : pool->Slots()) {
        // Ten chunks on four workers are cut at 0, 2, 5, 7 and 10. With no chunks the shares are
        // empty and the workers merely report.
        slot.nFirstChunk = static_cast<int32_t>(slot.nIndex * chunks / pool->nThreadNum);
        slot.nEndChunk = static_cast<int32_t>((slot.nIndex + 1) * chunks / pool->nThreadNum);
        slot.nRemain = slot.nEndChunk - slot.nFirstChunk;
    }
    // The job and the shares must be complete by now, as workers start on them as soon as they see
    // the new state.
    PublishState(*pool, kStateRun);
    AwaitReports(*pool);
    return kOk;
}

Status THREADPOOL_GetThreadNum(const THREADPOOL_HANDLE* pool, int32_t* threadNum) {
    if (pool == nullptr || threadNum == nullptr) return kErrNullPointer;
    *threadNum = pool->nThreadNum;
    return kOk;
}

Status THREADPOOL_SetAffinity(THREADPOOL_HANDLE* pool, uint64_t mask, int32_t mode) {
    if (pool == nullptr) return kErrNullPointer;
    // One bit for each processor: 8 of them give 0xff. The count lies between 1 and 64, so the
    // shift stays below the width of the type.
    const uint64_t allProcessors = UINT64_MAX >> (kMaxThreads - THREADPOOL_GetProcessorNum());
    if (mask == 0 || mask > allProcessors) return kErrRange;
    if (mode != kAffinityShared && mode != kAffinityPinned) return kErrProcessType;

    SetThreadAffinity(pthread_self(), mask);
    uint64_t undealt = 0;
    for (const THREADPOOL_SLOT& slot : pool->Slots()) {
        if (undealt == 0) undealt = mask;
        // Isolates the lowest bit not yet dealt. When none is left the mask is dealt again, so
        // 0b0110 gives three workers processors 1, 2 and 1.
        const uint64_t lowest = undealt & ~(undealt - 1);
        undealt ^= lowest;
        SetThreadAffinity(slot.hThread, mode == kAffinityShared ? mask : lowest);
    }
    pool->nCpuMask = mask;
    return kOk;
}

int32_t THREADPOOL_GetProcessorNum() {
    // The lower bound also covers a failed count, for which sysconf returns -1.
    return std::clamp(CountProcessors(), 1, kMaxThreads);
}

Status THREADPOOL_Destroy(THREADPOOL_HANDLE* pool) {
    if (pool == nullptr) return kErrNullPointer;
    EndPool(*pool, pool->nThreadNum);
    return kOk;
}

}  // namespace pixtune
