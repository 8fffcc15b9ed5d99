// Memory, configuration and the checks of the process call.
#include <gmock/gmock.h>

#include <functional>

#include "fixture.h"

namespace pixtune::superres {
namespace {

using test::Image;

TEST(SuperResCreate, AsksForTheTablesAndAWorkArea) {
    const Rescaler rescaler({101, 61}, 1000);
    EXPECT_EQ(rescaler.Memory()[0].nSize, 256U + (1664 + 1024 + 128) + 4224 + 1024);
    // One area is 101 * 61 = 6161 bytes, rounded up to 49 * 128 = 6272, and the work area holds
    // two of them.
    EXPECT_EQ(rescaler.Memory()[1].nSize, 128U + 2 * 6272);

    MemTab table{};
    KRAISP_SUPERRES_CREATE_PARAM param{65536, 65536, 1, 1};
    EXPECT_EQ(KRAISP_SUPERRES_GetMemSize(&param, &table), kOk);
    // 65536 * 65536 * 2 is 2^33, so the size must be worked out in 64 bits.
    EXPECT_EQ(table[1].nSize, 128 + (1ULL << 33));
    param.nWidth = param.nHeight = INT32_MAX;
    EXPECT_EQ(KRAISP_SUPERRES_GetMemSize(&param, &table), kErrOverflow);
}

TEST(SuperResCreate, RefusesBadRecordsAndShortMemory) {
    const KRAISP_SUPERRES_CREATE_PARAM good{8, 8, 1, 1};
    MemTab table{};
    ASSERT_EQ(KRAISP_SUPERRES_GetMemSize(&good, &table), kOk);
    const auto blocks = test::Allocate(table);
    SuperResContext* handle = nullptr;

    const test::Pool pool(1);
    // Each record differs from the good one in the field at fault. Only the first element has to
    // name its type, and the bare braces after it follow.
    for (const KRAISP_SUPERRES_CREATE_PARAM& bad : {KRAISP_SUPERRES_CREATE_PARAM{8, 8, 3, 1},
                                                    {7, 8, 1, 1},
                                                    {8, 7, 1, 1},
                                                    {8, 8, 1, 0},
                                                    {8, 8, 1, 65, {}, pool.Handle()}}) {
        // Measures into a table of its own, so that Create below still gets the valid one and only
        // the record can be to blame.
        MemTab unused{};
        EXPECT_EQ(KRAISP_SUPERRES_GetMemSize(&bad, &unused), kErrCreateParam);
        EXPECT_EQ(KRAISP_SUPERRES_Create(&bad, &table, &handle), kErrCreateParam);
    }
    for (const int entry : {kPersistentEntry, kScratchEntry}) {
        // One byte too few in either entry is enough for a refusal. The blocks themselves are
        // untouched, so the good call further down can use them.
        MemTab shortTable = table;
        --shortTable[entry].nSize;
        EXPECT_EQ(KRAISP_SUPERRES_Create(&good, &shortTable, &handle), kErrMemTooSmall);
    }
    EXPECT_EQ(KRAISP_SUPERRES_Create(&good, &table, nullptr), kErrNullPointer);
    EXPECT_EQ(KRAISP_SUPERRES_Create(&good, &table, &handle), kOk);

    // The pool's own status: this instance has none.
    const KRAISP_CPU_MASK_PARAM mask{1};
    EXPECT_EQ(KRAISP_SUPERRES_SetConfig(handle, kConfigCpuMask, &mask, 40), kErrNullPointer);
}

// An RGB source of 100 x 60 at scale 1500, which is due to give 66 x 40. The output is described
// as mono at first, so a test can see the call correct its type.
class SuperResProcess : public testing::Test {
protected:
    Image<uint8_t, 3> src = Image<uint8_t, 3>::Flat(100, 60, 9);
    Image<uint8_t, 3> dst{100, 60};
    KRAISP_SUPERRES_IN in{src.Describe(kRgb8), {0, 0, 100, 60}};
    KRAISP_SUPERRES_OUT out{dst.Describe(kMono8)};
    Rescaler rescaler{{100, 60}, 1500};
};

TEST_F(SuperResProcess, KeysHaveTheirRangesAndDefaults) {
    EXPECT_EQ(rescaler.TrySet(kKeyInterMethod, 0), kErrRange);
    EXPECT_EQ(rescaler.TrySet(kKeyInterMethod, 3), kErrRange);
    EXPECT_EQ(rescaler.TrySet(kKeyScale, 999), kErrRange);
    EXPECT_EQ(rescaler.TrySet(kKeyScale, 2801), kErrRange);

    // Applies a configuration and reads it back through a by-phase init, which reports the method
    // and scale in force.
    const auto configure = [&](uint32_t type, const void* record, uint64_t size) {
        EXPECT_EQ(KRAISP_SUPERRES_SetConfig(rescaler.Handle(), type, record, size), kOk);
        EXPECT_EQ(rescaler.Init(kByPhase, in), kOk);
        return std::pair(rescaler.info.InterMethod, rescaler.info.Scale);
    };
    const KRAISP_CONFIG_PARAM_LIST list{2, {{0x03060001, 2}, {0x03060002, 2800}}};
    EXPECT_EQ(configure(kConfigKeyList, &list, sizeof(list)), std::pair(2, 2800));
    EXPECT_EQ(configure(kConfigDefaults, nullptr, 0), std::pair(1, 1000));
}

TEST_F(SuperResProcess, ChecksComeInOrder) {
    // Each fault joins those before it, and is found first.
    struct Fault {
        std::function<void()> make;
        Status ofInit, ofResample;
    };
    // The faults pile up and are never undone, so the last ones in the list are those checked
    // first. The output pointer and the stride matter only to resampling, so for them an init goes
    // on reporting the bad region.
    const Fault faults[] = {
        {[&] {
             // 93 + 8 = 101 is one column too many, while 52 + 8 = 60 just fits.
             in.roi = {93, 52, 8, 8};
         },
         kErrRegion, kErrRegion},
        {[&] {
             // Inside the image, but 7 rows are one short of the smallest side accepted.
             in.roi = {0, 0, 100, 7};
         },
         kErrRegion, kErrRegion},
        {[&] {
             // 1 + INT32_MAX overflows a 32-bit sum, and a wrapped result must not pass as lying
             // inside the image.
             in.roi = {1, 0, INT32_MAX, 8};
         },
         kErrRegion, kErrRegion},
        {[&] { out.image.pPlane[0] = nullptr; }, kErrRegion, kErrImageNull},
        {[&] { ++in.image.nStride[0]; }, kErrRegion, kErrImageStride},
        {[&] { ++in.image.nHeight; }, kErrImageSize, kErrImageSize},
        {[&] { in.image.enDataType = kBgr8; }, kErrDataType, kErrDataType},
    };
    for (const auto& [make, ofInit, ofResample] : faults) {
        make();
        for (const Resampler& resampler : kResamplers) {
            EXPECT_EQ(rescaler.Init(resampler, in), ofInit);
            EXPECT_EQ(rescaler.Process(resampler.resample, in, out), ofResample);
        }
    }
    // None of the refused calls has touched the output description, which still has its first
    // width.
    EXPECT_EQ(out.image.nWidth, 100);
    // All the faults are still in place, so an unknown process type is found before any of them.
    EXPECT_EQ(rescaler.Process(7, in, out), kErrProcessType);
}

TEST_F(SuperResProcess, EachResamplerNeedsItsOwnInitButOfAnyDataType) {
    KRAISP_SUPERRES_IN mono = in;
    mono.image.enDataType = kMono8;
    for (const Resampler& resampler : kResamplers) {
        // Also fails in later rounds, when another resampler has been prepared. Unlike the faulty
        // records in the test above, this failure does rewrite the output: the type becomes that
        // of the input and the size 0 x 0.
        EXPECT_EQ(rescaler.Process(resampler.resample, in, out), kErrNullPointer);
        EXPECT_EQ(out.image.enDataType, kRgb8);
        EXPECT_EQ(out.image.Size(), (KRAISP_SIZE{0, 0}));
        EXPECT_EQ(rescaler.Init(resampler, mono), kOk);
        // The init saw a mono image and this call passes RGB, which is allowed since only the
        // geometry was prepared.
        EXPECT_EQ(rescaler.Process(resampler.resample, in, out), kOk);
        EXPECT_EQ(out.image.Size(), (KRAISP_SIZE{66, 40}));
    }
}

TEST_F(SuperResProcess, OnlyTheFloatResamplerIsBoundToTheGeometryOfItsInit) {
    for (const Resampler& resampler : kResamplers) ASSERT_EQ(rescaler.Init(resampler, in), kOk);
    // Runs all three resamplers and lists the widths they report; a width of 0 has to go with
    // kErrNullPointer.
    const auto outputWidths = [&] {
        std::vector<int> widths;
        for (const Resampler& resampler : kResamplers) {
            const Status status = rescaler.Process(resampler.resample, in, out);
            EXPECT_EQ(status, out.image.nWidth == 0 ? kErrNullPointer : kOk);
            widths.push_back(out.image.nWidth);
        }
        return widths;
    };
    in.roi = {70, 0, 30, 60};
    // For a region 30 wide, four-tap refuses, by-distance follows with 30 / 1.5 = 20 columns, and
    // by-phase keeps the 66 of its init.
    EXPECT_THAT(outputWidths(), testing::ElementsAre(0, 20, 66));
    in.roi = {0, 0, 100, 60};
    rescaler.Set(kKeyScale, 1250);
    // By-distance takes up the new scale at once, 100 / 1.25 = 80, while by-phase keeps 66 until
    // its next init.
    EXPECT_THAT(outputWidths(), testing::ElementsAre(0, 80, 66));
}

TEST_F(SuperResProcess, ThePhaseTableIsHandedOut) {
    const KRAISP_SUPERRES_Q11_INFO& info = rescaler.info;
    // The count is 100 / gcd(scale / 10, 100): for 1250 the divisor is 25, leaving 4 phases, and
    // for 2000 it is 100, leaving 1. One more entry closes the table, at 8 bytes each.
    for (const auto& [scale, phases] : {std::pair{1010, 100}, {1250, 4}, {2800, 5}, {2000, 1}}) {
        rescaler.Set(kKeyScale, scale);
        ASSERT_EQ(rescaler.Init(kByPhase, in), kOk);
        EXPECT_EQ(info.nPhaseCount, phases);
        EXPECT_EQ(info.nTableBytes, 8 * (phases + 1));
    }
    // The loop ended at scale 2000, so 100 x 60 becomes 50 x 30. The stride is one per column even
    // though the input has three channels.
    EXPECT_EQ(std::tuple(info.nOutWidth, info.nOutHeight, info.nOutStride), std::tuple(50, 30, 50));
    // With one phase, entry 1 is the closing one. Its weights are cut, not rounded, to 341, 1365
    // and 341, which add up to 2047 instead of 2048.
    EXPECT_THAT(rescaler.phaseTable[1], testing::ElementsAre(2048 / 6, 2048 * 2 / 3, 2048 / 6, 0));

    EXPECT_EQ(rescaler.Process(kProcessInitQ11, in, KRAISP_SUPERRES_Q11_INFO{}), kErrNullPointer);
    // The key accepts 1005, but the phase table works only for multiples of 10, so the init is
    // what refuses it.
    rescaler.Set(kKeyScale, 1005);
    EXPECT_EQ(rescaler.Init(kByPhase, in), kErrScaleStep);
}

}  // namespace
}  // namespace pixtune::superres
