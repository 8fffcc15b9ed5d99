// Sizing, creating and configuring an instance.
#include "context.h"
#include "fixture.h"

namespace pixtune::color {
namespace {

// The fields run patch count, grid size, width, height, mask of enabled operations and one more;
// the tests below vary a copy of this accepted record.
constexpr KRAISP_COLOR_CREATE_PARAM kParam{240, 17, 640, 480, kEnableAll, 1};

TEST(ColorCreate, ReportsTheSizesOfTheEnabledOperations) {
    // Returns the sizes of entries 0 and 1, persistent then scratch. A side of 0 keeps 640 x 480.
    const auto sizes = [](int32_t enable, int side = 0) {
        KRAISP_COLOR_CREATE_PARAM param = kParam;
        param.nModuEnable = enable;
        if (side != 0) param.nWidth = param.nHeight = side;
        MemTab table;
        EXPECT_EQ(KRAISP_COLOR_GetMemSize(&param, &table), kOk);
        return std::array{table[0].nSize, table[1].nSize};
    };
    // Persistent memory is a fixed part plus six bytes per pixel, here 56772736 bytes. The four
    // masks below must agree on it, so enabling an operation changes scratch memory alone.
    constexpr uint64_t kPersistent = 54929536 + 6 * 640 * 480;
    EXPECT_THAT(sizes(kEnableCcm), ElementsAre(kPersistent, 0));
    EXPECT_THAT(sizes(kEnableCcmCalib),
                ElementsAre(kPersistent, 2 * 768 + 4 * 2944 + 512 + 704 * 240 + 2688));
    EXPECT_THAT(sizes(kEnablePurpleFringe),
                ElementsAre(kPersistent, 1287680 + 307200 + 309504 + 81664));
    EXPECT_THAT(sizes(kEnableAll), ElementsAre(kPersistent, 290595072));
    // 65536 x 65536 is 2^32, which wraps to 0 in 32 bits, so this size comes out right only if the
    // pixel count is computed in 64 bits.
    EXPECT_EQ(sizes(kEnableCcm, 65536)[0], 54929536 + (6ULL << 32));
}

TEST(ColorCreate, GivesASmallGridRoomForAllItsPatches) {
    const auto scratch = [](int32_t patches, int32_t grid) {
        const KRAISP_COLOR_CREATE_PARAM param{patches, grid, 8, 8, kEnableClutCalib, 1};
        MemTab table;
        EXPECT_EQ(KRAISP_COLOR_GetMemSize(&param, &table), kOk);
        return table[kScratchEntry].nSize;
    };
    // A grid of 6 has 216 nodes, fewer than 240 patches, so the patch count decides the size. A
    // grid of 7 has 343 nodes, enough for either count, and the sizes agree.
    EXPECT_GT(scratch(240, 6), scratch(24, 6));
    EXPECT_EQ(scratch(240, 7), scratch(24, 7));
    EXPECT_EQ(scratch(240, 0), 7 * 128 + 128 + 384);
}

TEST(ColorCreate, RefusesBadRecordsAndShortMemory) {
    // The first record is accepted: 6 patches and sides of 8 are the lower limits, and a negative
    // grid passes. The rows marked kErrCreateParam put a single field outside its range. In the
    // last row six bytes per pixel come to about 2.8e19, more than the 1.8e19 that 64 bits hold.
    const std::pair<KRAISP_COLOR_CREATE_PARAM, Status> cases[] = {
        {{6, INT32_MIN, 8, 8, kEnableAll, 1}, kOk},
        {{5, 17, 8, 8, 1, 1}, kErrCreateParam},
        {{241, 17, 8, 8, 1, 1}, kErrCreateParam},
        {{24, 18, 8, 8, 1, 1}, kErrCreateParam},
        {{24, 17, 7, 8, 1, 1}, kErrCreateParam},
        {{24, 17, 8, 7, 1, 1}, kErrCreateParam},
        {{24, 17, 8, 8, 0, 1}, kErrCreateParam},
        {{24, 17, 8, 8, 1024, 1}, kErrCreateParam},
        {{24, 17, 8, 8, 1, 0}, kErrCreateParam},
        {{24, 17, 8, 8, 1, 4}, kErrCreateParam},
        {{24, 17, INT32_MAX, INT32_MAX, kEnableAll, 1}, kErrOverflow},
    };
    MemTab table;
    for (const auto& [param, status] : cases) {
        EXPECT_EQ(KRAISP_COLOR_GetMemSize(&param, &table), status);
    }

    const KRAISP_COLOR_CREATE_PARAM param{24, 2, 8, 8, kEnableAll, 1};
    ASSERT_EQ(KRAISP_COLOR_GetMemSize(&param, &table), kOk);
    const auto blocks = test::Allocate(table);
    ColorContext* handle = nullptr;
    for (const int entry : {kPersistentEntry, kScratchEntry}) {
        // The copy is made anew per pass, so just one entry is short at a time, by a single
        // alignment unit.
        MemTab shortTable = table;
        shortTable[entry].nSize -= kMemAlignment;
        EXPECT_EQ(KRAISP_COLOR_Create(&param, &shortTable, &handle), kErrMemTooSmall);
    }
    EXPECT_EQ(KRAISP_COLOR_Create(&param, &table, nullptr), kErrNullPointer);
    // The refused calls must leave the caller's handle untouched.
    EXPECT_EQ(handle, nullptr);
}

TEST(ColorConfig, KeysHaveGatesRangesAndDefaults) {
    Instance instance;
    // 25 is this key's own default, as the end of the test shows, so the refusal concerns the key
    // and not the value.
    EXPECT_EQ(instance.TrySet(kKeySmoothFactor, 25), kErrKey);
    const std::tuple<uint32_t, int, int> ranges[] = {
        {kKeyKernelSize, 3, 101}, {kKeyMethodType, 1, 2}, {kKeyEdgeThreshold, 0, 2040}};
    for (const auto& [key, min, max] : ranges) {
        EXPECT_EQ(instance.TrySet(key, min - 1), kErrRange);
        EXPECT_EQ(instance.TrySet(key, max + 1), kErrRange);
        // Both ends are allowed. Setting the minimum last leaves values that differ from the
        // defaults checked below.
        instance.Set(key, max);
        instance.Set(key, min);
    }
    // Bit number `processors` stands for the first processor that does not exist. From 31 on the
    // shift would no longer fit a positive int, so the check is skipped.
    if (const int processors = THREADPOOL_GetProcessorNum(); processors < 31) {
        EXPECT_EQ(instance.TrySet(kKeyCpuMask, 1 << processors), kErrRange);
    }
    const KRAISP_CONFIG_PARAM_LIST list{2, {{kKeyKernelSize, 9}, {kKeyCpuMask, 1}}};
    ColorContext& context = *instance.Handle();
    EXPECT_EQ(KRAISP_COLOR_SetConfig(&context, kConfigKeyList, &list, sizeof(list)), kOk);
    EXPECT_EQ(context.KernelSize, 9);

    // Restoring the defaults takes no data, hence the null pointer and size 0. Kernel size must go
    // from 9 to 5, method from 1 to 2 and edge threshold from 0 to 180.
    EXPECT_EQ(KRAISP_COLOR_SetConfig(&context, kConfigDefaults, nullptr, 0), kOk);
    EXPECT_THAT((std::array{context.SmoothFactor, context.KernelSize, context.MethodType,
                            context.EdgeThreshold, context.keyedCpuMask}),
                ElementsAre(25, 5, 2, 180, 1));
}

TEST(ColorProcess, ChecksPointersThenTypeThenSizes) {
    Instance instance;
    int record = 0;
    // Type 0 is wrong too, so this result shows that pointers are checked first.
    EXPECT_EQ(KRAISP_COLOR_Process(instance.Handle(), 0, &record, 4, nullptr, 0), kErrNullPointer);
    for (const uint32_t type : {0U, uint32_t{kProcessClutCalib}, 11U}) {
        EXPECT_EQ(instance.Process(type, record, record), kErrProcessType);
    }
    // The type and the input record fit the operation; the output is a mere int, which leaves its
    // size as the reason for refusal.
    EXPECT_EQ(instance.Process(kProcessCcm, KRAISP_COLOR_CCM_IN{}, record), kErrProcessSize);
}

}  // namespace
}  // namespace pixtune::color
