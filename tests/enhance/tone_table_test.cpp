// Generating tone tables and applying them.
#include <cmath>
#include <vector>

#include "fixture.h"
#include "support/cpu.h"

namespace pixtune::enhance {
namespace {

// Fixture whose helpers generate tables or apply them through one Enhancer. T must be the type in
// which the given data type stores its samples.
class ToneTable : public testing::Test {
protected:
    // The table gets one entry for each code of the depth, so kMono12 gives 4096 entries and 8192
    // bytes. EXPECT is used because gtest's ASSERT macros need a function that returns void.
    template <class T>
    Image<T> Generate(const KRAISP_ENHANCE_LUTGEN_IN& in) {
        Image<T> table(1 << DescribeDataType(in.lut_type).depth, 1);
        KRAISP_ENHANCE_LUTGEN_OUT out{.lut_data = table.Data()};
        EXPECT_EQ(enhancer.Process(kProcessLutGen, in, out), kOk);
        EXPECT_EQ(static_cast<size_t>(out.nLutLen), table.Bytes());
        return table;
    }

    template <class T>
    void ExpectPowerCurve(KRAISP_DATA_TYPE type, int storedScale) {
        for (const float gamma : {0.45F, 2.2F}) {
            const Image<T> table = Generate<T>({.fGamma = gamma, .lut_type = type});
            const double max = table.Width() - 1;
            for (int i = 0; i <= max; ++i) {
                // Half a level is added before the power and capped so that the last entry reaches
                // max. At 8 bits and gamma 0.45, entry 0 is 255 * (0.5 / 255)^0.45 = 15.4, stored
                // as 15.
                const double exact = max * std::pow(std::min(i + 0.5, max) / max, gamma);
                ASSERT_NEAR(table.At(i, 0), exact * storedScale, 0.51 * storedScale)
                    << "type " << type << ", entry " << i;
                ASSERT_EQ(table.At(i, 0) % storedScale, 0);
            }
        }
    }

    // Entry i step by step in single precision: the line turned about its pivot and clamped,
    // then the power, each with half a level added before it is clamped and truncated.
    template <class T>
    void ExpectWorkedCurves(KRAISP_DATA_TYPE type, int storedScale) {
        const struct {
            float contrast;
            float brightness;
            float gamma;
        } curves[] = {{0, 0, 0.45F}, {0.3F, -0.2F, 0.7F}, {-0.6F, 0.5F, 1.6F}, {1, -1, 2.2F}};
        for (const auto& [contrast, brightness, gamma] : curves) {
            const Image<T> table = Generate<T>(
                {.fGamma = gamma, .fContrast = contrast, .fLum = brightness, .lut_type = type});
            const auto max = static_cast<float>(table.Width() - 1);
            const float half = max / 2;
            // Contrast from -1 to 1 turns the line from 1 to 89 degrees; 0 gives 45 degrees, a
            // slope of 1.
            const float slope = std::tan((44 * contrast + 45) * 0.017453292F);
            for (int i = 0; i < table.Width(); ++i) {
                // The pivot slides along the falling diagonal: at 8 bits, brightness -0.2 puts it
                // at (153, 102) and 0 in the middle.
                const float line = (static_cast<float>(i) - (1 - brightness) * half) * slope +
                                   half * (brightness + 1) + 0.5F;
                // The comparison below is exact, so keep the order of operations and the product
                // with 1 / max: dividing by max can round differently and change an entry.
                const float powered =
                    std::pow(std::clamp(line, 0.0F, max) * (1 / max), gamma) * max + 0.5F;
                ASSERT_EQ(table.At(i, 0),
                          static_cast<int>(std::clamp(powered, 0.0F, max)) * storedScale)
                    << "type " << type << ", contrast " << contrast << ", entry " << i;
            }
        }
    }

