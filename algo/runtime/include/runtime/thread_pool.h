// A fixed set of worker threads that lives in the caller's memory and never allocates.
// Kernels reach it through ForRows (row_split.h).
#pragma once

#include <cstdint>

#include "runtime/status.h"

namespace pixtune {

inline constexpr int32_t kMaxThreads = 64;

// Modes of THREADPOOL_SetAffinity. The calling thread gets the whole mask in both.
inline constexpr int32_t kAffinityShared = 1;  // every worker gets the whole mask
inline constexpr int32_t kAffinityPinned = 2;  // workers are dealt the mask's processors in turn

struct THREADPOOL_HANDLE;

// Processes items nStart to nStart + nCount - 1 on worker nWorker. The result is ignored.
using THREADPOOL_TASK = int32_t (*)(void* pUser, int32_t nStart, int32_t nCount, int32_t nWorker);

// A thread count of 0 means one worker for each processor.
Status THREADPOOL_GetMemSize(int32_t threadNum, int32_t* size, int32_t* alignment);

// Starts the workers in `memory`, whose size and alignment must be exactly those of the query.
// A failed call leaves no thread running.
Status THREADPOOL_Create(int32_t threadNum, void* memory, int32_t size, int32_t alignment,
                         THREADPOOL_HANDLE** handle);

// Runs `task` over `total` items in chunks of `grain` (at least 1) and waits for all of them.
// Any chunk may run on any worker, and none runs on the calling thread. Calls from several threads
// take turns; a task must not call it on its own pool.
Status THREADPOOL_ParallelFor(THREADPOOL_HANDLE* pool, THREADPOOL_TASK task, void* user,
                              int32_t total, int32_t grain);

Status THREADPOOL_GetThreadNum(const THREADPOOL_HANDLE* pool, int32_t* threadNum);

// `mask` must name at least one processor, and only ones that exist.
Status THREADPOOL_SetAffinity(THREADPOOL_HANDLE* pool, uint64_t mask, int32_t mode);

// Logical processors, at most kMaxThreads.
int32_t THREADPOOL_GetProcessorNum();

// Ends and joins the workers; the memory stays the caller's. No job may be running.
Status THREADPOOL_Destroy(THREADPOOL_HANDLE* pool);

}  // namespace pixtune
