// The process types that work on a stored profile alone.
#include <gmock/gmock.h>

#include <cstring>

#include "denoise/fixture.h"

namespace pixtune::denoise {
namespace {

using test::Curve;
using test::FlatCurve;
using test::ProfileFile;
using test::RampCurve;
using testing::Each;
using testing::ElementsAre;

// Tests edit `file` and `length`, then call one of the helpers, which leaves its output in
// `stored`, `parsed`, or `read` and `curve`. The length is kept apart from the file so that a test
// can present a truncated profile.
class Profile : public testing::Test {
protected:
    // Gains 1, 2 and 4, whose parameter sets are filled with the gain.
    static ProfileFile ThreeGains(int32_t dataType) {
        ProfileFile file(dataType);
        // Halfway between the last two curves lies RampCurve(150, 2), which several tests expect
        // at gain 3.
        file.Add(1, FlatCurve(50)).Add(2, RampCurve(100, 1)).Add(4, RampCurve(200, 3));
        for (int entry = 0; entry < 3; ++entry) file.ParamSet(entry).fill(1 << entry);
        return file;
    }

    // The process gets the buffer of `file` itself, so an inserted entry or a new parameter set
    // shows up there.
    Status TryStore(float gain) {
        return denoiser.Process(kProcessStoreParams,
                                KRAISP_DENOISE_PROFILE_PARAM_IN{file.Data(), length, gain}, stored);
    }

    // Gives the index of the entry that serves `gain`, whether found or newly inserted. The check
    // is an EXPECT because ASSERT cannot be used in a function that returns a value.
    int Store(float gain) {
        EXPECT_EQ(TryStore(gain), kOk);
        return stored.nIndex;
    }

    Status Parse() {
        return denoiser.Process(kProcessParseProfile,
                                KRAISP_DENOISE_PROFILE_BUF{file.Data(), length}, parsed);
    }

    // As from a file of `length` bytes.
    static int32_t ReadFile(void* user, uint64_t offset, void* destination, uint64_t bytes) {
        auto& self = *static_cast<Profile*>(user);
        // The inner minimum keeps the unsigned subtraction from wrapping when the offset lies past
        // the end. With a length of 260, a request for 80 bytes at 256 yields 4, and one at 300
        // yields 0.
        bytes = std::min(bytes, self.length - std::min(offset, self.length));
        std::memcpy(destination, self.file.Data() + offset, bytes);
        return static_cast<int32_t>(bytes);
    }

    Status ReadCurve(float gain) {
        // Clearing first makes points beyond the length read compare as zero. The array keeps its
        // storage, so the pointer held in `read` stays valid.
        curve = {};
        return denoiser.Process(kProcessCurveRead,
                                KRAISP_DENOISE_CURVE_READ_IN{ReadFile, this, gain}, read);
    }

