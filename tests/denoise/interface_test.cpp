// Creation, keys, queries, and what spatial denoising checks before it runs a kernel.
#include <gmock/gmock.h>

#include <functional>

#include "denoise/fixture.h"
#include "support/processors.h"

namespace pixtune::denoise {
namespace {

using test::Denoiser;
using test::FlatCurve;
using test::Image;
using test::ProfileFile;
using test::SameSamples;
using testing::ElementsAre;

// The size passed along is that of the record's type, so a test provokes a size error by handing
// in a record of another type.
template <class Record>
Status Query(const DenoiseContext* handle, int32_t type, Record& record) {
    return KRAISP_DENOISE_GetConfig(handle, type, &record, sizeof(record));
}

TEST(Create, AsksForTheMemoryOfTheEnabledParts) {
    constexpr uint64_t kFloatPlane = 20096;  // 100 x 50 x 4, rounded up
    // Persistent memory is a common 128 bytes plus what each part adds: 0x01 adds 128 and 0x04
    // adds 256, so 0x05 needs 512. Scratch is shared between the parts, so 0x05 needs no more than
    // the larger of the two.
    const struct {
        int32_t enable;
        uint64_t persistent;
        uint64_t scratch;
    } cases[] = {
        {0x01, 256, 3072},
        {0x02, 128, 2 * kFloatPlane + 256},
        {0x04, 384, 8 * kFloatPlane + 5120 + 8192},
        {0x05, 512, 8 * kFloatPlane + 5120 + 8192},
        {0x08, 128, 10 * kFloatPlane + 1536},
        {0x10, 128, 128},
        {0x20, 128, 1024},
    };
    for (const auto& [enable, persistent, scratch] : cases) {
        const KRAISP_DENOISE_CREATE_PARAM param{100, 50, enable, 1};
        MemTab table;
        ASSERT_EQ(KRAISP_DENOISE_GetMemSize(&param, &table), kOk);
        EXPECT_EQ(table[0].nSize, persistent) << enable;
        EXPECT_EQ(table[1].nSize, scratch) << enable;
    }
}

TEST(Create, RefusesBadRecordsAndMemory) {
    const KRAISP_DENOISE_CREATE_PARAM good{8, 8, 1, 1};
    MemTab table;
    ASSERT_EQ(KRAISP_DENOISE_GetMemSize(&good, &table), kOk);
    const auto blocks = test::Allocate(table);
    DenoiseContext* handle = nullptr;
    MemTab unused;

    // Sides below 8, no enabled part, a bit above 0x20, and no threads are refused. Two threads
    // are refused with enable 1, though the query test below creates an instance with two threads
    // and 0x21.
    const KRAISP_DENOISE_CREATE_PARAM bad[] = {{7, 8, 1, 1},  {8, 7, 1, 1}, {8, 8, 0, 1},
                                               {8, 8, 64, 1}, {8, 8, 1, 0}, {8, 8, 1, 2}};
    for (const auto& param : bad) {
        EXPECT_EQ(KRAISP_DENOISE_GetMemSize(&param, &unused), kErrCreateParam);
        EXPECT_EQ(KRAISP_DENOISE_Create(&param, &table, &handle), kErrCreateParam);
    }
    // The byte count has to be caught as too large instead of wrapping to a size that could be
    // allocated.
    const KRAISP_DENOISE_CREATE_PARAM huge{INT32_MAX, INT32_MAX, kEnableAll, 1};
    EXPECT_EQ(KRAISP_DENOISE_GetMemSize(&huge, &unused), kErrOverflow);

    for (const int entry : {0, 1}) {
        MemTab shrunk = table;
        // One byte less breaks the alignment to 128. Another 127 less makes the size a multiple
        // again, but one block short.
        shrunk[entry].nSize -= 1;
        EXPECT_EQ(KRAISP_DENOISE_Create(&good, &shrunk, &handle), kErrMemSizeUnaligned);
        shrunk[entry].nSize -= 127;
        EXPECT_EQ(KRAISP_DENOISE_Create(&good, &shrunk, &handle), kErrMemTooSmall);
        // The sizes are checked before the record.
        shrunk[entry].nSize += 127;
        EXPECT_EQ(KRAISP_DENOISE_Create(&bad[0], &shrunk, &handle), kErrMemSizeUnaligned);
    }
    EXPECT_EQ(KRAISP_DENOISE_Create(&good, &table, nullptr), kErrNullPointer);
    // None of the refused calls may have written a handle.
    EXPECT_EQ(handle, nullptr);
}

TEST(Keys, HaveTheirOwnRangeDefaultAndGate) {
    // The gate is a mask of enable bits, and any one of them makes the key available. 0x0C, for
    // instance, opens its key to instances with 0x04 or 0x08.
    const struct {
        uint32_t index;
        int32_t low, high, initial, gate;
    } keys[] = {
        {0x03020001, 0, 4095, 3584, 0x01}, {0x03020101, 0, 128, 128, 0x02},
        {0x03020102, 0, 32, 0, 0x02},      {0x03020103, 0, 12800, 128, 0x02},
        {0x03020201, 0, 10000, 100, 0x08}, {0x03020202, 0, 10000, 100, 0x08},
        {0x03020203, 0, 100, 100, 0x08},   {0x03020204, 0, 100, 100, 0x08},
        {0x03020205, 1, 1000, 100, 0x08},  {0x03020206, 0, 1, 1, 0x08},
        {0x03020301, 0, 12800, 128, 0x08}, {0x03020302, 0, 12800, 128, 0x08},
        {0x03020303, 0, 128, 128, 0x08},   {0x03020304, 0, 128, 128, 0x08},
        {0x03020401, 1, 2, 2, 0x0C},       {0x03020501, 1, 3, 3, 0x0A},
    };
    // One instance takes all keys in turn, so two that shared a field would show.
    Denoiser all({8, 8});
    for (const auto& key : keys) {
        SCOPED_TRACE(key.index);
        KRAISP_CONFIG_PARAM param{key.index};
        EXPECT_EQ(Query(all.Handle(), kQueryKey, param), kOk);
        EXPECT_EQ(param.nValue, key.initial);
        EXPECT_EQ(all.TrySet(key.index, key.low - 1), kErrRange);
        EXPECT_EQ(all.TrySet(key.index, key.high + 1), kErrRange);
        all.Set(key.index, key.high);
        // Both limits are accepted, and the low one comes last, so that is what the list query has
        // to return in place of the -1.
        all.Set(key.index, key.low);
        KRAISP_CONFIG_PARAM_LIST list{1, {{key.index, -1}}};
        EXPECT_EQ(Query(all.Handle(), kQueryKeyList, list), kOk);
        EXPECT_EQ(list.stParams[0].nValue, key.low);
        for (int bit = 1; bit <= 0x20; bit *= 2) {
            EXPECT_EQ(Denoiser({8, 8}, bit).TrySet(key.index, key.low),
                      (bit & key.gate) != 0 ? kOk : kErrKey);
        }
    }

    // Every key now differs from its default. Restoring the defaults reads no record.
    for (const auto& key : keys) {
        // A key whose lowest value is its default was left at that default above, and would pass
        // without being restored.
        if (key.low == key.initial) all.Set(key.index, key.high);
    }
    const int32_t junk = -1;
    EXPECT_EQ(KRAISP_DENOISE_SetConfig(all.Handle(), kConfigDefaults, &junk, 1), kOk);
    KRAISP_CONFIG_PARAM_LIST list{std::ssize(keys)};
    for (int i = 0; const auto& key : keys) list.stParams[i++] = {key.index, -1};
    EXPECT_EQ(Query(all.Handle(), kQueryKeyList, list), kOk);
    for (int i = 0; const auto& key : keys) {
        EXPECT_EQ(list.stParams[i++].nValue, key.initial) << std::hex << key.index;
    }
}

TEST(Queries, DescribeTheLibraryAndAThreadedInstance) {
    VersionParam version{};
    // The version needs no instance. For type 6 the missing handle is reported first; with a
    // handle the same type is an unknown one.
    EXPECT_EQ(Query(nullptr, 3, version), kOk);
    EXPECT_EQ(version.nVersion, 0x04222B0A);
    EXPECT_EQ(Query(nullptr, 3, version.nVersion), kErrConfigSize);
    EXPECT_EQ(Query(nullptr, 6, version), kErrNullPointer);

    const Denoiser denoiser({20, 10}, 0x21, 2);
    EXPECT_EQ(Query(denoiser.Handle(), 6, version), kErrConfigType);
    EXPECT_EQ(Query(denoiser.Handle(), 4, version), kErrConfigSize);
    KRAISP_DENOISE_CREATE_PARAM made{};
    EXPECT_EQ(Query(denoiser.Handle(), 4, made), kOk);
    // The record that comes back also carries a pointer that the request did not have.
    EXPECT_THAT(made, testing::FieldsAre(20, 10, 0x21, 2, testing::NotNull()));

    const test::KeepProcessors processors;
    const KRAISP_CPU_MASK_PARAM firstProcessor{1};
    KRAISP_CPU_MASK_PARAM mask{99};
    EXPECT_EQ(Query(denoiser.Handle(), 5, mask), kOk);
    // The 99 is overwritten with 0, the answer as long as no mask has been set.
    EXPECT_EQ(mask.nCpuMask, 0U);
    EXPECT_EQ(KRAISP_DENOISE_SetConfig(denoiser.Handle(), 7, &firstProcessor, 40), kOk);
    EXPECT_EQ(Query(denoiser.Handle(), 5, mask), kOk);
    EXPECT_EQ(mask.nCpuMask, 1U);
}

TEST(Queries, GiveTheSizesOfProfiles) {
    using testing::_;
    using testing::FieldsAre;
    const Denoiser denoiser({8, 8});
    KRAISP_DENOISE_PROFILE_SIZE sizes{kBayerGb16};
    EXPECT_EQ(Query(denoiser.Handle(), 0x03026001, sizes), kOk);
    // One set of curves takes 20 gains x 256 points x 4 bytes = 20480. The total is the sum of the
    // other sizes plus 256.
    EXPECT_THAT(sizes, FieldsAre(_, 20480, 20480, 128, 128, 128, 640, 42240, _));
    sizes.enDataType = kRgb8;
    EXPECT_EQ(Query(denoiser.Handle(), 0x03026001, sizes), kOk);
    // An RGB profile has room for four sets of curves, 4 x 20480, while its 384-byte parts are
    // three times those of Bayer.
    EXPECT_THAT(sizes, FieldsAre(_, 81920, 81920, 384, 384, 128, 640, 165632, _));
    for (const KRAISP_DATA_TYPE type : {kMono14, kBayerGr14, kBgr8}) {
        sizes.enDataType = type;
        EXPECT_EQ(Query(denoiser.Handle(), 0x03026001, sizes), kErrDataType);
    }

    KRAISP_DENOISE_USB_PROFILE_SIZE usb{};
    EXPECT_EQ(Query(denoiser.Handle(), 0x03026002, usb), kOk);
    // Two curves of 256 x 4 bytes follow 256 bytes with the header and the two gains, 2304 in all.
    EXPECT_THAT(usb, FieldsAre(128, 1024, 1024, 2304, _));
}

TEST(Process, EachTypeNeedsItsEnableBit) {
    // The entry at type - 1 is the mask of enable bits that admit a process type; 0x3F admits it
    // with any bit.
    const int32_t gates[] = {0x01, 0x01, 0x02, 0x04, 0x04, 0x08, 0x10, 0x3F, 0x20, 0x3F};
    for (int bit = 1; bit <= 0x20; bit *= 2) {
        const Denoiser denoiser({8, 8}, bit);
        const auto process = [&](uint32_t type) {
            // Without records no type can do its work, so only the kind of refusal matters:
            // kErrNotEnabled has to come before any complaint about the null pointers.
            return KRAISP_DENOISE_Process(denoiser.Handle(), type, nullptr, 0, nullptr, 0);
        };
        for (uint32_t type = 1; type <= 10; ++type) {
            EXPECT_EQ(process(type) == kErrNotEnabled, (gates[type - 1] & bit) == 0) << type;
        }
        EXPECT_EQ(process(11), kErrProcessType);
    }
}

// A valid call on a small RGB image, which each test then changes in one respect or more. The
// records point into the images and the profile declared beside them, so those members have to
// come first.
class Spatial : public testing::Test {
protected:
    Spatial() { denoiser.Set(kKeyDenoiseMethod, kMethodSwdct); }

