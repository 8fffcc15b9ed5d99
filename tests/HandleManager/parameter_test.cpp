// Getting and setting parameters, which all modules do in the same way.
#include <algorithm>
#include <array>
#include <set>

#include "host/image_cases.h"
#include "support/host.h"

namespace pixtune {
namespace {

using host::Handle;
using testing::ElementsAre;

// The 4096 in the second call is only a claimed length, larger than the buffer behind it, so the
// call may write no more than the view's own size. One byte too few must be refused with the first
// byte still junk, which rules out a partial copy. The zero in the last byte shows that an
// accepted copy reaches the end of the view.
TEST(Parameters, GetCopiesExactlyTheViewOfTheType) {
    const Handle handle(ZT_ISP_TYPE_SIXAXIS, 64, 48);
    const std::pair<const char*, uint32_t> views[] = {
        {"CCMScale", 32}, {"SixAxisEnable", 24}, {"GammaValue", 36}, {"GammaCurve", 2064},
        {"Method", 284},  {"CCMat", 284},        {"Tonal", 284}};
    for (const auto& [key, size] : views) {
        const test::GuardedBuffer out(size);
        EXPECT_EQ(ZT_ISP_GetValue(handle.Raw(), key, out.data(), size - 1), 0x80000002U) << key;
        EXPECT_EQ(out.data()[0], std::byte{test::GuardedBuffer::kJunk});
        EXPECT_EQ(ZT_ISP_GetValue(handle.Raw(), key, out.data(), 4096), 0U) << key;
        EXPECT_EQ(out.data()[size - 1], std::byte{0});
    }

    const ZT_ISP_INTEGER_VALUE scale = handle.Get("CCMScale").stInteger;
    EXPECT_THAT(
        (std::array{scale.nCurValue, scale.nDefaultValue, scale.nMinValue, scale.nMaxValue}),
        ElementsAre(1024, 1024, 2, 65536));
    EXPECT_STREQ(handle.Get("GammaCurve").stString.szCurValue, "GammaCurve.bin");
    EXPECT_EQ(handle.Get("Tonal").stFloatArray.fValue[1], -0.78723407F);
}

// Keys are matched exactly, case included: "radius" is unknown although "Radius" exists. A null
// key, an empty key and a null value all give the same status as an unknown key.
TEST(Parameters, UnknownKeysAndNullPointersAreRefused) {
    const Handle handle(ZT_ISP_TYPE_SHARPEN, 64, 48);
    ZT_ISP_PARAM_VALUE value{};
    for (const char* key : {static_cast<const char*>(nullptr), "", "radius", "Factor"}) {
        EXPECT_EQ(ZT_ISP_GetValue(handle.Raw(), key, &value, sizeof(value)), 0x80000004U);
        EXPECT_EQ(ZT_ISP_SetValue(handle.Raw(), key, &value, sizeof(value)), 0x80000004U);
    }
    EXPECT_EQ(ZT_ISP_GetValue(handle.Raw(), "Radius", nullptr, sizeof(value)), 0x80000004U);
    EXPECT_EQ(ZT_ISP_SetValue(handle.Raw(), "Radius", nullptr, sizeof(value)), 0x80000004U);
    // An array block is 284 bytes, so a length of 283 is refused rather than taken as a shorter
    // array.
    EXPECT_EQ(ZT_ISP_SetValue(handle.Raw(), "ROIRect", &value, 283), 0x80000004U);
}

TEST(Parameters, VersionIsTheLibrarysAndCannotBeSet) {
    const std::pair<uint32_t, int32_t> versions[] = {{0x20001, 0x04222B0A}, {0x20005, 0x08A02B2E},
                                                     {0x20002, 0x04402B0A}, {0x20006, 0x04022B0A},
                                                     {0x2000B, 0x04002B0A}, {0x2000C, 0x08002A71}};
    // The refused set comes before the read, so the read also proves that the 1 was not stored.
    for (const auto& [type, version] : versions) {
        Handle handle(type, 64, 48);
        EXPECT_EQ(handle.TrySet("Version", 1), kApiErrUnsupported);
        EXPECT_EQ(handle.Get("Version").stInteger.nCurValue, version);
    }
}

// Setting a value does not check its range. 22 is stored and can be read back, and only the next
// frame reports it. Setting 21 on the same handle is enough to recover, so the failed frame leaves
// no lasting damage.
TEST(Parameters, RangesAreCheckedByTheNextFrame) {
    Handle handle(ZT_ISP_TYPE_SHARPEN, 64, 48);
    const host::Frame frame = host::Scene(ZT_ISP_PIXEL_MONO8, 64, 48);
    handle.Set("Radius", 22);
    EXPECT_EQ(handle.Get("Radius").stInteger.nCurValue, 22);
    EXPECT_EQ(handle.TryRun(frame), kErrRange);
    handle.Set("Radius", 21);
    EXPECT_EQ(handle.TryRun(frame), kOk);
}

TEST(Parameters, AnArrayTakesAllTheBytesOfItsBlock) {
    const std::pair<uint32_t, const char*> arrays[] = {{ZT_ISP_TYPE_SHARPEN, "ROIRect"},
                                                       {ZT_ISP_TYPE_SIXAXIS, "Tonal"}};
    for (const auto& [type, key] : arrays) {
        Handle handle(type, 64, 48);
        // Length, 64 values, the minimum, the maximum and the reserved bytes: no byte is 0.
        std::array<uint8_t, 284> first{};
        // The values run from 1 to 251 and then start again, so index 250 holds 251, index 251
        // holds 1 and index 283 holds 33.
        for (size_t i = 0; i < first.size(); ++i) first[i] = static_cast<uint8_t>(i % 251 + 1);
        std::array<uint8_t, 284> second = first;
        // Flipping changes two bytes of the length (0 and 1) and two of the reserved bytes (279
        // and 283), for example 1 to 254 at index 0. If the second set skipped either part, the
        // read would still show the first block's bytes there.
        for (const size_t i : {0, 1, 279, 283}) second[i] ^= 0xFF;
        for (const auto& block : {first, second}) {
            ASSERT_EQ(ZT_ISP_SetValue(handle.Raw(), key, block.data(), 284), 0U) << key;
            std::array<uint8_t, 284> read{};
            ASSERT_EQ(ZT_ISP_GetValue(handle.Raw(), key, read.data(), 284), 0U) << key;
            EXPECT_EQ(read, block) << key;
        }
    }
}

TEST(Parameters, ARegionWithASideOfZeroIsTheWholeImage) {
    constexpr uint32_t kWidth = 64;
    constexpr uint32_t kHeight = 48;
    // The stages whose category has a "ROIRect".
    constexpr uint32_t kTakeARegion[] = {ZT_ISP_TYPE_SHARPEN, ZT_ISP_TYPE_CONTRAST, ZT_ISP_TYPE_LUT,
                                         ZT_ISP_TYPE_PURPLE_FRINGING, ZT_ISP_TYPE_SUPER_BINNING};
    std::set<uint32_t> seen;
    for (const host::ImageCase& stage : host::ImageCases()) {
        if (std::count(std::begin(kTakeARegion), std::end(kTakeARegion), stage.ispType) == 0) {
            continue;
        }
        seen.insert(stage.ispType);
        SCOPED_TRACE(stage.name);
        stage.WriteFiles(kWidth, kHeight);
        const host::Frame src = host::Scene(stage.pixelType, kWidth, kHeight);
        const auto inRegion = [&](const std::vector<int32_t>& region) {
            Handle handle(stage.ispType, kWidth, kHeight);
            stage.Configure(handle, 2);
            // Set after Configure, so that this is the region in force when the frame runs,
            // whatever the stage's own settings hold.
            handle.Set("ROIRect", region);
            host::Frame dst;
            EXPECT_EQ(handle.TryRun(src, dst), kOk) << testing::PrintToString(region);
            return dst.bytes;
        };
        const host::Bytes whole = inRegion({0, 0, kWidth, kHeight});
        // Proves that a region changes the output at all. Without it, the two equalities below
        // would also hold for a stage that ignores "ROIRect".
        EXPECT_NE(inRegion({8, 8, 16, 16}), whole);
        // One zero side is enough, and the offset is then ignored too: {5, 3, 0, 20} gives the
        // same bytes as the whole 64 by 48 image.
        EXPECT_EQ(inRegion({5, 3, 0, 20}), whole);
        EXPECT_EQ(inRegion({5, 3, 30, 0}), whole);
    }
    // The loop passes over types that have no image case, so this count catches a listed type that
    // was never tried.
    EXPECT_EQ(seen.size(), std::size(kTakeARegion));
}

// 1023 characters is the longest text taken. A refused text must leave the earlier one in place,
// and the status is that of a bad argument, not of a file that cannot be opened.
TEST(Parameters, AnOverlongTextIsRefusedBeforeAnyLoad) {
    Handle shading(ZT_ISP_TYPE_LSC, 64, 48);
    shading.Set("LSCCalib", std::string(1023, 'a'));
    EXPECT_EQ(shading.TrySet("LSCCalib", std::string(1024, 'b')), kApiErrArgument);
    EXPECT_EQ(shading.Get("LSCCalib").stString.szCurValue, std::string(1023, 'a'));
    EXPECT_EQ(Handle(ZT_ISP_TYPE_LUT, 64, 48).TrySet("LUT", std::string(1024, 'b')),
              kApiErrArgument);
}

TEST(Parameters, AFailedThreadNumLeavesNoInstanceUntilItIsSetWell) {
    Handle handle(ZT_ISP_TYPE_SHARPEN, 64, 48);
    const host::Frame frame = host::Scene(ZT_ISP_PIXEL_MONO8, 64, 48);
    EXPECT_EQ(handle.TrySet("ThreadNum", 65), kErrArgument);
    // The same bad value is tried twice on purpose. A repeated value can be skipped as unchanged,
    // but after a failure it has to be tried and refused again.
    EXPECT_EQ(handle.TrySet("ThreadNum", 65), kErrArgument);
    EXPECT_EQ(handle.TryRun(frame), kApiErrNotReady);
    EXPECT_EQ(handle.TrySet("ThreadNum", 2), kOk);
    EXPECT_EQ(handle.TryRun(frame), kOk);
}

TEST(Parameters, TheSameThreadNumKeepsTheInstance) {
    {
        Handle handle(ZT_ISP_TYPE_SHARPEN, 64, 48);
        // Neither this 0 nor the repeated 3 may leave a "SetValue" line; only the change to 3
        // does.
        handle.Set("ThreadNum", 0);
        handle.Set("ThreadNum", 3);
        handle.Set("ThreadNum", 3);
    }
    const std::string log = host::ReadLog();
    const size_t line = log.find("[Enhance]SetValue Key[ThreadNum], Value[3], nRet[0]");
    EXPECT_NE(line, std::string::npos);
    // The first and the last match being the same position means that there is exactly one such
    // line.
    EXPECT_EQ(log.find("[Enhance]SetValue"), line);
    EXPECT_EQ(log.rfind("[Enhance]SetValue"), line);
}

}  // namespace
}  // namespace pixtune
