/*
 * Exercises the thread pool through ForRows and through the THREADPOOL_ functions beneath it. The
 * tests record which rows or chunks reach which worker and compare that with the exact split due,
 * including empty, negative and very wide ranges. Several use plain, unlocked variables on
 * purpose: they hold only if a row is run once, if jobs do not overlap and if a call returns after
 * its work is done. The rest covers stealing, the memory a pool is built in and the pinning of
 * workers to processors.
 */
#include "runtime/thread_pool.h"

#include <gmock/gmock.h>
#include <sched.h>

#include <array>
#include <atomic>
#include <latch>
#include <thread>
#include <tuple>
#include <vector>

#include "runtime/row_split.h"
#include "support/pool.h"
#include "support/processors.h"
#include "support/status.h"

namespace pixtune {
namespace {

using testing::Each;
using testing::ElementsAre;

TEST(ThreadPool, RunsEveryRowOnceAndNeverOnTheCaller) {
    const std::thread::id caller = std::this_thread::get_id();
    for (const int threads : {2, 3, 64}) {
        const test::Pool pool(threads);
        for (const int rows : {0, 1, 10, 1000}) {
            // Grains of -1 and 0 count as 1, and INT32_MAX puts all rows in one band. With 10 rows
            // and a grain of 4 the bands hold 4, 4 and 2 rows.
            for (const int grain : {-1, 0, 1, 4, INT32_MAX}) {
                std::vector<int> visits(rows);
                ForRows(pool.GetWorkers(), rows, grain, [&](int first, int count, int worker) {
                    EXPECT_NE(std::this_thread::get_id(), caller);
                    EXPECT_LT(worker, threads);
                    EXPECT_EQ(count, std::min(std::max(grain, 1), rows - first));
                    for (int y = first; y < first + count; ++y) ++visits[y];
                });
                // This needs no atomics as long as each row goes to one worker and ForRows waits
                // for them all. With 0 rows the vector is empty and the check holds trivially.
                EXPECT_THAT(visits, Each(1));
            }
        }
    }
}

// The grain of 4 is passed over and all 10 rows come as one band. It runs on the calling thread,
// so the vector needs no lock.
TEST(ThreadPool, OneThreadMeansOneBandOnTheCaller) {
    const test::Pool pool(1);
    std::vector<int> bands;
    // The init capture is evaluated here, on the calling thread, before any band runs; inside the
    // body the same call would compare a thread with itself.
    ForRows(pool.GetWorkers(), 10, 4,
            [&, caller = std::this_thread::get_id()](int, int count, int) {
                EXPECT_EQ(std::this_thread::get_id(), caller);
                bands.push_back(count);
            });
    EXPECT_THAT(bands, ElementsAre(10));
}

TEST(ThreadPool, OneWorkerRunsTheChunksInOrderAndTheLastIsShort) {
    const test::Pool pool(1);
    std::vector<std::tuple<int, int, int>> chunks;
    // A lambda without captures converts to the plain function pointer that the call takes, so the
    // vector has to travel through the user pointer.
    const THREADPOOL_TASK record = [](void* user, int32_t start, int32_t count, int32_t worker) {
        static_cast<decltype(chunks)*>(user)->emplace_back(start, count, worker);
        return int32_t{-1};  // ignored
    };
    EXPECT_EQ(THREADPOOL_ParallelFor(pool.Handle(), record, &chunks, 10, 4), kOk);
    EXPECT_THAT(chunks, ElementsAre(std::tuple(0, 4, 0), std::tuple(4, 4, 0), std::tuple(8, 2, 0)));

    chunks.clear();
    // A negative count is no error: it is treated as an empty range and the task is never called.
    EXPECT_EQ(THREADPOOL_ParallelFor(pool.Handle(), record, &chunks, -5, 4), kOk);
    EXPECT_TRUE(chunks.empty());
    EXPECT_EQ(THREADPOOL_ParallelFor(nullptr, record, &chunks, 10, 4), kErrNullPointer);
    EXPECT_EQ(THREADPOOL_ParallelFor(pool.Handle(), nullptr, &chunks, 10, 4), kErrNullPointer);
}

// 2^25 chunks on 64 workers: the last range ends at 64 x 2^25, beyond 32 bits.
TEST(ThreadPool, SplitsRangesWiderThanThirtyTwoBits) {
    const test::Pool pool(kMaxThreads);
    // Each worker adds to its own element, so no atomics are needed, and the alignment keeps two
    // workers from writing to the same 64 bytes.
    struct alignas(64) Tally {
        int64_t items = 0;
        bool misplaced = false;
    };
    std::array<Tally, kMaxThreads> tallies{};
    const THREADPOOL_TASK count = [](void* user, int32_t start, int32_t items, int32_t worker) {
        Tally& tally = (*static_cast<std::array<Tally, kMaxThreads>*>(user))[worker];
        tally.items += items;
        // A start that wrapped past 32 bits would show up as negative or off the 64-item grid.
        tally.misplaced |= start < 0 || start % 64 != 0;
        return int32_t{0};
    };
    ASSERT_EQ(THREADPOOL_ParallelFor(pool.Handle(), count, &tallies, INT32_MAX, 64), kOk);
    int64_t items = 0;
    for (const Tally& tally : tallies) {
        items += tally.items;
        EXPECT_FALSE(tally.misplaced);
    }
    // INT32_MAX is 64 * (2^25 - 1) + 63, so the last chunk is one item short; rounding the range
    // up or down would change this sum.
    EXPECT_EQ(items, INT32_MAX);
}

TEST(ThreadPool, IdleWorkersStealFromOneThatIsStuck) {
    const test::Pool pool(2);
    // Counts the seven rows other than row 0. The worker on row 0 waits for all of them, so the
    // other worker has to take rows 1 to 3 from it; without stealing the test would hang rather
    // than fail.
    std::latch othersDone(7);
    ForRows(pool.GetWorkers(), 8, 1, [&](int row, int, int) {
        if (row == 0) {
            othersDone.wait();  // rows 1 to 3 lie behind this one in the same worker's range
        } else {
            othersDone.count_down();
        }
    });
}

TEST(ThreadPool, JobsFromSeveralThreadsTakeTurns) {
    const test::Pool pool(4);
    // Plain integers, so two jobs running at the same time could lose increments. Taking turns
    // gives 4 callers * 100 jobs = 400 visits to each row.
    std::vector<int> visits(50);
    {
        // The threads join when this vector goes out of scope, which has to happen before the
        // visits are read.
        std::vector<std::jthread> callers;
        for (int i = 0; i < 4; ++i) {
            callers.emplace_back([&] {
                for (int job = 0; job < 100; ++job) {
                    ForRows(pool.GetWorkers(), 50, 1, [&](int row, int, int) { ++visits[row]; });
                }
            });
        }
    }
    EXPECT_THAT(visits, Each(400));
}

TEST(ThreadPool, WantsExactlyTheMemoryItAskedFor) {
    int32_t size = 0;
    int32_t alignment = 0;
    EXPECT_EQ(THREADPOOL_GetMemSize(65, &size, &alignment), kErrArgument);
    EXPECT_EQ(THREADPOOL_GetMemSize(-1, &size, &alignment), kErrArgument);
    EXPECT_EQ(THREADPOOL_GetMemSize(2, nullptr, &alignment), kErrNullPointer);
    EXPECT_EQ(THREADPOOL_GetMemSize(65, &size, nullptr), kErrNullPointer);  // pointers come first
    ASSERT_EQ(THREADPOOL_GetMemSize(3, &size, &alignment), kOk);
    EXPECT_EQ((size - 3 * 64) % 128, 0);

    // The extra 128 bytes keep the calls with size + 1, or with a base 64 bytes further on, inside
    // the buffer.
    const test::GuardedBuffer memory(size + 128, test::Guard::kStart);
    THREADPOOL_HANDLE* pool = nullptr;
    EXPECT_EQ(THREADPOOL_Create(3, memory.data(), size + 1, 128, &pool), kErrArgument);
    EXPECT_EQ(THREADPOOL_Create(3, memory.data(), size, 64, &pool), kErrArgument);
    EXPECT_EQ(THREADPOOL_Create(3, memory.data() + 64, size, 128, &pool), kErrArgument);
    EXPECT_EQ(THREADPOOL_Create(3, nullptr, size, 128, &pool), kErrNullPointer);
    EXPECT_EQ(THREADPOOL_Create(65, memory.data(), size, 128, nullptr), kErrNullPointer);
    // The failed calls above must have left the handle null.
    EXPECT_EQ(THREADPOOL_Destroy(pool), kErrNullPointer);

    int32_t workers = 0;
    // A pool asked for 0 threads gets one worker per processor. The temporary pool lives until the
    // end of this statement, long enough for the call.
    ASSERT_EQ(THREADPOOL_GetThreadNum(test::Pool(0).Handle(), &workers), kOk);
    EXPECT_EQ(workers, THREADPOOL_GetProcessorNum());
}

TEST(ThreadPool, PinsWorkersToTheMasksProcessorsInTurn) {
    const test::Pool pool(4);
    EXPECT_EQ(THREADPOOL_SetAffinity(pool.Handle(), 0, 3), kErrRange);
    EXPECT_EQ(THREADPOOL_SetAffinity(pool.Handle(), 1, 3), kErrProcessType);
    // Tests the bit of the first processor that the machine lacks. With 64 processors there is no
    // such bit, and shifting by 64 would be undefined.
    if (const int processors = THREADPOOL_GetProcessorNum(); processors < 64) {
        EXPECT_EQ(THREADPOOL_SetAffinity(pool.Handle(), uint64_t{1} << processors, 1), kErrRange);
    }

    const test::KeepProcessors processors;
    // Sets one bit per processor: with 4 of them, the shift by 60 leaves 0b1111.
    const uint64_t allProcessors = UINT64_MAX >> (64 - THREADPOOL_GetProcessorNum());
    EXPECT_EQ(THREADPOOL_SetAffinity(pool.Handle(), allProcessors, kAffinityShared), kOk);
    if (!processors.Has(0) || !processors.Has(2)) {
        GTEST_SKIP() << "needs processors 0 and 2";
    }
    ASSERT_EQ(THREADPOOL_SetAffinity(pool.Handle(), 0b101, kAffinityPinned), kOk);
    // Holds each worker on its row until all four have one, so no worker can take two rows and
    // every element of processorOf gets written.
    std::latch allRunning(4);
    std::vector<int> processorOf(4);
    ForRows(pool.GetWorkers(), 4, 1, [&](int, int, int worker) {
        processorOf[worker] = sched_getcpu();
        allRunning.arrive_and_wait();
    });
    // The mask 0b101 names processors 0 and 2, and four workers go round them twice.
    EXPECT_THAT(processorOf, ElementsAre(0, 2, 0, 2));
}

}  // namespace
}  // namespace pixtune
