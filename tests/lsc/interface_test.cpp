// The size query, the create call, the keys and the checks of the process call.
#include "context.h"
#include "fixture.h"

namespace pixtune::lsc {
namespace {

// Each expected count is 2 * (sections + 2). For 640 by 480 with 16 by 12 sections that is 2 * 18
// = 36 and 2 * 14 = 28, and the block takes 2 * 36 * 28 + 400 = 2416 bytes.
TEST(LscSizeQuery, FitsTheSectionCountsToTheImage) {
    struct Case {
        KRAISP_SIZE image, requested, counts;
    };
    const Case cases[] = {
        {{640, 480}, {16, 12}, {36, 28}},      {{64, 64}, {2, 2}, {16, 8}},  // too few: 6 across
        {{64, 64}, {1, 3}, {6, 36}},          // 11 down, which is 16 of two cells each
        {{16, 16}, {0, 0}, {20, 6}},          // 11 across do not fit
        {{20, 18}, {-1, 0x10003}, {24, 10}},  // read as 65535 and 3
        {{65535, 16}, {32767, 1}, {65538, 6}},
    };
    for (const auto& [image, requested, counts] : cases) {
        ORN_LSC_CREATE_PARAM param{image.nWidth,      image.nHeight,  requested.nWidth,
                                   requested.nHeight, kModeCalibrate, kMono8};
        // The base starts out non-null, so the null check below shows that the query clears it.
        ORN_LSC_MEMTAB memory{&param};
        ASSERT_EQ(ORN_LSC_GetMemSize(&param, &memory), kOk);
        EXPECT_EQ(param.nSecNumW, counts.nWidth);
        EXPECT_EQ(param.nSecNumH, counts.nHeight);
        EXPECT_EQ(memory.nSize, 2U * counts.nWidth * counts.nHeight + 400);
        EXPECT_EQ(memory.nAlignment, 128U);
        EXPECT_EQ(memory.pBase, nullptr);
    }
}

// The records with two faults fix the order of the checks: the image size is judged before the
// data type, and the data type before the mode. 0x10010 would pass as 16 if it were cut to 16
// bits, which does happen to section counts. In the last record 30000 sections make 60004 counts
// each way, and two bytes for each product pass 32 bits.
TEST(LscSizeQuery, RefusesBadRecordsAndLeavesThemAlone) {
    const std::pair<ORN_LSC_CREATE_PARAM, Status> cases[] = {
        {{15, 16, 4, 4, kModeCalibrate, kRgb8}, kErrImageSize},
        {{16, -16, 4, 4, kModeCorrect, kMono8}, kErrImageSize},
        {{0x10010, 16, 4, 4, kModeCorrect, kMono8}, kErrImageSize},
        {{16, 16, 4, 4, Mode{2}, kRgb8}, kErrDataType},
        {{16, 16, 4, 4, Mode{2}, kMono8}, kErrRange},
        {{65535, 65535, 30000, 30000, kModeCalibrate, kMono8}, kErrOverflow},
    };
    ORN_LSC_MEMTAB memory{};
    for (const auto& [given, status] : cases) {
        ORN_LSC_CREATE_PARAM param = given;
        EXPECT_EQ(ORN_LSC_GetMemSize(&param, &memory), status);
        EXPECT_EQ(param.nSecNumW, given.nSecNumW);
    }
    EXPECT_EQ(ORN_LSC_GetMemSize(nullptr, &memory), kErrNullPointer);
}

// Across, six sections of 10 pixels cover 60 of the 64, so the grid starts at 2 and leaves 2 at
// the far side. Down, two sections of 32 fill the image and the origin is 0. The section numbers 8
// and 4 include two more than these.
TEST(LscCreate, CentresTheGridOnEvenPixels) {
    const Instance instance(kModeCalibrate, kMono8, {64, 64}, {2, 2});
    const auto& [columns, rows] = instance.Handle()->grid;
    EXPECT_EQ(std::tuple(columns.sections, columns.length, columns.origin), std::tuple(8, 10, 2));
    EXPECT_EQ(std::tuple(rows.sections, rows.length, rows.origin), std::tuple(4, 32, 0));
}

// The good record needs 2 * 16 * 8 + 400 = 656 bytes, exactly the block. Counts of 38 by 6 would
// need 856, yet the answer concerns the counts and not the size.
TEST(LscCreate, RefusesWhatTheSizeQueryWouldNotHaveGiven) {
    const test::GuardedBuffer block(656);
    LscState* handle = nullptr;
    const auto create = [&](const ORN_LSC_CREATE_PARAM& param, void* base, uint32_t size) {
        const ORN_LSC_MEMTAB memory{base, size};
        return ORN_LSC_Create(&param, &memory, &handle);
    };
    const ORN_LSC_CREATE_PARAM good{64, 64, 16, 8, kModeCalibrate, kMono8};
    EXPECT_EQ(ORN_LSC_Create(&good, nullptr, &handle), kErrNullPointer);
    EXPECT_EQ(create(good, nullptr, 656), kErrNullPointer);
    EXPECT_EQ(create({64, 64, 0, 0, kModeCorrect, kMono8}, block.data(), 143), kErrOverflow);
    EXPECT_EQ(create(good, block.data(), 399), kErrOverflow);
    EXPECT_EQ(create({64, 64, 16, 8, kModeCalibrate, kRgb8}, block.data(), 656), kErrCreateParam);
    EXPECT_EQ(create({64, 64, 2, 2, kModeCalibrate, kMono8}, block.data(), 656), kErrCreateParam);
    EXPECT_EQ(create({64, 64, 38, 6, kModeCalibrate, kMono8}, block.data(), 656), kErrCreateParam);
    // None of the refused calls may have written the handle.
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(create(good, block.data(), 656), kOk);
}

// Each key is tried at both ends of its range and one step outside them. The 16383 of key 21 is
// the largest 14-bit sample, in line with the instance's data type.
TEST(LscKeys, HaveTheirRanges) {
    struct Range {
        uint32_t key;
        int32_t min, max;
    };
    Instance instance(kModeCalibrate, kBayerGb14, {16, 16});
    for (const auto& [key, min, max] :
         {Range{20, 0, 2}, {21, 0, 16383}, {24, 1, 5}, {25, 1, 16}, {32, 0, 1}, {33, 1, 8}}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(instance.TrySet(key, min - 1), kErrRange);
        EXPECT_EQ(instance.TrySet(key, min), kOk);
        EXPECT_EQ(instance.TrySet(key, max), kOk);
        EXPECT_EQ(instance.TrySet(key, max + 1), kErrRange);
    }
    EXPECT_EQ(instance.TrySet(22, 0), kErrKey);
    // This key takes even a negative value, whereas 22, which lies between two known keys, is
    // refused.
    EXPECT_EQ(instance.TrySet(0x80000000, -5), kOk);

    const ORN_LSC_CONFIG_PARAM param{kKeyMethod, 0};
    // The null record comes with the right size of 8 bytes and the next call with a wrong size of
    // 4, so each has a single fault.
    EXPECT_EQ(ORN_LSC_SetConfig(instance.Handle(), 2, nullptr, 8), kErrNullPointer);
    EXPECT_EQ(ORN_LSC_SetConfig(instance.Handle(), 2, &param, 4), kErrConfigType);
    EXPECT_EQ(ORN_LSC_SetConfig(instance.Handle(), 1, &param, 4), Status{0x1000000e});
}

// The refusal is kErrRange, the status of a value outside its range, even though section counts
// were given at creation.
TEST(LscKeys, ACorrectingInstanceHasNoRoomToCalibrate) {
    Instance instance(kModeCorrect, kMono8, {640, 480}, {16, 12});
    EXPECT_EQ(instance.TrySet(kKeyMode, kModeCalibrate), kErrRange);
}

// In correcting mode a missing destination has a status of its own, while missing gains or a
// missing source give the general null status. One 16-bit image can play all three parts because
// the data type is kMono16.
TEST(LscProcess, ChecksItsBuffers) {
    Instance instance(kModeCorrect, kMono16, {16, 16});
    const GainMap buffer(16, 16);
    EXPECT_EQ(instance.Process(buffer.Data(), buffer.Data(), nullptr), kErrNoDestination);
    EXPECT_EQ(instance.Process(nullptr, buffer.Data(), buffer.Data()), kErrNullPointer);
    EXPECT_EQ(instance.Process(buffer.Data(), nullptr, buffer.Data()), kErrNullPointer);
    EXPECT_EQ(ORN_LSC_Process(instance.Handle(), nullptr, nullptr), kErrNullPointer);
}

}  // namespace
}  // namespace pixtune::lsc
