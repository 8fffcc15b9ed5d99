// Sharpening: the rule, the box mean, and each layout.
#include <gmock/gmock.h>

#include <vector>

#include "fixture.h"
#include "sharpen_rule.h"
#include "support/cpu.h"

namespace pixtune::enhance {
namespace {

using testing::ElementsAre;

// Percentages of 100 add the whole detail, and a threshold of 0 leaves only samples equal to their
// mean alone.
struct Mask {
    int radius = 1;
    int above = 100;
    int below = 100;
    int threshold = 0;
};

// Sets four keys and leaves kKeyAmount alone, which has no effect on the result according to a
// test below.
class Sharpener : public Enhancer {
public:
    Sharpener(KRAISP_SIZE size, const Mask& mask) : Enhancer(size, kEnableSharpen) {
        Set(kKeyRadius, mask.radius);
        Set(kKeyPosAmount, mask.above);
        Set(kKeyNegAmount, mask.below);
        Set(kKeyThreshold, mask.threshold);
    }
};

template <class T, int Channels>
Image<T, Channels> Sharpen(const Image<T, Channels>& src, KRAISP_DATA_TYPE type, const Mask& mask) {
    return Sharpener(src.Size(), mask).Apply(kProcessSharpen, src, type);
}

template <class T>
Image<T> Step(int left, int right) {
    return Image<T>::Generate(64, 64, [=](int x, int) { return x < 32 ? left : right; });
}

Image<uint8_t> Channel(const Image<uint8_t, 3>& packed, int channel) {
    return Image<uint8_t>::Generate(packed.Width(), packed.Height(),
                                    [&](int x, int y) { return packed.At(x, y, channel); });
}

// Box sharpening with every mean summed afresh.
template <class T>
Image<T> SharpenDirectly(const Image<T>& src, KRAISP_DATA_TYPE type, const Mask& mask) {
    const DataTypeInfo format = DescribeDataType(type);
    // Bayer neighbours of the same colour lie two samples apart, so the box takes every second
    // sample and reaches twice as far.
    const int step = format.layout == SampleLayout::kBayer ? 2 : 1;
    const int reach = mask.radius * step;
    return Image<T>::Generate(src.Width(), src.Height(), [&](int x, int y) -> int {
        const int sample = src.At(x, y);
        // A sample whose box would cross the edge is copied, even if it lies above the depth.
        if (std::min({x, y, src.Width() - 1 - x, src.Height() - 1 - y}) < reach) return sample;
        int sum = 0;
        for (int v = y - reach; v <= y + reach; v += step) {
            for (int u = x - reach; u <= x + reach; u += step) {
                sum += src.Data()[v * src.Width() + u];
            }
        }
        // The mean is truncated before the subtraction. At radius 21 the sum reaches 1849 x 65535
        // = 121174215, which still fits an int.
        const int detail = sample - sum / ((2 * mask.radius + 1) * (2 * mask.radius + 1));
        // The threshold is given in 8-bit steps: 20 becomes 80 for 10 bits. A detail equal to it
        // still counts as flat, and the sample is returned without a clamp.
        if (std::abs(detail) <= mask.threshold << (format.depth - 8)) return sample;
        // The division truncates towards zero, so a detail of -1 at 37 percent pushes by 0.
        const int push = detail * (detail > 0 ? mask.above : mask.below) / 100;
        return std::clamp(sample + push, 0, MaxSample(format.depth));
    });
}

template <class T>
void ExpectBoxSharpening(const Image<T>& src, KRAISP_DATA_TYPE type, const Mask& mask) {
    const auto expected = SharpenDirectly(src, type, mask);
    test::ForEachCpuPath([&](CpuPath) {
        EXPECT_TRUE(SameSamples(Sharpen(src, type, mask), expected))
            << "type " << type << ", radius " << mask.radius;
    });
}

TEST(Sharpen, OvershootsOnBothSidesOfAStep) {
    test::ForEachCpuPath([](CpuPath) {
        const auto mono8 = Sharpen(Step<uint8_t>(80, 160), kMono8, {.radius = 3});
        // Mono 8-bit images use the Gaussian blur. Left of the step it gives 2960 / 27 = 109, so
        // 80 - 29 = 51; right of it 3520 / 27 = 130, so 160 + 30 = 190.
        EXPECT_THAT(std::span(&mono8.At(29, 30), 6), ElementsAre(78, 69, 51, 190, 172, 163));
        // The first row is copied, while the last one, checked next, is sharpened.
        EXPECT_THAT(std::span(&mono8.At(31, 0), 2), ElementsAre(80, 160));
        EXPECT_LT(mono8.At(31, 63), 60);

        const auto mono12 = Sharpen(Step<uint16_t>(800, 1600), kMono12, {.radius = 1});
        // Deeper samples use the box: 9600 / 9 = 1066 gives 800 - 266 = 534, and 12000 / 9 = 1333
        // gives 1600 + 267 = 1867.
        EXPECT_THAT(std::span(&mono12.At(30, 30), 4), ElementsAre(800, 534, 1867, 1600));
    });
}

TEST(Sharpen, DefaultsToHalfTheDetailAndIgnoresAmount) {
    Enhancer enhancer({64, 64}, kEnableSharpen);
    enhancer.Set(kKeyAmount, 500);
    const auto result = enhancer.Apply(kProcessSharpen, Step<uint16_t>(800, 1600), kMono12);
    // The details are -266 and 267 as at radius 1, and half of each, truncated, gives -133 and
    // 133.
    EXPECT_THAT(std::span(&result.At(30, 30), 4), ElementsAre(800, 667, 1733, 1600));
}

TEST(Sharpen, BoxKernelsEqualTheDirectSumForEveryType) {
    for (const Mask& mask : {Mask{1, 500, 37, 0}, Mask{2, 99, 500, 20}, Mask{7, 0, 251, 3}}) {
        ExpectBoxSharpening(Image<uint8_t>::Random(75, 40, 0, 255), kBayerGb8, mask);
        for (const KRAISP_DATA_TYPE type :
             {kMono10, kMono12, kMono14, kMono16, kBayerGr10, kBayerRg12, kBayerBg14, kBayerGb16}) {
            const int max = MaxSample(DescribeDataType(type).depth);
            ExpectBoxSharpening(Image<uint16_t>::Random(75, 40, 0, max), type, mask);
        }
        // Samples above their depth.
        ExpectBoxSharpening(Image<uint16_t>::Random(75, 40, 3000, 5000), kMono12, mask);
    }
}

TEST(Sharpen, BoxMeansAreExactForTheLargestSums) {
    // The sums pass 2^24, beyond which a single-precision float cannot hold every integer, so a
    // mean worked that way could be off by one.
    for (const int low : {0, 65400, 65534, 65535}) {
        const auto src = Image<uint16_t>::Random(110, 95, low, 65535);
        ExpectBoxSharpening(src, kMono16, {.radius = 21});
        ExpectBoxSharpening(src, kBayerRg16, {.radius = 21});
    }
}

TEST(Sharpen, BoxKernelsCopyRegionsThatHoldNoWholeBox) {
    // Radius 9 needs 19 samples, so sides 8 to 18 hold no box. Radius 3 on Bayer needs 13, which
    // fails in width up to side 12 and in height from side 38 on.
    for (int side = 8; side <= 42; ++side) {
        ExpectBoxSharpening(Image<uint16_t>::Random(side, 21, 0, 1023), kMono10, {.radius = 9});
        ExpectBoxSharpening(Image<uint8_t>::Random(side, 50 - side, 0, 255), kBayerRg8,
                            {.radius = 3});
    }
}

template <class T>
void ExpectVectorRuleToMatch(int max) {
    // Samples and means are drawn independently, so the details spread over both signs. The length
    // of 4099 leaves a few samples after the last full vector.
    const auto samples = Image<T>::Random(4099, 1, 0, max, 1);
    const auto means = Image<uint16_t>::Random(4099, 1, 0, max, 2);
    const Image<T> expected(4099, 1);
    const Image<T> actual(4099, 1);
    for (int percent = 0; percent <= 500; ++percent) {
        // One percentage rises while the other falls, so both take each value from 0 to 500 in a
        // single sweep.
        const SharpenRule rule{percent, 500 - percent, percent % 7, max};
        SharpenRow(samples.Data(), means.Data(), expected.Data(), 4099, rule);
        test::ForEachCpuPath([&](CpuPath path) {
            // The reference row was already made by the scalar rule, so there is no vector row to
            // compare here.
            if (path == CpuPath::kPortable) return;
            VectorSharpenRow<T>(path)(samples.Data(), means.Data(), actual.Data(), 4099, rule);
            ASSERT_TRUE(SameSamples(actual, expected)) << percent << " percent";
        });
    }
}

TEST(Sharpen, TheVectorRuleIsExactAtEveryPercentage) {
    ExpectVectorRuleToMatch<uint8_t>(255);
    ExpectVectorRuleToMatch<uint16_t>(65535);
}

TEST(Sharpen, PackedColourEqualsThreeMonoRuns) {
    // The sizes include 8 x 8, shorter than two borders at all four radii, and 1001 x 9, which is
    // long in one direction only.
    for (const KRAISP_SIZE size : {KRAISP_SIZE{640, 64}, {8, 8}, {1001, 9}, {9, 70}}) {
        const auto src = Image<uint8_t, 3>::Random(size.nWidth, size.nHeight, 0, 255);
        for (const int radius : {4, 7, 12, 21}) {
            test::ForEachCpuPath([&](CpuPath) {
                const auto packed = Sharpen(src, kRgb8, {radius});
                for (int c = 0; c < 3; ++c) {
                    EXPECT_TRUE(SameSamples(Channel(packed, c),
                                            Sharpen(Channel(src, c), kMono8, {radius})));
                }
            });
        }
    }
}

TEST(Sharpen, TinyRegionsOfPackedColourEqualMonoRuns) {
    const auto src = Image<uint8_t, 3>::Random(8, 8, 0, 255);
    Sharpener sharpener(src.Size(), {.radius = 2});
    for (int width = 1; width <= 8; ++width) {
        for (const int height : {1, 2, 5}) {
            // The region sits in the bottom right corner, so a read or write past its end also
            // leaves the image. Channel 2 is the last in a pixel and ends nearest to that edge.
            const KRAISP_ROI_RECT corner{8 - width, 8 - height, width, height};
            EXPECT_TRUE(
                SameSamples(Channel(sharpener.Apply(kProcessSharpen, src, kRgb8, corner), 2),
                            sharpener.Apply(kProcessSharpen, Channel(src, 2), kMono8, corner)));
        }
    }
}

template <class T, int Channels>
void ExpectSameInPlace(KRAISP_DATA_TYPE type) {
    const auto image = Image<T, Channels>::Random(70, 100, 0, 255);
    // The expected image has to be made first, because the in-place run overwrites its source.
    const auto expected = Sharpen(image, type, {.radius = 5});
    const KRAISP_ENHANCE_IMAGE_IN in{image.Describe(type), Enhancer::Whole(image.Size())};
    EXPECT_EQ(Sharpener(image.Size(), {.radius = 5})
                  .Process(kProcessSharpen, in, KRAISP_ENHANCE_IMAGE_OUT{in.image}),
              kOk);
    EXPECT_TRUE(SameSamples(image, expected));
}

TEST(Sharpen, GivesTheSameResultInPlace) {
    ExpectSameInPlace<uint8_t, 1>(kMono8);
    ExpectSameInPlace<uint8_t, 3>(kBgr8);
    ExpectSameInPlace<uint16_t, 1>(kBayerRg10);
}

}  // namespace
}  // namespace pixtune::enhance
