// Sizing, creating and configuring an instance, and the checks of the demosaic call.
#include <cstring>

#include "buffer_plans.h"
#include "fixture.h"

namespace pixtune::cfa {
namespace {

// Bytes at the front of the scratch, ahead of the work area. The sizing test adds them to each
// plan, and the Scratch test skips them once the colour stage has run.
constexpr uint64_t kReserved = 0x20000;

// Drops the table, for tests that need nothing but the status.
Status QuerySize(const KRACFA_CREATE_PARAM& param) {
    MemTab table{};
    return KRACFA_GetMemSize(&param, &table);
}

TEST(Create, RefusesABadRecord) {
    const test::Pool pool(2);
    // The fields are width, height, enable bits, threads and pool. Each record breaks one rule: a
    // side below 4, no enable bit, a bit beyond the known three, two threads without a pool, no
    // threads, or more threads than the pool of 2 has.
    const KRACFA_CREATE_PARAM records[] = {{3, 4, 1, 1},
                                           {4, 3, 1, 1},
                                           {4, 4, 0, 1},
                                           {4, 4, 8, 1},
                                           {4, 4, 1, 2, nullptr},
                                           {4, 4, 1, 0, pool.Handle()},
                                           {4, 4, 1, 3, pool.Handle()}};
    for (const KRACFA_CREATE_PARAM& record : records) EXPECT_EQ(QuerySize(record), kErrCreateParam);
    EXPECT_EQ(QuerySize({4, 4, 7, 2, pool.Handle()}), kOk);
    EXPECT_EQ(KRACFA_GetMemSize(records, nullptr), kErrNullPointer);

    // The table is checked before the record.
    MemTab unallocated{};
    // The size is given but the base stays null. As records[0] is itself invalid, getting the
    // memory error proves which check comes first.
    unallocated[kPersistentEntry] = {.nSize = 128, .nAlignment = 128};
    KRACFA_HANDLE* handle = nullptr;
    EXPECT_EQ(KRACFA_Create(records, &unallocated, &handle), kErrMemNull);
}

// What a host finds in its table after a size query, whatever it held before.
TEST(Create, ClearsTheWholeTableOfASizeQuery) {
    const auto junk = [] {
        MemTab table;
        // A nonzero fill makes any byte that the query leaves alone show up in isClear, which
        // compares raw bytes rather than fields.
        std::memset(&table, 0x5A, sizeof(table));
        return table;
    };
    const auto isClear = [](const MemTabEntry& entry) {
        const auto* bytes = reinterpret_cast<const std::byte*>(&entry);
        return std::all_of(bytes, bytes + sizeof(entry),
                           [](std::byte b) { return b == std::byte{}; });
    };
    MemTab refused = junk();
    EXPECT_EQ(KRACFA_GetMemSize(std::array{KRACFA_CREATE_PARAM{3, 4, 1, 1}}.data(), &refused),
              kErrCreateParam);
    // A refused query must clear the entries too, so that a host ignoring the status finds no
    // stale sizes or pointers.
    EXPECT_TRUE(std::all_of(refused.begin(), refused.end(), isClear));
    MemTab sized = junk();
    const KRACFA_CREATE_PARAM param{4, 4, 1, 1};
    EXPECT_EQ(KRACFA_GetMemSize(&param, &sized), kOk);
    // On success the persistent and scratch entries hold real values, so the check begins after
    // them.
    EXPECT_TRUE(std::all_of(sized.begin() + kScratchEntry + 1, sized.end(), isClear));
}

TEST(Create, RefusesPlanesOfTwoToThe31Samples) {
    EXPECT_EQ(QuerySize({65536, 65536, 1, 1}), kErrOverflow);
    EXPECT_EQ(QuerySize({INT32_MAX, INT32_MAX, 1, 1}), kErrOverflow);
    // With 16 added to each side, as 100 x 60 becomes 116 x 76 below, this is 32768 x 32768
    // samples, or 2^31 bytes at two bytes each. One row less gives 2^31 - 65536 and passes.
    EXPECT_EQ(QuerySize({32752, 32752, 1, 1}), kErrOverflow);
    EXPECT_EQ(QuerySize({32752, 32751, 1, 1}), kOk);
}

TEST(Create, NeedsTheReservedAreaAndTheLargestPlan) {
    uint64_t bytes = 0;
    EXPECT_EQ(CFA_GetBufferSizeH({100, 60}, bytes), kOk);
    // The plan of method H comes to 103040 bytes. The gradient plan below needs 135040 with one
    // thread, so it is the one that sets the size.
    EXPECT_EQ(bytes, 5 * 14720U + 29440);

    // The gradient method's plan, for 116 x 76: planes, pairs, two lines of int32 for each thread,
    // and the denoise scratch, whose box mean takes 2 x 126 bytes for each thread.
    const auto work = [](uint64_t line, uint64_t boxMean) {
        return 3 * 17664 + 35328 + 2 * line + (2 * 17664 + 512 + 9600 + boxMean);
    };
    const struct {
        int threads;
        uint64_t work;
    } plans[] = {{1, work(512, 256)}, {3, work(1408, 768)}};
    const test::Pool pool(3);
    for (const auto& [threads, workBytes] : plans) {
        // The denoise scratch is counted although this instance enables demosaicing alone.
        const KRACFA_CREATE_PARAM param{100, 60, kEnableDemosaic, threads, pool.Handle()};
        MemTab table{};
        ASSERT_EQ(KRACFA_GetMemSize(&param, &table), kOk);
        EXPECT_EQ(table[kPersistentEntry].nSize, 128U);
        EXPECT_EQ(table[kScratchEntry].nSize, kReserved + workBytes) << threads;

        // Owns the memory behind the table, so it must outlive the handle, which points at the
        // start of the persistent block.
        const auto blocks = test::Allocate(table);
        KRACFA_HANDLE* handle = nullptr;
        EXPECT_EQ(KRACFA_Create(&param, &table, &handle), kOk);
        EXPECT_EQ(handle, table[kPersistentEntry].pBase);
        for (const int entry : {kPersistentEntry, kScratchEntry}) {
            MemTab tooSmall = table;
            // One byte less in either block must be refused, which shows that Create checks both
            // sizes against the exact need.
            --tooSmall[entry].nSize;
            EXPECT_EQ(KRACFA_Create(&param, &tooSmall, &handle), kErrMemTooSmall) << threads;
        }
    }
}

TEST(Keys, HaveTheirRangesAndGates) {
    const struct {
        uint32_t key;
        int32_t max;
        bool forDemosaic;
        bool forDds;
    } keys[] = {{0x03010001, 5, true, false},     {0x03010002, 4, true, true},
                {0x03010003, 35, true, true},     {0x03010004, 1, true, false},
                {0x03010101, 12800, false, true}, {0x03010102, 128, false, true}};
    Instance demosaic({4, 4, kEnableDemosaic, 1});
    Instance dds({4, 4, kEnableDds, 1});
    for (const auto& [key, max, forDemosaic, forDds] : keys) {
        // The value is in range here, so a refusal can come only from the gate.
        EXPECT_EQ(demosaic.TrySet(key, max), forDemosaic ? kOk : kErrKey) << key;
        EXPECT_EQ(dds.TrySet(key, max), forDds ? kOk : kErrKey) << key;
        // The range is tested on an instance that accepts the key, because a closed gate would
        // report kErrKey instead. The demosaic instance serves when both accept it.
        Instance& owner = forDemosaic ? demosaic : dds;
        EXPECT_EQ(owner.TrySet(key, max + 1), kErrRange) << key;
        EXPECT_EQ(owner.TrySet(key, -1), kErrRange) << key;
    }
}

// Bilinear from GRBG 8 to RGB8 without smoothing, and DDS at full correction and strength.
TEST(Keys, DefaultToBilinearFromGrbg8) {
    const Mosaic mosaic = Mosaic::Noisy(24, 24, 128, 60, 255);
    Demosaicer reset({kMethodNearest, kPhaseBggr, 8, kRgb8, kFilterSmoothGreen}, mosaic.Size());
    // Type 20 is 8 bits to BGR8. The keys are moved away from their defaults first, so a key that
    // the reset missed would change the pictures compared below.
    reset.Set(kKeyAlgrDataType, 20);
    reset.Set(kKeyNoiseCorrect, 0);
    reset.Set(kKeyDenoiseStrength, 0);
    EXPECT_EQ(KRACFA_SetConfig(reset.Handle(), kConfigDefaults, nullptr, 0), kOk);
    // The Demosaicer was built for RGB8 and still decodes its buffers that way, so the reset must
    // have restored that output type before this run.
    EXPECT_TRUE(SameSamples(reset.Run(mosaic), Demosaic({kMethodBilinear, kPhaseGrbg}, mosaic)));
    reset.Set(kKeyMethod, kMethodH);
    // Repeats the comparison with a second method, with the filter still expected to be off.
    EXPECT_TRUE(SameSamples(reset.Run(mosaic), Demosaic({kMethodH, kPhaseGrbg}, mosaic)));

    std::array<uint32_t, kNoiseCurvePoints> curve{};
    curve.fill(16000);
    const KRACFA_DDS_PARAM dds{.pNoiseCurve = curve.data(), .PointNum = 1};
    Demosaicer full({.phase = kPhaseGrbg}, mosaic.Size());
    // Sets both values explicitly, so the reset instance is compared with known settings and not
    // with another set of defaults. Left at strength 0, it would not denoise at all.
    full.Set(kKeyNoiseCorrect, 128);
    full.Set(kKeyDenoiseStrength, 128);
    EXPECT_TRUE(
        SameSamples(reset.Run(mosaic, kProcessDds, dds), full.Run(mosaic, kProcessDds, dds)));
}

TEST(Keys, AreSetFromAListWholeOrNotAtAll) {
    const Mosaic mosaic = Mosaic::Random(12, 12, 0, 255);
    Demosaicer demosaicer({kMethodBilinear, kPhaseGrbg}, mosaic.Size());
    const auto set = [&](const KRAISP_CONFIG_PARAM_LIST& list) {
        return KRACFA_SetConfig(demosaicer.Handle(), kConfigKeyList, &list, sizeof(list));
    };
    EXPECT_EQ(set({2, {{kKeyMethod, kMethodNearest}, {kKeyBayerPhase, kPhaseBggr}}}), kOk);
    // The method comes first and is valid, so applying entries one by one would leave method H set
    // when the phase fails. The run below still expects nearest and BGGR from the first list.
    EXPECT_EQ(set({2, {{kKeyMethod, kMethodH}, {kKeyBayerPhase, -1}}}), kErrRange);
    EXPECT_TRUE(
        SameSamples(demosaicer.Run(mosaic), Demosaic({kMethodNearest, kPhaseBggr}, mosaic)));
}

TEST(Keys, NumberTheFormats) {
    constexpr int kNone = -1;
    constexpr KRAISP_DATA_TYPE kOutputs[] = {kRgb8, kRgba8, kRgb16, kRgba16, kBgr8, kBgra16};
    const struct {
        // The columns follow kOutputs. Callers pass these numbers as key values, so they must not
        // shift; kNone marks 8-bit input with a 16-bit output, which has no number.
        int depth;
        int types[6];
    } rows[] = {{8, {2, 5, kNone, kNone, 20, kNone}},
                {10, {1, 4, 7, 9, 19, 27}},
                {12, {0, 3, 6, 8, 18, 26}},
                {14, {14, 15, 16, 17, 32, 35}},
                {16, {10, 11, 12, 13, 28, 31}}};
    for (const auto& [depth, types] : rows) {
        for (size_t i = 0; i < std::size(kOutputs); ++i) {
            EXPECT_EQ(EncodeAlgrDataType(depth, kOutputs[i]).value_or(kNone), types[i]);
        }
    }
    EXPECT_FALSE(EncodeAlgrDataType(8, kRgb8Planar));
}

// Pages that are never touched cost a host no memory. Of the scratch, only the gamma table's room
// ahead of the work area may be written, and only by the colour stage.
TEST(Scratch, IsLeftUntouchedByNearestAndBilinear) {
    const KRACFA_COLOR_STAGE_PARAM matrixAlone{.fCCMat = {1, 0, 0, 0, 1, 0, 0, 0, 1},
                                               .enCCMType = kMatrixFloat};
    // Turns on the matrix, gamma and colour table together, with an identity matrix and table, to
    // reach the steps that matrixAlone leaves out.
    const KRACFA_COLOR_STAGE_PARAM everyStep{.nCCMat = {1, 0, 0, 0, 1, 0, 0, 0, 1},
                                             .nCCMScale = 1,
                                             .enCCMType = kMatrixFixed,
                                             .fGammaValue = 0.5F,
                                             .enGammaType = kGammaPower,
                                             .pCLUT = kIdentityCubes,
                                             .nCLUTScale = 256,
                                             .nCLUTSize = 2,
                                             .nCLUTEnable = 1};
    // Counts the bytes that still hold the fill value from `offset` to the end of the scratch; one
    // overwritten byte makes the count fall short.
    const auto untouchedAfter = [](const Demosaicer& demosaicer, uint64_t offset) {
        const MemoryBlock scratch = demosaicer.Memory()[kScratchEntry].Block().subspan(offset);
        return std::count(scratch.begin(), scratch.end(), std::byte{test::GuardedBuffer::kJunk}) ==
               std::ssize(scratch);
    };

    ForEachFormatAndPhase({}, [&](Options options) {
        // One phase is enough here and keeps the number of instances down, as each format already
        // runs with two methods and two thread counts.
        if (options.phase != kPhaseGbrg) return;
        const Mosaic mosaic = Mosaic::Random(40, 14, 0, MaxSample(options.depth));
        for (const DemosaicMethod method : {kMethodNearest, kMethodBilinear}) {
            for (const int threads : {1, 3}) {
                options.method = method;
                options.threads = threads;
                Demosaicer demosaicer(options, mosaic.Size());
                test::ForEachCpuPath([&](CpuPath) { demosaicer.Run(mosaic); });
                // Has to come before the colour stage runs, because that stage may write the first
                // kReserved bytes and this check starts at 0.
                EXPECT_TRUE(untouchedAfter(demosaicer, 0)) << options;
                test::ForEachCpuPath([&](CpuPath) {
                    demosaicer.Run(mosaic, kProcessDemosaicColor, matrixAlone);
                    demosaicer.Run(mosaic, kProcessDemosaicColor, everyStep);
                });
                EXPECT_TRUE(untouchedAfter(demosaicer, kReserved)) << options;
            }
        }
    });
}

class DemosaicCall : public testing::Test {
protected:
    // Builds both records anew from the members, so a test changes `source` or `destination` and
    // calls again.
    Status Call() {
        return instance.Process(kProcessDemosaic, KRACFA_IMAGE_PARAM{&source},
                                KRACFA_IMAGE_PARAM{&destination});
    }

