// Contrast about the mean of a region.
#include "fixture.h"
#include "region_mean.h"
#include "support/cpu.h"

namespace pixtune::enhance {
namespace {

template <class T, int Channels>
Image<T, Channels> Stretch(const Image<T, Channels>& src, KRAISP_DATA_TYPE type, int factor) {
    Enhancer enhancer(src.Size(), kEnableContrast);
    enhancer.Set(kKeyFactor, factor);
    return enhancer.Apply(kProcessContrast, src, type);
}

struct Halves {
    int left;
    int right;
};

// The mean of the two halves is the pivot: 80 and 120 have mean 100, and a factor of 100 adds the
// whole distance again, giving 60 and 140.
template <class T>
void ExpectHalves(KRAISP_DATA_TYPE type, int factor, Halves before, Halves after) {
    const auto halves = [](Halves firstRow, Halves otherRows) {
        return Image<T>::Generate(70, 9, [=](int x, int y) {
            const Halves& row = y == 0 ? firstRow : otherRows;
            return x < 35 ? row.left : row.right;
        });
    };
    test::ForEachCpuPath([&](CpuPath) {
        // The first row is expected as it came in, even where its samples lie above the depth, but
        // it still counts towards the mean.
        EXPECT_TRUE(
            SameSamples(Stretch(halves(before, before), type, factor), halves(before, after)))
            << "type " << type;
    });
}

TEST(Contrast, StretchesEveryRowButTheFirstAboutTheMean) {
    ExpectHalves<uint8_t>(kMono8, 100, {80, 120}, {60, 140});
    // Results are truncated: 50 - 0.5 = 49.5 becomes 49 and 150.5 becomes 150.
    ExpectHalves<uint8_t>(kBayerRg8, 1, {50, 150}, {49, 150});
    ExpectHalves<uint8_t>(kMono8, 10000, {80, 120}, {0, 255});
    ExpectHalves<uint16_t>(kMono10, 100, {401, 603}, {300, 704});
    ExpectHalves<uint16_t>(kBayerGb10, 100, {700, 1000}, {550, 1023});
    // Samples above the depth enter the mean unclamped. 1000 and 5000 have mean 3000, so half the
    // distance takes 1000 to 0, and 6000 is cut to 4095.
    ExpectHalves<uint16_t>(kMono12, 50, {1000, 5000}, {0, 4095});
    ExpectHalves<uint16_t>(kMono12, 50, {4095, 6095}, {3595, 4095});  // the mean is above white
    ExpectHalves<uint16_t>(kMono14, 100, {9000, 15000}, {6000, 16383});
    ExpectHalves<uint16_t>(kMono16, 200, {40000, 50000}, {30000, 60000});
}

// The table is worked in single precision with k = Factor x 0.01F. For Factor 120 k is just under
// 1.2, so 75 on a ramp of mean 127.5 comes to 12.0000038 rather than to just under 12.
TEST(Contrast, TheTableIsWorkedInSinglePrecision) {
    // Each level from 0 to 255 occurs once in a row, which puts the mean at exactly 127.5 and
    // tests the whole table in one image.
    const auto ramp = Image<uint8_t>::Generate(256, 8, [](int x, int) { return x; });
    for (const int factor : {1, 120, 240, 10000}) {
        const float gain = static_cast<float>(factor) * 0.01F;
        const auto expected = Image<uint8_t>::Generate(256, 8, [&](int x, int y) {
            const auto level = static_cast<float>(x);
            const float stretched = std::clamp(level + (level - 127.5F) * gain, 0.0F, 255.0F);
            return y == 0 ? x : static_cast<int>(stretched);
        });
        const auto result = Stretch(ramp, kMono8, factor);
        EXPECT_TRUE(SameSamples(result, expected)) << "factor " << factor;
        if (factor == 120) {
            EXPECT_EQ(result.At(75, 1), 12);
        }
    }
}

TEST(Contrast, PackedChannelsShareOneMean) {
    // The channels hold 80, 100 and 120, whose common mean is 100. With a mean per channel the
    // flat channels would come out unchanged.
    const auto src = Image<uint8_t, 3>::Generate(9, 8, [](int, int, int c) { return 80 + 20 * c; });
    const auto expected = Image<uint8_t, 3>::Generate(
        9, 8, [](int, int y, int c) { return y == 0 ? 80 + 20 * c : 60 + 40 * c; });
    EXPECT_TRUE(SameSamples(Stretch(src, kRgb8, 100), expected));
}

TEST(Contrast, TheMeanOfALargeImageIsExact) {
    // With a stride of 0 one row stands for all 3000.
    const auto bytes = Image<uint8_t>::Flat(4096, 1, 200);
    // The sums pass 32 bits here: 4099 x 3000 x 65535 is about 8.06e11. The bytes above reach
    // 2457600000, past the signed range. A width of 4099 also leaves 3 samples after the last
    // group of 4.
    const auto words = Image<uint16_t>::Flat(4099, 1, 65535);
    test::ForEachCpuPath([&](CpuPath) {
        EXPECT_EQ(ENHANCE_Mean<uint8_t>({bytes.Data(), 0, 4096, 3000}), 200.0F);
        EXPECT_EQ(ENHANCE_Mean<uint16_t>({words.Data(), 0, 4099, 3000}), 65535.0F);
    });
}

}  // namespace
}  // namespace pixtune::enhance
