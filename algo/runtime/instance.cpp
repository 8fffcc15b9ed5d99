/*
 * Tests whether a thread count suits a pool, which a count of 1 does without, and ends instances
 * without freeing anything.
 */
#include "runtime/instance.h"

namespace pixtune {

bool ThreadsMatchPool(int32_t threadNum, const THREADPOOL_HANDLE* pool) {
    int32_t workers = 0;
    return threadNum == 1 ||
           (THREADPOOL_GetThreadNum(pool, &workers) == kOk && workers == threadNum);
}

Status ALG_Destroy(void* handle) {
    return handle == nullptr ? kErrNullPointer : kOk;
}

}  // namespace pixtune
