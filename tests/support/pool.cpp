/*
 * Asks the library how much memory a pool needs, builds the pool inside a guarded buffer, and
 * destroys it before that buffer goes.
 */
#include "support/pool.h"

#include <gtest/gtest.h>

#include "support/status.h"

namespace pixtune::test {

Pool::Pool(int threads) : threads_(threads) {
    int32_t size = 0;
    int32_t alignment = 0;
    EXPECT_EQ(THREADPOOL_GetMemSize(threads, &size, &alignment), kOk);
    memory_.emplace(size, Guard::kStart);
    EXPECT_EQ(THREADPOOL_Create(threads, memory_->data(), size, alignment, &handle_), kOk);
}

Pool::~Pool() {
    EXPECT_EQ(THREADPOOL_Destroy(handle_), kOk);
}

}  // namespace pixtune::test