    // Applies a random table and compares the result with a plain look-up. Row 0 is expected to
    // come through unchanged, and a sample above max to take the last entry.
    template <class T, int Channels = 1>
    void ExpectLookUp(KRAISP_DATA_TYPE type, int storedScale = 1) {
        const int max = MaxSample(DescribeDataType(type).depth);
        const auto table = Image<T>::Random(max + 1, 1, 0, max * storedScale, 2);
        // At 12 bits samples go up to 4095 + 1023 = 5118, past the table's end; at 8 and 16 bits
        // the storage type leaves no room for that.
        const int largestSample = std::min<int>(max + max / 4, std::numeric_limits<T>::max());
        const auto src = Image<T, Channels>::Random(333, 12, 0, largestSample);
        const auto expected = Image<T, Channels>::Generate(333, 12, [&](int x, int y, int c) {
            const int sample = src.At(x, y, c);
            return y == 0 ? sample : table.At(std::min(sample, max), 0) / storedScale;
        });
        const KRAISP_ENHANCE_LUTAPPLY_IN in{src.Describe(type), Enhancer::Whole(src.Size()),
                                            table.Data(), static_cast<int32_t>(table.Bytes()),
                                            type};
        test::ForEachCpuPath([&](CpuPath) {
            const Image<T, Channels> dst(333, 12);
            EXPECT_EQ(enhancer.Process(kProcessLutApply, in,
                                       KRAISP_ENHANCE_IMAGE_OUT{dst.Describe(type)}),
                      kOk);
            EXPECT_TRUE(SameSamples(dst, expected)) << "type " << type;
        });
    }