    Instance instance{{16, 16, kEnableDemosaic, 1}};
    Mosaic mosaic = Mosaic::Flat(16, 16, 0);
    // Four 16-bit channels give room for the widest output type. `source` and `destination` point
    // into these images, so the images are declared first.
    test::Image<uint16_t, 4> output{16, 16};
    KRAISP_IMAGE source = mosaic.Describe(kMono8);
    KRAISP_IMAGE destination = output.Describe(kRgb8);
};

TEST_F(DemosaicCall, ChecksRecordsThenTypeThenSourceThenDestination) {
    KRACFA_IMAGE_PARAM in{&source};
    KRACFA_IMAGE_PARAM none{};
    // Type 7 is unknown as well, yet the null record is what gets reported.
    EXPECT_EQ(KRACFA_Process(instance.Handle(), 7, &in, 8, nullptr, 8), kErrNullPointer);
    EXPECT_EQ(instance.Process(7, in, none), kErrProcessType);
    EXPECT_EQ(instance.Process(kProcessRgbToMono, in, none), kErrProcessType);
    // An image passed in place of its record has the wrong size, which is noticed before its
    // contents are used.
    EXPECT_EQ(instance.Process(kProcessDemosaic, in, source), kErrProcessSize);
    EXPECT_EQ(instance.Process(kProcessDemosaic, none, in), kErrNullPointer);
    EXPECT_EQ(instance.Process(kProcessDemosaic, in, none), kErrNullPointer);

    // From here on the faults pile up without being repaired. Each new one belongs to an earlier
    // check and must hide those before it: a null plane, then a height beyond the instance's 16,
    // then a wrong source type.
    destination.pPlane[0] = nullptr;
    EXPECT_EQ(Call(), kErrImageNull);
    source.nHeight = 17;
    EXPECT_EQ(Call(), kErrImageSize);
    source.enDataType = kMono12;
    EXPECT_EQ(Call(), kErrDataType);
}

// A closed gate is reported before the records are looked at.
TEST(Process, ServesEachTypeOnTheInstancesThatEnableIt) {
    // Entry type - 1 holds the enable bit that process type needs.
    constexpr int32_t kGates[] = {kEnableDemosaic, kEnableDemosaic, kEnableDds,
                                  kEnableConvert,  kEnableConvert,  kEnableDemosaic};
    KRACFA_IMAGE_PARAM record{};
    for (int32_t enable = 1; enable <= kAllEnabled; ++enable) {
        Instance instance({16, 16, enable, 1});
        for (uint32_t type = 1; type <= std::size(kGates); ++type) {
            // A record size of 0 is wrong for each type, so an open gate shows as a size error and
            // no real images are needed.
            const Status served =
                (enable & kGates[type - 1]) != 0 ? kErrProcessSize : kErrProcessType;
            EXPECT_EQ(KRACFA_Process(instance.Handle(), type, &record, 0, &record, 0), served)
                << "enable " << enable << ", type " << type;
        }
    }
}

TEST_F(DemosaicCall, HasAMinimumSizeForEachMethod) {
    // Indexed by method number. One side at a time goes just below the minimum and then to it,
    // while the other stays at 16, so width and height are checked separately.
    constexpr int kMinSides[] = {4, 6, 8, 12, 12, 12};
    for (int method = 0; method < std::ssize(kMinSides); ++method) {
        instance.Set(kKeyMethod, method);
        for (int32_t* side : {&source.nWidth, &source.nHeight}) {
            *side = kMinSides[method] - 1;
            EXPECT_EQ(Call(), kErrImageSize) << method;
            *side = kMinSides[method];
            EXPECT_EQ(Call(), kOk) << method;
            *side = mosaic.Width();
        }
    }
}

TEST_F(DemosaicCall, ServesTheRbggCellOnlyFromEightBitsToThreeChannels) {
    instance.Set(kKeyBayerPhase, kPhaseRbgg);
    for (int method = 0; method <= kLastMethod; ++method) {
        instance.Set(kKeyMethod, method);
        for (int type = 0; type < kAlgrDataTypes; ++type) {
            instance.Set(kKeyAlgrDataType, type);
            // Of the 36 types, type % 18 == 2 picks 2 and 20, which are 8 bits to RGB8 and to
            // BGR8. The images are 16 x 16, above the largest minimum of 12, so no refusal here
            // comes from the size.
            const bool served = method != kMethodBilinear && method != kMethodH && type % 18 == 2;
            EXPECT_EQ(Call(), served ? kOk : kErrArgument) << method << ", " << type;
        }
    }
}

}  // namespace
}  // namespace pixtune::cfa