    test::Denoiser denoiser{{8, 8}, kEnableStoreParams | kEnableCurveRead};
    ProfileFile file = ThreeGains(kMono8);
    // Must be declared after `file`, which it is initialised from. A test that switches to a
    // profile of another size has to set it again.
    uint64_t length = file.Size();
    Curve curve{};
    KRAISP_DENOISE_PROFILE_PARAM_OUT stored{};
    KRAISP_DENOISE_PROFILE_HEADER parsed{};
    KRAISP_DENOISE_CURVE_READ_OUT read{curve.data()};
};

// Gains outside the stored range are served by the first or last entry, with nothing inserted and
// the parameter set left as it was. Gain 2 matches entry 1, whose set is overwritten.
TEST_F(Profile, OnlyAStoredGainTakesTheCurrentKeys) {
    EXPECT_EQ(Store(0.5F), 0);
    EXPECT_EQ(Store(INFINITY), 2);
    EXPECT_EQ(Store(2), 1);
    EXPECT_THAT(file.Gains(), ElementsAre(1, 2, 4));
    EXPECT_THAT(file.ParamSet(0), Each(1));
    EXPECT_THAT(file.ParamSet(1), ElementsAre(128, 0, 128, 100, 100, 100, 100, 100));
    EXPECT_THAT(file.ParamSet(2), Each(4));
    EXPECT_EQ(stored.pNoiseProfile, file.Data());
    EXPECT_EQ(stored.nProfileLen, 42240U);
}

TEST_F(Profile, AGainBetweenTwoIsInsertedAsTheirBlendInEverySet) {
    file = ThreeGains(kRgb8);
    length = file.Size();
    // Only set 2 gets bins of its own, so a blend that took them from another set would fail.
    file.Bins(1, 2) = FlatCurve(10);
    file.Bins(2, 2) = FlatCurve(30);
    EXPECT_EQ(Store(3), 2);
    EXPECT_THAT(file.Gains(), ElementsAre(1, 2, 3, 4));
    for (int set = 0; set < 3; ++set) {
        EXPECT_EQ(file.Level(2, set), 150);
        EXPECT_EQ(file.Noise(2, set), RampCurve(150, 2));
        EXPECT_EQ(file.Noise(3, set), RampCurve(200, 3));
    }
    EXPECT_EQ(file.Bins(2, 2), FlatCurve(20));

    // The nearer neighbour gives the parameter set, and on a tie the lower.
    EXPECT_THAT(file.ParamSet(2), Each(2));
    // The neighbours are now 3 and 4, so the level is 150 + 0.7 * 50 = 185, and the nearer gain 4
    // gives the parameters.
    EXPECT_EQ(Store(3.7F), 3);
    EXPECT_THAT(file.ParamSet(3), Each(4));
    EXPECT_EQ(file.Level(3), 185);
}

// One float step above 1 lies 1.1920929e-7 away, which is not below the tolerance: that gain is
// another. Between gains 1 and 1 + 4 steps, 1 + 2 steps lies 2 / (4 + 1) of the way, since the
// tolerance widens the gap.
TEST_F(Profile, OnlyGainsNearerThanTheToleranceAreEqual) {
    constexpr float kStep = 1.1920929e-7F;
    file = ProfileFile(kMono8);
    file.Add(1, FlatCurve(7));
    length = file.Size();
    // With a single entry, a gain exactly one tolerance away is still accepted, while one twice as
    // far is refused.
    EXPECT_EQ(TryStore(1 + kStep), kOk);
    EXPECT_EQ(TryStore(1 + 2 * kStep), kErrGain);

    file = ThreeGains(kMono8);
    EXPECT_EQ(Store(1 + kStep), 1);
    EXPECT_THAT(file.Gains(), ElementsAre(1, 1 + kStep, 2, 4));

    file = ProfileFile(kMono8);
    file.Add(1, RampCurve(0, 1)).Add(1 + 4 * kStep, RampCurve(100, 2));
    EXPECT_EQ(Store(1 + 2 * kStep), 1);
    Curve expected;
    for (int i = 0; i < 256; ++i) {
        // The level rises by 100 + i, of which 0.4 is taken, rounded half up.
        expected[i] = static_cast<int32_t>(static_cast<float>(i) + (100.0F + i) * 0.4F + 0.5F);
    }
    // The level shows the widened gap: 100 * 2 / 5 is 40, where a plain 2 / 4 would give 50.
    EXPECT_EQ(file.Level(1), 40);
    EXPECT_EQ(file.Noise(1), expected);
    EXPECT_EQ(expected[4], 46);
}

// Entry 1 has the longer curve on both sides, so it serves gains 3 and 1.5 unblended. Each read
// comes before the store, since afterwards the gain would have an entry of its own.
TEST_F(Profile, OfUnequalCurvesTheLongerServes) {
    file.Length(0) = 200;
    file.Length(2) = 100;
    for (const float gain : {3.0F, 1.5F}) {
        EXPECT_EQ(ReadCurve(gain), kOk);
        EXPECT_EQ(read.nCurveLen, 256);
        EXPECT_EQ(curve, RampCurve(100, 1));
        const int entry = Store(gain);
        EXPECT_EQ(file.Length(entry), 256);
        EXPECT_EQ(file.Noise(entry), RampCurve(100, 1));
    }
}

// The added gains run from 5 to 21. Even 0.5 and 30, which a profile with room would serve from
// its end entries, are refused here.
TEST_F(Profile, AFullProfileServesOnlyItsOwnGains) {
    while (file.GainCount() < 20) file.Add(static_cast<float>(file.GainCount() + 2), FlatCurve(0));
    // A refused store must not have shifted entries or raised the count. Storing gain 21 comes
    // after the comparison because a match writes the parameter set.
    const std::vector<uint8_t> before = file.Bytes();
    for (const float gain : {0.5F, 3.0F, 30.0F}) EXPECT_EQ(TryStore(gain), kErrProfileFull);
    EXPECT_EQ(file.Bytes(), before);
    EXPECT_EQ(Store(21), 19);
}

TEST_F(Profile, ExtremeNumbersBlendWithoutOverflow) {
    // The difference of these two does not fit in 32 bits. Their midpoint is -0.5, which rounds
    // half up to 0.
    file.Noise(1) = FlatCurve(INT32_MIN);
    file.Noise(2) = FlatCurve(INT32_MAX);
    file.Level(1) = file.Level(2) = INT32_MAX;
    EXPECT_EQ(Store(3), 2);
    EXPECT_EQ(file.Level(2), INT32_MAX);
    EXPECT_EQ(file.Noise(2), FlatCurve(0));

    // The gains become -infinity, 2, 3 and infinity. Gain 1 goes in at index 1, which moves the
    // infinite one to index 4.
    file.Gain(0) = -INFINITY;
    file.Gain(3) = INFINITY;
    EXPECT_EQ(Store(1), 1);
    EXPECT_EQ(Store(INFINITY), 4);
}

TEST_F(Profile, ParsingGivesTheHeaderWithTheAddressesOfThisBuffer) {
    // Byte offsets, in the order in which the pointers are gathered below. The second layout
    // stores three curve sets instead of one, which pushes back the regions after the level table.
    const std::pair<int32_t, std::vector<int>> layouts[] = {
        {kBayerBg12, {256, 384, 512, 1152, 1280, 21760}},
        {kRgb8Planar, {256, 384, 768, 1408, 1792, 83712}}};
    for (const auto& [dataType, offsets] : layouts) {
        file = ThreeGains(dataType);
        file.Width() = 640;
        // At an odd address, as inside a host's own file.
        std::vector<uint8_t> moved(file.Size() + 1);
        uint8_t* const start = &moved[1];
        std::memcpy(start, file.Data(), file.Size());
        // Stops the test on failure, as the pointers used below would not have been filled in.
        ASSERT_EQ(denoiser.Process(kProcessParseProfile,
                                   KRAISP_DENOISE_PROFILE_BUF{start, file.Size()}, parsed),
                  kOk);

        const ProfileHeader& header = parsed.stHeader;
        EXPECT_EQ(header.nGainCount, 3);
        EXPECT_EQ(header.nWidth, 640);
        std::vector<int> found;
        for (void* region : {header.pGainTable, header.pNoiseLevelTable, header.pParamSetTable,
                             header.pCurveLenTable, header.pCurveBlockA, header.pCurveBlockB}) {
            found.push_back(static_cast<int>(static_cast<uint8_t*>(region) - start));
        }
        EXPECT_EQ(found, offsets);
    }
}

// Each fault is added to those before it.
TEST_F(Profile, EveryReaderRefusesBadContents) {
    // Because earlier faults stay in place, each expected status also fixes the order of the
    // checks: the newest fault must be found before the older ones.
    const auto expectFromAll = [&](Status status) {
        EXPECT_EQ(Parse(), status);
        EXPECT_EQ(TryStore(2), status);
        EXPECT_EQ(ReadCurve(2), status);
    };
    for (const float gain : {-1.0F, NAN}) {
        EXPECT_EQ(TryStore(gain), kErrGain);
        EXPECT_EQ(ReadCurve(gain), kErrGain);
    }
    for (const int32_t points : {0, 257}) {
        // Entry 2 belongs to gain 4 while the calls ask for gain 2, so entries that do not serve
        // the request are checked too.
        file.Length(2) = points;
        expectFromAll(kErrCurveLength);
    }
    file.Gain(1) = NAN;
    expectFromAll(kErrGain);
    for (const int32_t count : {0, 21}) {
        file.GainCount() = count;
        expectFromAll(kErrGainCount);
    }
    // The header is filled in even when the profile is refused.
    EXPECT_EQ(parsed.stHeader.nGainCount, 21);

    file.SetCount() = 2;
    EXPECT_EQ(Parse(), kErrCurveSetCount);
    file.Kind() = 0;
    EXPECT_EQ(Parse(), kErrProfileKind);
    length -= 1;
    EXPECT_EQ(Parse(), kErrProfileTooShort);
    EXPECT_EQ(TryStore(2), kErrProfileTooShort);
    file.DataType() = kMono14;
    EXPECT_EQ(Parse(), kErrDataType);
    // The type is still wrong, yet the length is reported, so this minimum is checked before the
    // type, and the full size after it.
    length = 151;
    EXPECT_EQ(Parse(), kErrProfileTooShort);
}

TEST_F(Profile, ACurveIsReadThroughTheCallback) {
    const std::pair<float, Curve> cases[] = {
        {0, FlatCurve(50)}, {2, RampCurve(100, 1)}, {3, RampCurve(150, 2)}, {9, RampCurve(200, 3)}};
    for (const auto& [gain, expected] : cases) {
        EXPECT_EQ(ReadCurve(gain), kOk);
        EXPECT_EQ(read.nCurveLen, 256);
        EXPECT_EQ(curve, expected) << gain;
    }

    file.Length(0) = 2;
    EXPECT_EQ(ReadCurve(1), kOk);
    EXPECT_EQ(read.nCurveLen, 2);
    EXPECT_EQ(curve, (Curve{50, 50}));

    // The cuts fall before the gains, after the first gain, after the second curve length, and one
    // byte short of the end of entry 2's noise curve, which gain 3 needs.
    for (const uint64_t cut : {151, 260, 1160, 21760 + 2 * 1024 + 1023}) {
        length = cut;
        EXPECT_EQ(ReadCurve(3), kErrProfileRead) << cut;
    }
}

TEST_F(Profile, AUsbProfileIsParsed) {
    // The array is exactly as long as the layout: the second curve starts at byte 1280 and its
    // 1024 bytes end at 2304.
    std::array<int32_t, 2304 / 4> words{273, 0, kMono8, 1, 640, 480, 2};
    KRAISP_DENOISE_USB_PROFILE_HEADER out{};
    const auto parse = [&](uint64_t bytes) {
        return denoiser.Process(kProcessParseUsbProfile,
                                KRAISP_DENOISE_PROFILE_BUF{words.data(), bytes}, out);
    };
    EXPECT_EQ(parse(2303), kErrProfileTooShort);
    EXPECT_EQ(parse(2304), kOk);
    EXPECT_EQ(out.stHeader.nHeight, 480);
    EXPECT_EQ(out.stHeader.pGainPair, &words[128 / 4]);
    EXPECT_EQ(out.stHeader.pFirstCurve, &words[256 / 4]);
    EXPECT_EQ(out.stHeader.pSecondCurve, &words[1280 / 4]);

    words[6] = 3;
    EXPECT_EQ(parse(2304), kErrGainCount);
    EXPECT_EQ(out.stHeader.nEntryCount, 3);
    // The count is still 3, so the kind must be checked first.
    words[3] = 4;
    EXPECT_EQ(parse(2304), kErrProfileKind);
}

}  // namespace
}  // namespace pixtune::denoise