    Enhancer enhancer{{333, 12}, kEnableLut};
};

TEST_F(ToneTable, FollowsThePowerCurveAtEveryDepth) {
    ExpectPowerCurve<uint8_t>(kRgb8, 1);
    ExpectPowerCurve<uint16_t>(kMono10, 4);
    ExpectPowerCurve<uint16_t>(kBayerRg12, 1);
    ExpectPowerCurve<uint16_t>(kMono14, 1);
    ExpectPowerCurve<uint16_t>(kMono16, 1);

    ExpectWorkedCurves<uint8_t>(kMono8, 1);
    ExpectWorkedCurves<uint16_t>(kBayerGb10, 4);
    ExpectWorkedCurves<uint16_t>(kMono12, 1);
    ExpectWorkedCurves<uint16_t>(kMono14, 1);
    ExpectWorkedCurves<uint16_t>(kBayerBg16, 1);
}

TEST_F(ToneTable, ContrastTurnsTheLineAndBrightnessMovesIt) {
    // Both half levels add up here: entry i is i + 0.5 + 0.5, so 0 becomes 1 and 254 becomes 255,
    // where the clamp holds entry 255 too.
    const auto neutral = Generate<uint8_t>({.fGamma = 1, .lut_type = kMono8});
    EXPECT_TRUE(SameSamples(neutral, Image<uint8_t>::Generate(
                                         256, 1, [](int i, int) { return std::min(i + 1, 255); })));
    EXPECT_TRUE(SameSamples(Generate<uint8_t>({.fGamma = 1, .fLum = 1, .lut_type = kMono8}),
                            Image<uint8_t>::Flat(256, 1, 255)));

    // 67 degrees is a slope of 2.356, here through (102, 153).
    const auto steep =
        Generate<uint8_t>({.fGamma = 1, .fContrast = 0.5F, .fLum = 0.2F, .lut_type = kMono8});
    // Entry 92 is (92 - 102) * 2.356 + 153 + 1 = 130.4, cut to 130; entry 20 falls below 0 and
    // entry 150 above 255.
    EXPECT_EQ(steep.At(20, 0), 0);
    EXPECT_EQ(steep.At(92, 0), 130);
    EXPECT_EQ(steep.At(112, 0), 177);
    EXPECT_EQ(steep.At(150, 0), 255);
}

TEST_F(ToneTable, GenerationChecksItsArgumentsAndStillReportsTheLength) {
    constexpr float kEpsilon = std::numeric_limits<float>::epsilon();  // the smallest gamma
    // The values are gamma, contrast, brightness and type in turn. Gamma has no upper limit, so
    // infinity passes, while NaN must be refused although it compares false with any limit.
    const struct {
        KRAISP_ENHANCE_LUTGEN_IN in;
        Status status;
    } cases[] = {
        {{1.2e-7F, 1, -1, kMono12}, kOk},
        {{INFINITY, -1, 1, kMono12}, kOk},
        {{kEpsilon, 0, 0, kMono12}, kOk},
        {{std::nextafter(kEpsilon, 0.0F), 0, 0, kMono12}, kErrArgument},
        {{0, 0, 0, kMono12}, kErrArgument},
        {{1, 1.0001F, 0, kMono12}, kErrArgument},
        {{1, 0, -1.0001F, kMono12}, kErrArgument},
        {{NAN, 0, 0, kMono12}, kErrArgument},
        {{1, NAN, 0, kMono12}, kErrArgument},
        {{1, 0, NAN, kMono12}, kErrArgument},
    };
    for (const auto& [in, status] : cases) {
        // 4096 entries of two bytes, and one byte more so that the table can start one byte in.
        std::vector<std::byte> table(8192 + 1);
        KRAISP_ENHANCE_LUTGEN_OUT out{};
        // Without a table the call fails the same way even for a bad gamma, so the pointer is
        // checked before the values. The length is written all the same, which lets a caller ask
        // for it first.
        EXPECT_EQ(enhancer.Process(kProcessLutGen, in, out), kErrNullPointer);
        EXPECT_EQ(out.nLutLen, 8192);
        out.lut_data = &table[1];  // any address will do
        EXPECT_EQ(enhancer.Process(kProcessLutGen, in, out), status);
    }

    // A type without a tone table is refused before the null pointer is noticed. The length then
    // stays as it was, but the type is still copied to the output.
    KRAISP_ENHANCE_LUTGEN_OUT out{.nLutLen = -1};
    EXPECT_EQ(enhancer.Process(kProcessLutGen, KRAISP_ENHANCE_LUTGEN_IN{1, 0, 0, kRgba8}, out),
              kErrArgument);
    EXPECT_EQ(out.nLutLen, -1);
    EXPECT_EQ(out.lut_type, kRgba8);
}

TEST_F(ToneTable, MapsEveryRowButTheFirstAndNeverReadsPastTheTable) {
    ExpectLookUp<uint8_t>(kBayerBg8);
    ExpectLookUp<uint8_t, 3>(kBgr8);
    ExpectLookUp<uint16_t>(kMono10, 4);
    ExpectLookUp<uint16_t>(kMono12);
    ExpectLookUp<uint16_t>(kBayerGr14);
    ExpectLookUp<uint16_t>(kMono16);
}

TEST_F(ToneTable, RefusesATableThatDoesNotSuitTheImage) {
    const Image<uint16_t> image(8, 8);
    const std::vector<uint16_t> table(4096);
    const auto apply = [&](const void* data, int32_t length, KRAISP_DATA_TYPE type) {
        const KRAISP_ENHANCE_LUTAPPLY_IN in{
            image.Describe(kMono12), {0, 0, 8, 8}, data, length, type};
        return enhancer.Process(kProcessLutApply, in, KRAISP_ENHANCE_IMAGE_OUT{in.image});
    };
    // The types must be equal, not just of the same depth, and they are compared before the
    // pointer and length.
    EXPECT_EQ(apply(nullptr, 0, kBayerRg12), kErrDataType);
    EXPECT_EQ(apply(nullptr, 8192, kMono12), kErrNullPointer);
    // The length must be exactly 4096 * 2 = 8192 bytes; too short and too long both return the
    // same status as a null table.
    EXPECT_EQ(apply(table.data(), 2048, kMono12), kErrNullPointer);
    EXPECT_EQ(apply(table.data(), 8194, kMono12), kErrNullPointer);

    // The table's type is checked before the image's size.
    const Image<uint16_t> narrow(7, 8);
    const KRAISP_ENHANCE_LUTAPPLY_IN in{
        narrow.Describe(kMono12), {0, 0, 7, 8}, table.data(), 8192, kMono14};
    EXPECT_EQ(enhancer.Process(kProcessLutApply, in, KRAISP_ENHANCE_IMAGE_OUT{in.image}),
              kErrDataType);
}

}  // namespace
}  // namespace pixtune::enhance