    // The output record is made anew for each call, but it refers to the destination member, where
    // a test finds what the call filled in.
    Status Run(uint32_t type = kProcessMonoRgbDenoise) {
        return denoiser.Process(type, in, KRAISP_DENOISE_SPATIAL_OUT{&destination});
    }

    Denoiser denoiser{{16, 16}};
    Image<uint8_t, 3> pixels = Image<uint8_t, 3>::Random(16, 16, 90, 110);
    Image<uint8_t, 3> result{16, 16};
    KRAISP_IMAGE source = pixels.Describe(kRgb8);
    KRAISP_IMAGE destination = result.Describe(kRgb8);
    ProfileFile profile{kRgb8, FlatCurve(160)};
    KRAISP_DENOISE_SPATIAL_IN in{&source, profile.Data(), profile.Size(), 0};
};

// Each fault is added to those before it, and is the one reported.
TEST_F(Spatial, ReportsFaultsInOrderAndWritesNothing) {
    // Read from the bottom up, the rows give the order of the checks. The profile length is
    // checked twice: 152 bytes are too few even before the data type is read, one missing byte
    // shows only after it. The gain is checked twice as well: 0.5 lies above the profile's one
    // gain of 0 and is reported before a bad curve length, NAN only after it.
    const std::pair<Status, std::function<void()>> faults[] = {
        {kErrMethod, [&] { denoiser.Set(kKeyDenoiseMethod, kMethodSwwalsh); }},
        {kErrGain, [&] { in.fGain = NAN; }},
        {kErrCurveLength, [&] { profile.Length(0, 2) = 257; }},
        {kErrGain, [&] { in.fGain = 0.5F; }},
        {kErrGainCount, [&] { profile.GainCount() = 21; }},
        {kErrCurveSetCount, [&] { profile.SetCount() = 2; }},
        {kErrProfileKind, [&] { profile.Kind() = 4; }},
        {kErrProfileTooShort, [&] { in.nProfileLen -= 1; }},
        {kErrProfileDataType, [&] { profile.DataType() = kRgb8Planar; }},
        {kErrProfileTooShort, [&] { in.nProfileLen = 152; }},
        {kErrNullPointer, [&] { in.pNoiseProfile = nullptr; }},
        {kErrImageStride, [&] { destination.nStride[0] = 47; }},
        {kErrImageStride, [&] { source.nStride[0] = 47; }},
        {kErrImageSize, [&] { source.nHeight = 17; }},
        {kErrImageSize, [&] { source.nHeight = 7; }},
        {kErrDataType, [&] { source.enDataType = kBayerRg8; }},
        {kErrImageNull, [&] { source.enDataType = kRgb8Planar; }},
        {kErrImageNull, [&] { in.pSrcImage = nullptr; }},
    };
    for (int i = 0; const auto& [status, addFault] : faults) {
        SCOPED_TRACE(i++);
        addFault();
        EXPECT_EQ(Run(), status);
    }
    EXPECT_THAT(result.Samples(), testing::Each(test::GuardedBuffer::kJunk));
}

TEST_F(Spatial, BayerImagesHaveNoDct) {
    // The constructor's choice of the DCT method is still in force, and that is what the call
    // refuses.
    ProfileFile bayer(kBayerRg8, FlatCurve(160));
    source.enDataType = kBayerRg8;
    EXPECT_EQ(denoiser.TryDenoise(source, destination, bayer), kErrMethod);
}

TEST_F(Spatial, HonoursThePackedStrideAndDescribesTheDestination) {
    // The stride stays at 48 bytes while a row of 12 pixels needs 36, so rows have to be found by
    // the stride and not by the width.
    source.nWidth = 12;
    // Only stride and plane are given. The data type and the size have to be filled in from the
    // source.
    destination = {.nStride = {48}, .pPlane = {result.Data()}};
    ASSERT_EQ(Run(), kOk);
    EXPECT_EQ(destination.enDataType, kRgb8);
    EXPECT_EQ(destination.Size(), source.Size());

    const auto dense = Image<uint8_t, 3>::Generate(
        12, 16, [&](int x, int y, int c) { return pixels.At(x, y, c); });
    EXPECT_TRUE(
        SameSamples(result.View().Crop({0, 0, 12, 16}), denoiser.Denoise(dense, profile).View()));
    // The first pixel to the right of the 12 columns must not be touched.
    EXPECT_EQ(result.At(12, 0), test::GuardedBuffer::kJunk);
}

TEST_F(Spatial, LeavesTheGainAndTheMethodsKeysInTheProfile) {
    profile.Add(2, FlatCurve(320));
    denoiser.Set(kKeyRGBStrengthChromSD, 55);
    // Gain 1 lies between the stored 0 and 2, so the first run has to put an entry for it between
    // them.
    in.fGain = 1;
    ASSERT_EQ(Run(), kOk);
    EXPECT_THAT(profile.Gains(), ElementsAre(0, 1, 2));
    ASSERT_EQ(Run(), kOk);
    // Entry 1 is the one for gain 1. Only the five slots of the mono and RGB keys are filled, with
    // the changed 55 among defaults of 100; the Bayer slots stay 0.
    EXPECT_THAT(profile.ParamSet(1), ElementsAre(0, 0, 0, 100, 100, 100, 55, 100));

    ProfileFile bayer(kBayerRg8, FlatCurve(160));
    source.enDataType = kBayerRg8;
    denoiser.Set(kKeyDenoiseMethod, kMethodSwwalsh);
    denoiser.Set(kKeyBayerDenoiseStrength, 77);
    denoiser.Set(kKeyBayerSharpenStrength, 5);
    ASSERT_EQ(denoiser.TryDenoise(source, destination, bayer), kOk);
    // Here it is the other way round: the first three slots hold the Bayer keys, and the other
    // five stay 0.
    EXPECT_THAT(bayer.ParamSet(0), ElementsAre(77, 5, 128, 0, 0, 0, 0, 0));
}

TEST_F(Spatial, AShortCurveRepeatsItsLastPointAndAFourthSetIsIgnored) {
    const auto expected = denoiser.Denoise(pixels, profile);
    profile.SetCount() = 4;
    for (int set = 0; set < 4; ++set) {
        // Only the point at index 2 has noise 160, so the result can match the flat curve only if
        // that point is repeated up to the end. The fourth set is all zero and would change the
        // image if it were used.
        profile.Noise(0, set) = {0, 0, set < 3 ? 160 : 0};
        profile.Length(0, set) = 3;
    }
    EXPECT_TRUE(SameSamples(denoiser.Denoise(pixels, profile), expected));
    // Guards against a comparison that would also succeed if denoising did nothing.
    EXPECT_FALSE(SameSamples(pixels, expected));
}

}  // namespace
}  // namespace pixtune::denoise
