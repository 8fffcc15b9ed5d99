/*
 * Checks the helpers that other code uses to validate and move image data. The first tests feed
 * image records, single planes and regions to the checks and compare the status or verdict. The
 * others split, merge and copy packed RGB and map bytes through a table, comparing each result
 * with one gathered sample by sample. Those that run on every CPU path use widths around 16, 32
 * and 64 to reach the leftover columns.
 */
#include "support/image.h"
#include "support/cpu.h"

#include "runtime/byte_table.h"
#include "runtime/plane_copy.h"
#include "support/status.h"

namespace pixtune {
namespace {

using test::Image;

TEST(CheckImage, AppliesTheRuleOfEachDataType) {
    struct Case {
        int32_t type;
        KRAISP_SIZE size;
        int32_t firstStride;
        int32_t laterStride;
        int planes;
        uint32_t expected;
    };
    // A stride must hold a full row: 30 bytes for type 201 at width 10, 40 for types 205 and 219.
    // An odd height is refused for type 100 but accepted for 103. Type 102 has two planes and
    // refuses a second stride of 5, and type 204 needs all four pointers. In the wide case 3 *
    // 0x60000000 wraps to 0x20000000, just the stride given, so a 32-bit product would let it
    // pass.
    const Case cases[] = {
        {1, {10, 7}, 10, 0, 1, 0},
        {319, {10, 7}, 9, 0, 1, 0x10000009},
        {1, {0, 7}, 10, 0, 1, 0x10000008},
        {201, {10, 7}, 29, 0, 1, 0x10000009},
        {201, {10, 7}, 30, 0, 0, 0x1000000a},
        {201, {0x60000000, 1}, 0x20000000, 0, 1, 0x10000009},  // 3 x width passes 32 bits
        {219, {10, 7}, 39, 0, 1, 0x10000009},
        {4, {10, 7}, 10, 0, 1, 0},
        {5, {10, 7}, 10, 0, 1, 0},
        {6, {10, 7}, 9, 0, 1, 0x10000009},
        {10, {10, 7}, 9, 0, 1, 0x10000009},
        {205, {10, 7}, 39, 0, 1, 0x10000009},
        {216, {10, 7}, 10, 9, 3, 0x10000009},
        {104, {10, 7}, 20, 0, 1, 0},
        {100, {10, 7}, 10, 5, 3, 0x10000008},
        {103, {10, 7}, 10, 5, 3, 0},
        {102, {10, 8}, 10, 5, 2, 0x10000009},
        {200, {10, 7}, 10, 10, 2, 0x1000000a},
        {204, {10, 7}, 10, 10, 3, 0x1000000a},
        {204, {10, 7}, 10, 10, 4, 0},
        {214, {10, 7}, 40, 40, 4, 0x10000007},
        {320, {10, 7}, 40, 40, 4, 0x10000007},
    };
    uint8_t sample = 0;
    for (const Case& c : cases) {
        KRAISP_IMAGE image{KRAISP_DATA_TYPE{c.type},
                           c.size.nWidth,
                           c.size.nHeight,
                           {c.firstStride, c.laterStride, c.laterStride, c.laterStride}};
        // Only the first c.planes pointers are set, in both pointer arrays, and the rest stay
        // null. They may share one byte as long as the check does not read samples.
        for (int i = 0; i < c.planes; ++i) image.pPlane[i] = image.pPlane2[i] = &sample;
        EXPECT_EQ(ALG_CheckImage(&image), Status{c.expected}) << "type " << c.type;
    }

    KRAISP_IMAGE image = DenseImage(kRgb8, {10, 7}, &sample);
    EXPECT_EQ(ALG_CheckImage(&image), kOk);
    // The second pointer array is checked too, even while the first is complete.
    image.pPlane2[0] = nullptr;
    EXPECT_EQ(ALG_CheckImage(&image), kErrImageNull);
    EXPECT_EQ(ALG_CheckImage(nullptr), kErrNullPointer);
}

TEST(CheckPlane, TestsPointersThenSizeThenStride) {
    const uint8_t sample = 0;
    const void* planes[] = {&sample, &sample, nullptr};
    // Everything is wrong here and the pointer is reported. In the next call both size and stride
    // are wrong and the size is reported.
    EXPECT_EQ(ALG_CheckPlane(nullptr, 0, {0, 0}), kErrNullPointer);
    EXPECT_EQ(ALG_CheckPlane(&sample, -1, {0, 4}), kErrPlaneSize);
    EXPECT_EQ(ALG_CheckPlane(&sample, 3, {4, 4}), kErrPlaneStride);
    EXPECT_EQ(ALG_CheckPackedRGBPlane(&sample, 11, {4, 4}), kErrPlaneStride);
    EXPECT_EQ(ALG_CheckPackedRGBPlane(&sample, 12, {4, 4}), kOk);
    EXPECT_EQ(ALG_CheckPlanes3(planes, 4, {4, 4}), kErrNullPointer);
    planes[2] = &sample;
    EXPECT_EQ(ALG_CheckPlanes3(planes, 4, {4, 4}), kOk);
}

TEST(Region, MustLieInsideTheImageWithoutWrapping) {
    // 92 + 8 = 100 and 52 + 8 = 60, so this region just touches both far edges. The second
    // argument is the smallest side allowed, which is why 8 by 7 fails.
    EXPECT_TRUE(RegionFits({92, 52, 8, 8}, 8, {100, 60}));
    EXPECT_FALSE(RegionFits({93, 52, 8, 8}, 8, {100, 60}));
    EXPECT_FALSE(RegionFits({0, 0, 8, 7}, 8, {100, 60}));
    // 10 + INT32_MAX overflows a signed 32-bit sum, so the limit has to be tested without forming
    // it.
    EXPECT_FALSE(RegionFits({10, 0, INT32_MAX, 8}, 8, {100, 60}));
}

TEST(PlaneCopy, SplitsMergesAndCopiesARegion) {
    const auto packed = Image<uint8_t, 3>::Random(45, 6, 0, 255);
    // The region starts at (2, 1) and its rows are shorter than the stride, so a routine that took
    // the rows as dense would go wrong. Its last pixel (36, 3) is (38, 4) in the packed image.
    const Plane<const uint8_t, 3> region = packed.ConstView().Crop({2, 1, 37, 4});
    const Image<uint8_t> first(37, 4), second(37, 4), third(37, 4);
    ALG_SplitRGB8(region, {first.View(), second.View(), third.View()});
    EXPECT_EQ(third.At(36, 3), packed.At(38, 4, 2));

    const Image<uint8_t, 3> merged(37, 4), copied(37, 4);
    ALG_MergeRGB8({first.View(), second.View(), third.View()}, merged.View());
    ALG_CopyRowsRGB8(region, copied.View());
    EXPECT_TRUE(test::SameSamples(merged.View(), region));
    EXPECT_TRUE(test::SameSamples(copied.View(), region));
}

TEST(PlaneCopy, SplitsAndMergesEveryWidthOnEveryPath) {
    test::ForEachCpuPath([](CpuPath) {
        for (const int width : {1, 31, 32, 33, 48, 65}) {
            const auto packed = Image<uint8_t, 3>::Random(width, 2, 0, 255);
            const Image<uint8_t> planes[] = {{width, 2}, {width, 2}, {width, 2}};
            ALG_SplitRGB8(packed.View(), {planes[0].View(), planes[1].View(), planes[2].View()});
            // The planes are gathered by plain code first, so a fault in splitting cannot be
            // hidden by a matching one in merging.
            const auto gathered = Image<uint8_t, 3>::Generate(
                width, 2, [&](int x, int y, int channel) { return planes[channel].At(x, y); });
            EXPECT_TRUE(test::SameSamples(gathered, packed));

            const Image<uint8_t, 3> merged(width, 2);
            ALG_MergeRGB8({planes[0].View(), planes[1].View(), planes[2].View()}, merged.View());
            EXPECT_TRUE(test::SameSamples(merged, packed));
        }
    });
}

TEST(ByteTable, LooksUpEveryLevelOnEveryPathAndInPlace) {
    ByteTable table;
    std::generate(table.begin(), table.end(), std::mt19937(1));
    test::ForEachCpuPath([&](CpuPath) {
        for (const int width : {1, 15, 16, 33, 64}) {
            // Going down 256 rows, each column runs through all byte values once, so every table
            // entry is used at every horizontal position.
            const auto image =
                Image<uint8_t>::Generate(width, 256, [](int x, int y) { return 7 * x + y; });
            const auto expected = Image<uint8_t>::Generate(
                width, 256, [&](int x, int y) { return table[image.At(x, y)]; });
            const Image<uint8_t> result(width, 256);
            LookUpBytes(image.View(), result.View(), table);
            EXPECT_TRUE(test::SameSamples(result, expected));
            // The in-place call overwrites image, so expected has to be computed before it.
            LookUpBytes(image.View(), image.View(), table);
            EXPECT_TRUE(test::SameSamples(image, expected));
        }
    });
}

}  // namespace
}  // namespace pixtune
