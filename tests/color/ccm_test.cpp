// The CCM stage, and saturation folded into a matrix.
#include <sanitizer/asan_interface.h>

#include "fixture.h"

namespace pixtune::color {
namespace {

// Runs the matrix stage and the saturation call on small images and compares the results with
// values worked out here in plain arithmetic. Stage builds a record without pixels, the tests set
// its gamma or spoil its fields, and an instance runs it. Expected gives the exact result of a
// matrix, ExpectBuiltCurves that of a gamma table. Several tests keep one instance through
// successive depths and curves, so a table left from an earlier call would show as wrong samples.
// Later tests cover memory use, refusals and saturation folded into a matrix.
constexpr Matrix3<int32_t> kMatrix = {1638, -410, -204, -307, 1536, -205, -102, -512, 1638};

KRAISP_COLOR_CCM_IN Stage(KRAISP_DATA_TYPE type, int depth, const Matrix3<int32_t>& matrix,
                          int32_t scale = 1024) {
    return {.stImage = {type}, .stCCM = {{}, matrix, scale, kCcmInteger}, .ImageBit = depth};
}

template <class T>
test::Image<T, 3> Expected(const test::Image<T, 3>& image, const KRAISP_COLOR_CCM_IN& in) {
    const double max = MaxSample(in.ImageBit);
    return test::Image<T, 3>::Generate(image.Width(), image.Height(), [&](int x, int y, int c) {
        // A 32-bit entry times a 16-bit sample needs at most 48 bits, so the sum of three is exact
        // in a double's 53.
        double sum = 0;
        for (int i = 0; i < 3; ++i) {
            sum += in.stCCM.nCCMat[3 * c + i] * std::min<double>(image.At(x, y, i), max);
        }
        // Rounds towards minus infinity, then clamps. With kMatrix the 8-bit pixel (100, 100, 50)
        // gives a red of (163800 - 41000 - 10200) / 1024 = 109.96, which becomes 109.
        return std::clamp(std::floor(sum / in.stCCM.nCCMScale), 0.0, max);
    });
}

template <class T>
void ExpectExactMatrix(Instance& instance, int depth, KRAISP_DATA_TYPE rgb, KRAISP_DATA_TYPE bgr) {
    // The last two pass 32 bits: one for deep samples, one for any.
    const std::pair<Matrix3<int32_t>, int32_t> matrices[] = {
        {kMatrix, 1024},
        {{9000, -400, -408, 0, 8192, 0, 1, 2, 8189}, 8192},
        {{65536, 65536, -65536, 0, 65536, 0, -65536, 65536, 65536}, 65536},
        {{INT32_MAX, INT32_MIN, 1 << 30, 0, 1 << 30, 0, 1 << 29, 1 << 29, 0}, 1 << 30},
    };
    // Goes an eighth beyond the maximum where the type has room, since such samples must count as
    // the maximum: up to 1150 for 10 bits, but still 255 for 8 bits and 65535 for 16.
    const int overRange = std::min<int>(MaxSample(depth) * 9 / 8, std::numeric_limits<T>::max());
    for (const auto& [matrix, scale] : matrices) {
        // One pixel, and widths at, just below and just above multiples of sixteen, so that a path
        // working in blocks meets remainders of several lengths.
        for (const int width : {1, 15, 16, 33, 64, 95}) {
            const auto image = test::Image<T, 3>::Random(width, 3, 0, overRange, width);
            const auto in = Stage(rgb, depth, matrix, scale);
            const auto expected = Expected(image, in);
            EXPECT_TRUE(SameSamples(instance.Run(kProcessCcm, in, image), expected));
            // The matrix acts on red, green and blue wherever they lie in memory, so swapping
            // channels in the input must only swap them in the result.
            EXPECT_TRUE(SameSamples(
                instance.Run(kProcessCcm, Stage(bgr, depth, matrix, scale), SwapRedAndBlue(image)),
                SwapRedAndBlue(expected)));
        }
    }
}

TEST(Ccm, RoundsDownAndClampsAtEveryDepth) {
    Instance instance;
    test::ForEachCpuPath([&](CpuPath) {
        ExpectExactMatrix<uint8_t>(instance, 8, kRgb8, kBgr8);
        for (const int depth : {10, 12, 14, 16}) {
            ExpectExactMatrix<uint16_t>(instance, depth, kRgb16, kBgr16);
        }
    });
}

template <class T>
void ExpectPlanarLikePacked(int depth, KRAISP_DATA_TYPE planar, KRAISP_DATA_TYPE packed) {
    Instance instance;
    const auto image = test::Image<T, 3>::Random(9, 4, 0, MaxSample(depth));
    auto in = Stage(packed, depth, kMatrix);
    in.stGamma.enGammaType = kGammaLinearToSrgb;
    const auto expected = instance.Run(kProcessCcm, in, image);

    // Puts the three channels one below the other in a single image, so y = 6 is row 2 of the
    // second plane. Plane c is channel c of the packed image, so the BGR types need no swap.
    const auto stack = [](const test::Image<T, 3>& pixels) {
        return test::Image<T>::Generate(9, 12,
                                        [&](int x, int y) { return pixels.At(x, y % 4, y / 4); });
    };
    const auto planes = stack(image);
    in.stImage = {planar, 9, 4, {}, {&planes.At(0, 0), &planes.At(0, 4), &planes.At(0, 8)}};
    // Source and destination are the same planes, so this also checks that the stage can work in
    // place. Afterwards planes holds the result.
    EXPECT_EQ(instance.Process(kProcessCcm, in, KRAISP_IMAGE(in.stImage)), kOk);
    EXPECT_TRUE(SameSamples(planes, stack(expected)));
}

TEST(Ccm, PlanarImagesGetTheSameColours) {
    ExpectPlanarLikePacked<uint8_t>(8, kRgb8Planar, kRgb8);
    ExpectPlanarLikePacked<uint8_t>(8, kBgr8Planar, kBgr8);
    ExpectPlanarLikePacked<uint16_t>(12, kRgb16Planar, kRgb16);
    ExpectPlanarLikePacked<uint16_t>(12, kBgr16Planar, kBgr16);
}

TEST(Ccm, GammaFollowsEveryChangeOfCurveAndDepth) {
    // One instance for the whole test, so its table has to follow each change of curve, exponent
    // and depth. An exponent of 2 takes 64 to 64 x 64 / 255 = 16.06, hence 16. At 12 bits an
    // exponent of 0.5 takes 1 to the root of 4095, hence 64.
    Instance instance;
    auto in = Stage(kRgb8, 8, DiagonalMatrix(1024));
    const Colors levels = {{0, 1, 64}, {128, 254, 255}};
    in.stGamma.enGammaType = kGammaLinearToSrgb;
    EXPECT_EQ(instance.Map(kProcessCcm, in, levels), (Colors{{0, 13, 137}, {188, 255, 255}}));
    in.stGamma = {nullptr, 2, kGammaUserValue};
    EXPECT_EQ(instance.Map(kProcessCcm, in, levels), (Colors{{0, 0, 16}, {64, 253, 255}}));
    in.stGamma.fGammaValue = 0.5;
    EXPECT_EQ(instance.Map(kProcessCcm, in, levels), (Colors{{0, 16, 128}, {181, 254, 255}}));

    auto deep = Stage(kRgb16, 12, DiagonalMatrix(1024));
    deep.stGamma = in.stGamma;
    EXPECT_EQ(instance.Map<uint16_t>(kProcessCcm, deep, {{1, 1024, 4095}}),
              (Colors{{64, 2048, 4095}}));

    // Any curve will do, and a byte takes the low bits of its entry.
    const auto curve = test::Image<uint16_t>::Random(256, 1, 0, 1000);
    in.stGamma = {curve.Data(), 0, kGammaUserCurve};
    // Values wrap at 256, so 263 columns take each channel through its 256 levels.
    const auto ramp = Image8::Generate(263, 2, [](int x, int y, int c) { return x + y + 100 * c; });
    const auto expected = Image8::Generate(
        263, 2, [&](int x, int y, int c) { return curve.At(ramp.At(x, y, c), 0); });
    test::ForEachCpuPath(
        [&](CpuPath) { EXPECT_TRUE(SameSamples(instance.Run(kProcessCcm, in, ramp), expected)); });
}

// Built curves: entry i is the curve at x = i x (1 / L), in single precision, rounded half up.
template <class T>
void ExpectBuiltCurves(Instance& instance, int depth, KRAISP_DATA_TYPE type) {
    // The factor full belongs inside the curve: in single precision another grouping can change
    // the last bit, and with it a rounded entry.
    const auto srgb = [](float x, float full) {
        if (x < 0.0031308F) return x * 12.92F * full;
        return (std::pow(x, 0.41666666F) * 1.055F - 0.055F) * full;
    };
    const auto power = [](float exponent) {
        return [exponent](float x, float full) { return std::pow(x, exponent) * full; };
    };
    const std::pair<KRAISP_COLOR_GAMMA, std::function<float(float, float)>> curves[] = {
        {{nullptr, 0, kGammaLinearToSrgb}, srgb},
        {{nullptr, 0.45F, kGammaUserValue}, power(0.45F)},
        {{nullptr, 2.2F, kGammaUserValue}, power(2.2F)},
    };
    const int max = MaxSample(depth);
    const auto full = static_cast<float>(max);
    const float step = 1.0F / full;
    const auto levels = test::Image<T, 3>::Generate(max + 1, 1, [&](int x, int, int c) {
        return c == 0 ? x : c == 1 ? max - x : x / 2;
    });
    for (const auto& kind : curves) {
        const KRAISP_COLOR_GAMMA& gamma = kind.first;
        const auto& curve = kind.second;
        const auto expected = test::Image<T, 3>::Generate(max + 1, 1, [&](int x, int, int c) {
            // For 8 bits and an exponent of 2.2, level 128 gives about 55.98, which the added half
            // and the truncation turn into 56. The cap keeps an entry in range should the
            // single-precision product come out too high.
            const float entry = curve(static_cast<float>(levels.At(x, 0, c)) * step, full) + 0.5F;
            return std::min(static_cast<int>(entry), max);
        });
        auto in = Stage(type, depth, DiagonalMatrix(1024));
        in.stGamma = gamma;
        EXPECT_TRUE(SameSamples(instance.Run(kProcessCcm, in, levels), expected))
            << "depth " << depth << ", type " << gamma.enGammaType;
    }
}

TEST(Ccm, GammaTablesHoldTheRoundedCurveAtEveryDepth) {
    Instance instance;
    ExpectBuiltCurves<uint8_t>(instance, 8, kRgb8);
    for (const int depth : {10, 12, 14, 16}) ExpectBuiltCurves<uint16_t>(instance, depth, kRgb16);
}

TEST(Ccm, TypeNoneAppliesAndReportsTheIdentity) {
    Instance instance;
    const auto image = Image8::Random(40, 2, 0, 255);
    const Image8 result(40, 2);
    const KRAISP_COLOR_CCM_IN in{image.Describe(kRgb8), {{}, kMatrix, 256, kCcmNone}, {}, {}, 8};
    EXPECT_EQ(instance.Process(kProcessCcm, in, result.Describe(kRgb8)), kOk);
    EXPECT_TRUE(SameSamples(result, image));
    // With the type set to none the call ignores kMatrix, and the record then reads back as the
    // identity at its own scale of 256.
    EXPECT_THAT(in.stCCM.nCCMat, ElementsAre(256, 0, 0, 0, 256, 0, 0, 0, 256));
}

// The instance is planned for every stage, but pages that a call never touches cost a host nothing.
TEST(Ccm, TouchesNoMemoryBeyondItsContextAndGammaTable) {
    Instance instance{KRAISP_COLOR_CREATE_PARAM{kMaxPatches, kMaxCalibGrid, 64, 64, kEnableCcm, 1}};
    auto in = Stage(kRgb8, 8, kMatrix);
    in.stGamma.enGammaType = kGammaLinearToSrgb;
    instance.Run(kProcessCcm, in, Image8::Random(64, 64, 0, 255));
    // At 16 bits the table has 65536 entries of two bytes, so this call fills it to its end.
    auto deep = Stage(kRgb16, 16, kMatrix);
    deep.stGamma = {nullptr, 0.5, kGammaUserValue};
    instance.Run(kProcessCcm, deep, Image16::Random(64, 64, 0, 65535));

    // The context, the four patch arrays, then the matrix stage's table of 2^16 entries.
    const auto patchArray = [](uint64_t bytesPerPatch) {
        return RoundUp<uint64_t>(bytesPerPatch * kMaxPatches, kMemAlignment);
    };
    // Follows the layout of the memory: 512 bytes of context, then three arrays of 12 bytes a
    // patch and one of 4, each rounded up to the alignment. A change to that layout has to be
    // repeated here.
    const uint64_t tableStart = 512 + 3 * patchArray(12) + patchArray(4);
    const uint64_t tableEnd = tableStart + 2 * 65536;
    const MemoryBlock memory = instance.Memory()[kPersistentEntry].Block();
    ASAN_UNPOISON_MEMORY_REGION(memory.data(), memory.size());  // the gaps between the pieces
    const auto untouched = [&](uint64_t from, uint64_t to) {
        return std::all_of(memory.begin() + from, memory.begin() + to, [](std::byte value) {
            return value == std::byte{test::GuardedBuffer::kJunk};
        });
    };
    EXPECT_TRUE(untouched(512, tableStart));
    EXPECT_TRUE(untouched(tableEnd, memory.size()));
    // Shows that the table does reach tableEnd, so the range checked above starts right behind its
    // last entry.
    EXPECT_FALSE(untouched(tableEnd - 2, tableEnd));
}

TEST(Ccm, RefusesBadRecordsWithoutWriting) {
    Instance instance;
    const Image8 image(4, 4);
    const Image8 result(4, 4);
    auto valid = Stage(kRgb8, 8, DiagonalMatrix(0));
    valid.stImage = image.Describe(kRgb8);
    // Type and depth must agree: kRgb16 is refused with 8 bits, and kRgb8 with 12. A scale of 1000
    // is refused although it is positive; those accepted in these tests are powers of two.
    ExpectRefusals(instance, kProcessCcm, valid, result.Describe(kRgb8),
                   {{kErrNullPointer, [](auto& in) { in.stImage.enDataType = kRgb8Planar; }},
                    {kErrNullPointer, [](auto& in) { in.stGamma.enGammaType = kGammaUserCurve; }},
                    {kErrRange, [](auto& in) { in.stImage.enDataType = kRgba8; }},
                    {kErrRange, [](auto& in) { in.stImage.enDataType = kRgb16; }},
                    {kErrRange, [](auto& in) { in.stImage.nHeight = 0; }},
                    {kErrRange, [](auto& in) { in.ImageBit = 12; }},
                    {kErrRange, [](auto& in) { in.stCCM.nCCMScale = 1000; }},
                    {kErrRange, [](auto& in) { in.stCCM.nCCMScale = 0; }},
                    {kErrRange, [](auto& in) { in.stCCM.enCCMType = 3; }},
                    {kErrRange, [](auto& in) { in.stGamma.enGammaType = kGammaSrgbToLinear; }},
                    {kErrRange,
                     [](auto& in) {
                         in.stGamma = {nullptr, 0, kGammaUserValue};
                     }},
                    {kErrRange, [](auto& in) {
                         in.stGamma = {nullptr, kNan, kGammaUserValue};
                     }}});
    EXPECT_EQ(instance.Process(kProcessCcm, valid, KRAISP_IMAGE{}), kErrNullPointer);
    // The destination is looked at only once the record has passed.
    auto deep = valid;
    deep.ImageBit = 12;
    EXPECT_EQ(instance.Process(kProcessCcm, deep, KRAISP_IMAGE{}), kErrRange);
    EXPECT_TRUE(Unwritten(result));
}

TEST(Saturation, ActsAfterTheMatrix) {
    Instance instance;
    KRAISP_COLOR_SATURATION_IN in{
        {{1, 0, 0, 0, 2, 0, 0, 0, 4}, kMatrix, 1024, kCcmInteger}, {}, 0.5};
    KRAISP_COLOR_SATURATION_OUT out{};
    ASSERT_EQ(instance.Process(kProcessSaturation, in, out), kOk);
    // A saturation of s weighs a channel by s and the other two by (1 - s) / 2, here 0.5 and 0.25.
    // The first entry is 0.5 x 1638 - 0.25 x 307 - 0.25 x 102 = 716.75, stored as 716.
    EXPECT_THAT(out.stCCM.nCCMat, ElementsAre(716, 51, 256, 230, 537, 256, 281, 25, 716));
    EXPECT_EQ(out.stCCM.nCCMScale, 1024);

    auto floats = in;
    floats.stCCM.enCCMType = kCcmFloat;
    floats.ColorSaturation = 2;
    ASSERT_EQ(instance.Process(kProcessSaturation, floats, out), kOk);
    // The weights are now 2 and -0.5, and the diagonal scales their columns by 1, 2 and 4. The
    // second entry, -0.5 x 2 = -1, shows the order: with the saturation applied first it would be
    // -0.5.
    EXPECT_THAT(out.stCCM.fCCMat, ElementsAre(2, -1, -2, -0.5, 4, -2, -0.5, -1, 8));
    EXPECT_EQ(out.stCCM.enCCMType, kCcmFloat);

    // The largest saturation accepted, and the one that makes the last refusal work: twice
    // INT32_MAX leaves the 32-bit range, while half of it would fit.
    in.ColorSaturation = 2;
    ExpectRefusals(instance, kProcessSaturation, in, out,
                   {{kErrRange, [](auto& bad) { bad.ColorSaturation = 2.0001F; }},
                    {kErrRange, [](auto& bad) { bad.ColorSaturation = kNan; }},
                    {kErrRange, [](auto& bad) { bad.stCCM.enCCMType = kCcmNone; }},
                    {kErrRange, [](auto& bad) { bad.stCCM.nCCMScale = 0; }},
                    {kErrRange, [](auto& bad) { bad.stCCM.nCCMat[0] = INT32_MAX; }}});
}

}  // namespace
}  // namespace pixtune::color
