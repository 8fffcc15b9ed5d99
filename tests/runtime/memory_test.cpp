/*
 * Checks that a memory layout is measured and placed alike, and that faulty memory tables are told
 * apart. Walk goes once through MeasurePlan to add up bytes and once over a real MemoryPlan to
 * hand out pointers, so both results come from the same sequence of takes. RequestMemory turns
 * sizes into table entries or an overflow status, and ALG_CheckMemTab then judges copies of a good
 * table with one entry spoiled. With the address sanitizer on, the gaps around the pieces are
 * probed as well.
 */
#include <gtest/gtest.h>
#include <sanitizer/asan_interface.h>

#include "runtime/memory_plan.h"
#include "runtime/memory_table.h"
#include "support/library.h"

namespace pixtune {
namespace {

struct Pieces {
    Plane<uint16_t> plane;
    int32_t* line;
};

// Members of a braced list are evaluated left to right, so the plane is always taken before the
// line; the offsets expected below depend on that order.
Pieces Walk(MemoryPlan& plan, int64_t width, int64_t height) {
    return {plan.TakePlane<uint16_t>(width, height), plan.Take<int32_t>(width)};
}

TEST(MemoryPlan, PlacesWhatItMeasured) {
    // The plane needs 13 * 5 * 2 = 130 bytes and takes up 256; the line needs 13 * 4 = 52 and
    // takes up 128.
    ASSERT_EQ(MeasurePlan(Walk, 13, 5), 256U + 128U);

    const test::GuardedBuffer block(384);
    MemoryPlan plan({block.data(), block.size()});
    const Pieces pieces = Walk(plan, 13, 5);
    EXPECT_TRUE(plan.Fits());
    EXPECT_EQ(static_cast<void*>(pieces.plane.data), block.data());
    EXPECT_EQ(static_cast<void*>(pieces.line), block.data() + 256);

    // The two pieces use up all 384 bytes, so even one more byte gives null and turns Fits()
    // false.
    EXPECT_EQ(plan.Take<uint8_t>(1), nullptr);
    EXPECT_FALSE(plan.Fits());
}

#ifdef __SANITIZE_ADDRESS__
#define PIXTUNE_TEST_POISONING
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PIXTUNE_TEST_POISONING
#endif
#endif

#ifdef PIXTUNE_TEST_POISONING
// The sizes are those of every build; only the bytes between and after the pieces are fenced off.
TEST(MemoryPlan, PoisonsTheSlackOfItsPiecesUnderTheSanitizer) {
    const test::GuardedBuffer block(384);
    MemoryPlan plan({block.data(), block.size()});
    const Pieces pieces = Walk(plan, 13, 5);
    EXPECT_EQ(__asan_region_is_poisoned(pieces.plane.data, 13 * 5 * 2), nullptr);
    EXPECT_EQ(__asan_region_is_poisoned(pieces.line, 13 * 4), nullptr);
    // 130 is the first byte after the plane and 255 the last before the line; 308 = 256 + 52
    // follows the line, and 383 ends the block.
    for (const size_t slack : {130, 200, 255, 308, 383}) {
        EXPECT_TRUE(__asan_address_is_poisoned(block.data() + slack)) << slack;
    }

    // A plan laid over the same block again claims its own pieces.
    MemoryPlan again({block.data(), block.size()});
    EXPECT_EQ(__asan_region_is_poisoned(again.TakeBlock(300).data(), 300), nullptr);
    EXPECT_TRUE(__asan_address_is_poisoned(block.data() + 300));
}
#endif

TEST(MemoryPlan, OverflowReachesTheSizeQuery) {
    MemTab table{};
    EXPECT_EQ(MeasurePlan(Walk, 65536, 65536), (uint64_t{2} << 32) + 4 * 65536);
    // The plane alone would need 2^65 bytes, which no uint64_t can hold, so a wrapped measurement
    // must not pass for a small request.
    EXPECT_EQ(RequestMemory(table, 128, MeasurePlan(Walk, int64_t{1} << 32, int64_t{1} << 32)),
              kErrOverflow);
    // The sum, 2^63, would still fit in a uint64_t but is refused all the same.
    EXPECT_EQ(RequestMemory(table, uint64_t{1} << 62, uint64_t{1} << 62), kErrOverflow);
}

TEST(MemoryTable, CheckFindsTheFirstFaultyEntry) {
    MemTab good{};
    ASSERT_EQ(RequestMemory(good, 100, 129), kOk);
    EXPECT_EQ(good[kScratchEntry].nSize, 256U);
    const auto blocks = test::Allocate(good);
    void* const misaligned = blocks[1].data() + 64;

    // Spoils a fresh copy on each call, so no fault carries over to the next check.
    const auto check = [&](auto spoil) {
        MemTab table = good;
        spoil(table);
        return ALG_CheckMemTab(table.data(), kMemTabEntries, kMemAlignment);
    };
    EXPECT_EQ(check([&](MemTab& t) { t[5] = {0, 3, 7, misaligned, nullptr, 4}; }), kOk);
    EXPECT_EQ(check([](MemTab& t) { t[3].nSize = 128; }), kErrMemNull);
    EXPECT_EQ(check([](MemTab& t) { t[1].nAlignment = 64; }), kErrMemAlignment);
    EXPECT_EQ(check([&](MemTab& t) { t[1].pBase = misaligned; }), kErrMemBaseUnaligned);
    // A misaligned second base is let through here, but is an error once nMemKind is 4, as the
    // next check shows.
    EXPECT_EQ(check([&](MemTab& t) { t[1].pBase2 = misaligned; }), kOk);
    EXPECT_EQ(check([&](MemTab& t) { t[1].pBase2 = misaligned, t[1].nMemKind = 4; }),
              kErrMemBaseUnaligned);
    EXPECT_EQ(ALG_CheckMemTab(good.data(), 0, kMemAlignment), kErrNullPointer);

    uint64_t size = 0;
    const uint64_t tooLittle = 127;
    EXPECT_EQ(ALG_GetContextSize(nullptr, &tooLittle, &size), kErrMemTooSmall);
    const uint64_t justEnough = 128;
    EXPECT_EQ(ALG_GetContextSize(nullptr, &justEnough, &size), kOk);
    EXPECT_EQ(size, 128U);
    EXPECT_EQ(ALG_GetContextSize(nullptr, &kMaxMemSize, &size), kOk);
    EXPECT_EQ(size, 128U);
}

}  // namespace
}  // namespace pixtune
