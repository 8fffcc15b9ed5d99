// Applying a gain map.
#include <cmath>

#include "fixture.h"
#include "support/cpu.h"

namespace pixtune::lsc {
namespace {

using test::Image;

// A gain of 1024 doubles an 8-bit sample and a gain of 8192 leaves a 12-bit one as it is. With no
// key set, 1.0 is therefore 512 at eight bits and 8192 at twelve.
TEST(LscCorrection, GainsHaveNineFractionBitsAtEightBitsAndThirteenAbove) {
    const auto narrow = Image<uint8_t>::Generate(16, 16, [](int x, int y) { return 16 * y + x; });
    const auto doubled = Image<uint8_t>::Generate(
        16, 16, [&](int x, int y) { return std::min(2 * narrow.At(x, y), 255); });
    EXPECT_TRUE(SameSamples(
        Instance(kModeCorrect, kMono8, {16, 16}).Correct(narrow, GainMap::Flat(16, 16, 1024)),
        doubled));

    const auto wide = Image<uint16_t>::Random(16, 16, 0, 4095);
    EXPECT_TRUE(SameSamples(
        Instance(kModeCorrect, kMono12, {16, 16}).Correct(wide, GainMap::Flat(16, 16, 8192)),
        wide));
}

// Samples and gains of every magnitude, also samples above the depth, with every binary point.
template <class T>
void ExpectRoundedProducts(KRAISP_DATA_TYPE type, int maxSample) {
    std::mt19937 random(1);
    // One draw in eight is 0xFFFF. The others are 16-bit draws shifted right by 0 to 15, so small
    // values are not drowned out by large ones.
    const auto anyMagnitude = [&](int, int) {
        return random() % 8 == 0 ? 0xFFFF : (random() & 0xFFFF) >> random() % 16;
    };
    for (int integerBits = 1; integerBits <= 8; ++integerBits) {
        // The eight rounds use the widths 61 to 68, which leave every remainder a loop over eight
        // samples can have.
        const KRAISP_SIZE size{60 + integerBits, 67};
        const auto src = Image<T>::Generate(size.nWidth, size.nHeight, anyMagnitude);
        const auto gains = GainMap::Generate(size.nWidth, size.nHeight, anyMagnitude);
        const auto expected = Image<T>::Generate(size.nWidth, size.nHeight, [&](int x, int y) {
            // With one integer bit 0x8000 is 1.0, with eight it is 256. A double holds the 16 by
            // 16 bit product exactly, so only std::round rounds, halves upward.
            const double gain = std::ldexp(gains.At(x, y), integerBits - 16);
            return std::min<double>(std::round(src.At(x, y) * gain), maxSample);
        });
        Instance instance(kModeCorrect, type, size);
        instance.Set(kKeyGainIntegerBits, integerBits);
        test::ForEachCpuPath(
            [&](CpuPath) { EXPECT_TRUE(SameSamples(instance.Correct(src, gains), expected)); });

        // This overwrites src, so it has to stay the last use of src in the round.
        EXPECT_EQ(instance.Process(gains.Data(), src.Data(), src.Data()), kOk);
        EXPECT_TRUE(SameSamples(src, expected)) << "in place";
    }
}

TEST(LscCorrection, RoundsAndSaturatesOnEveryPath) {
    ExpectRoundedProducts<uint8_t>(kBayerRg8, 255);
    ExpectRoundedProducts<uint16_t>(kMono10, 1023);
    ExpectRoundedProducts<uint16_t>(kBayerBg12, 4095);
    ExpectRoundedProducts<uint16_t>(kMono16, 65535);
}

}  // namespace
}  // namespace pixtune::lsc
