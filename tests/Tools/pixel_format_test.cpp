/*
 * Checks the helpers that turn a camera's pixel type code into a byte count and a library data
 * type, and back again. The size test compares whole byte counts, while the mapping test runs each
 * code forward and then feeds its data type to the reverse lookup. The two answers are
 * independent: 0x010C0004 has a size here, yet the mapping refuses it.
 */
#include "Tools/PixelFormat.h"

#include "support/host.h"

namespace pixtune {
namespace {

TEST(PixelFormat, SizesAreExactAndNeverWrap) {
    // The half byte is dropped: 3 pixels of 12 bits are 36 bits, and 36 / 8 gives 4.
    EXPECT_EQ(GetPixelSize(0x010C0004, 3, 1), 4U);  // nine halves
    EXPECT_EQ(GetPixelSize(0x0230001B, 2, 2), 24U);
    // The ends of each run of codes that have a size but no data type, and their neighbours.
    const std::pair<uint32_t, uint64_t> bytesOf3x1[] = {
        {0x010C0006, 4}, {0x010C0025, 0}, {0x010C0026, 4}, {0x010C002D, 4},  {0x010C002E, 0},
        {0x0210001F, 6}, {0x02100032, 6}, {0x02300017, 0}, {0x02300018, 18}, {0x0230001C, 0},
    };
    for (const auto& [pixelType, bytes] : bytesOf3x1) {
        EXPECT_EQ(GetPixelSize(pixelType, 3, 1), bytes) << std::hex << pixelType;
    }
    EXPECT_EQ(GetPixelSize(0x02400064, 100, 100), 80000U);
    EXPECT_EQ(GetPixelSize(0x01100025, 100, 100), 0U);  // Mono14 is unknown to hosts
    EXPECT_EQ(GetPixelSize(0x02300033, 10000, 9000), 540'000'000U);
    // 2^31 times 2^30 pixels of 8 bytes make 2^64, one more than 64 bits can hold, so the size
    // saturates instead of wrapping to 0.
    EXPECT_EQ(GetPixelSize(0x02400064, 1U << 31, 1U << 30), UINT64_MAX);

    uint32_t size = 0;
    // One-byte pixels here need 2^32 bytes, one more than uint32_t can hold.
    EXPECT_EQ(NarrowSize(GetPixelSize(0x01080001, 65536, 65536), &size), kApiErrArgument);
}

TEST(PixelFormat, MapsToDataTypesAndBack) {
    struct Case {
        uint32_t pixelType;
        int32_t dataType;
        bool isBayer;
        int32_t samples;
        // False where the reverse lookup refuses the data type although the forward one yields it.
        bool mapsBack;
    };
    const Case cases[] = {
        {0x01080001, 1, false, 1, true},    {0x01100003, 9, false, 1, true},
        {0x01100005, 2, false, 1, true},    {0x01100007, 3, false, 1, true},
        {0x0108000A, 311, true, 1, true},   {0x0110000F, 302, true, 1, true},
        {0x01100011, 305, true, 1, true},   {0x0110002E, 312, true, 1, true},
        {0x02180014, 201, false, 3, true},  {0x02180015, 211, false, 3, false},
        {0x02200016, 203, false, 4, false}, {0x0230004B, 217, false, 3, false},
        {0x02400051, 219, false, 4, false}, {0x02400064, 209, false, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dataType);
        KRAISP_DATA_TYPE dataType{};
        bool isBayer = false;
        int32_t samples = 0;
        ASSERT_EQ(GetPixelType(c.pixelType, &dataType, &isBayer, &samples), kOk);
        EXPECT_EQ(std::tuple(int32_t{dataType}, isBayer, samples),
                  std::tuple(c.dataType, c.isBayer, c.samples));
        uint32_t back = 0;
        EXPECT_EQ(GetPixelTypeByDataType(c.dataType, &back), c.mapsBack ? kOk : kApiErrUnsupported);
        EXPECT_EQ(back, c.mapsBack ? c.pixelType : 0);
    }

    // An unknown code clears the Bayer flag and leaves one sample.
    for (const uint32_t unknown : {0x010C0004U, 0x01100025U, 0x01100032U}) {
        KRAISP_DATA_TYPE dataType{};
        // Starts at the opposite of the expected result, so a call that writes nothing fails the
        // test.
        bool isBayer = true;
        int32_t samples = 0;
        EXPECT_EQ(GetPixelType(unknown, &dataType, &isBayer, &samples), kApiErrUnsupported);
        EXPECT_EQ(std::pair(isBayer, samples), std::pair(false, 1)) << std::hex << unknown;
    }
    // Data type 1 does map back, so the null output alone causes this refusal.
    EXPECT_EQ(GetPixelTypeByDataType(1, nullptr), kApiErrArgument);
}

}  // namespace
}  // namespace pixtune
