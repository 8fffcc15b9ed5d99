/*
 * Tests the sliding 8 by 8 DCT denoiser, mainly against a slow model in double precision.
 * DefinedStage filters overlapping blocks and averages them, Defined chains one or two such stages
 * and blends the outcome with the source, and ExpectTruncationOf compares a library sample with
 * the result. The mono and RGB tests build their noise functions from the same curves and factors
 * that they hand to the library. The remaining tests need no model: they check the transform
 * alone, planar against packed data, flat images, the noise left over, and agreement between CPU
 * paths.
 */
#include <gtest/gtest.h>

#include <numbers>
#include <numeric>

#include "denoise/fixture.h"
#include "support/cpu.h"
#include "swdct/dct.h"

namespace pixtune::denoise {
namespace {

using test::Curve;
using test::FlatCurve;
using test::Image;
using test::ProfileFile;

struct Swdct : test::Denoiser {
    explicit Swdct(KRAISP_SIZE size) : Denoiser(size, kEnableMonoRgbDenoise) {
        Set(kKeyDenoiseMethod, kMethodSwdct);
    }
};

// The definition, in double precision and straight from the cosines.
using Block = std::array<double, 64>;

// The basis is orthonormal, so its transpose is its inverse, and swapping the roles of frequency
// `f` and position `p` is enough to go back.
Block CosineTransform(const Block& in, bool inverse) {
    static const Block kBasis = [] {
        Block basis;
        for (int k = 0; k < 64; ++k) {
            const int frequency = k / 8;
            // The divisors give each basis row unit length. A flat block of value v therefore has
            // a first coefficient of 8 * v, which is why DefinedStage divides it by 8 to get the
            // mean.
            basis[k] = std::cos((2 * (k % 8) + 1) * frequency * std::numbers::pi / 16) /
                       (frequency == 0 ? std::sqrt(8) : 2);
        }
        return basis;
    }();
    Block out{};
    for (int f = 0; f < 64; ++f) {
        for (int p = 0; p < 64; ++p) {
            const double basis = kBasis[f / 8 * 8 + p / 8] * kBasis[f % 8 * 8 + p % 8];
            out[inverse ? p : f] += basis * in[inverse ? f : p];
        }
    }
    return out;
}

Block BlockAt(const Image<double>& image, int left, int top) {
    Block block;
    for (int k = 0; k < 64; ++k) block[k] = image.At(left + k % 8, top + k / 8);
    return CosineTransform(block, false);
}

// The Wiener stage when `basic` is given, else the hard stage.
template <class SigmaAt>
Image<double> DefinedStage(const Image<double>& source, const Image<double>* basic, SigmaAt sigmaAt,
                           double sharpen) {
    const auto sums = Image<double>::Flat(source.Width(), source.Height(), 0);
    const auto weights = Image<double>::Flat(source.Width(), source.Height(), 0);
    // The bound is exclusive, so a block that would end on the last row or column is not visited.
    // At width 29 the last block starts at 20 and covers up to column 27; at width 8 there is
    // none.
    for (int top = 0; top < source.Height() - 8; top += 2) {
        for (int left = 0; left < source.Width() - 8; left += 2) {
            Block block = BlockAt(source, left, top);
            const Block guide = basic != nullptr ? BlockAt(*basic, left, top) : block;
            const double sigma = sigmaAt(block[0] / 8 + 1e-9);  // so that a half rounds up
            // The first coefficient passes unchanged, keeping the block's mean. It counts as one
            // kept coefficient in the hard stage but not in the Wiener stage.
            double kept = basic != nullptr ? 0 : 1;
            for (int k = 1; k < 64; ++k) {
                // The Wiener share is a fraction, one half where the guide equals sigma. The hard
                // share is 1 or 0.
                const double share = basic != nullptr ? 1 / (1 + std::pow(sigma / guide[k], 2))
                                                      : std::abs(block[k]) > 2.4976637 * sigma;
                block[k] *= share * sharpen;
                // Adds the share without the sharpening, so that sharpening does not alter the
                // block's weight.
                kept += share;
            }
            block = CosineTransform(block, true);
            for (int k = 0; k < 64; ++k) {
                // Blocks with fewer kept coefficients weigh more: four kept give a weight of a
                // quarter. The floor of 1 avoids dividing by zero when no Wiener share is left.
                sums.At(left + k % 8, top + k / 8) += block[k] / std::max(kept, 1.0);
                weights.At(left + k % 8, top + k / 8) += 1 / std::max(kept, 1.0);
            }
        }
    }
    return Image<double>::Generate(source.Width(), source.Height(), [&](int x, int y) {
        // Samples that no block covered have zero weight and keep their source value.
        return weights.At(x, y) > 0 ? sums.At(x, y) / weights.At(x, y) : source.At(x, y);
    });
}

template <class SigmaAt>
Image<double> Defined(const Image<double>& source, SigmaAt sigmaAt, bool twoStage, double sharpen,
                      double strength) {
    // Before a second stage the estimate stays unsharpened, since it serves as the guide and
    // sharpening is applied at the end. Both stages filter the original source.
    Image<double> estimate = DefinedStage(source, nullptr, sigmaAt, twoStage ? 1 : sharpen);
    if (twoStage) estimate = DefinedStage(source, &estimate, sigmaAt, sharpen);
    return Image<double>::Generate(source.Width(), source.Height(), [&](int x, int y) {
        return std::lerp(source.At(x, y), estimate.At(x, y), strength);
    });
}

// A sample is the truncation of its defined value, give or take the rounding of floats.
void ExpectTruncationOf(double defined, int sample, int max) {
    // Truncation puts the defined value between `sample` and `sample + 1`, so it lies within 0.5
    // of the middle. The slack grows with the range, to about 0.66 at 16 bits.
    EXPECT_NEAR(sample + 0.5, std::clamp<double>(defined, 0, max), 0.5 + max * 1e-5);
}

TEST(Swdct, TheButterfliesAreTheOrthonormalDct) {
    const auto image = Image<float>::Random(8, 8, -255, 255);
    DctBlock<float> block;
    Block exact;
    for (int k = 0; k < 64; ++k) exact[k] = block[k] = image.Data()[k];
    exact = CosineTransform(exact, false);
    DENOISE_Dct8x8FwdF32(block);
    for (int k = 0; k < 64; ++k) EXPECT_NEAR(block[k], exact[k], 1e-3) << k;
    // The inverse has to restore the input without any further scaling.
    DENOISE_Dct8x8Inv(block);
    for (int k = 0; k < 64; ++k) EXPECT_NEAR(block[k], image.Data()[k], 1e-3) << k;
}

template <class T>
void ExpectMonoAsDefined(KRAISP_DATA_TYPE type, int depth) {
    const int scale = 1 << (depth - 8);
    const int max = (1 << depth) - 1;
    // A flat stripe on the left gives blocks without detail, whose Wiener weight is 1.
    const auto noise = Image<int>::Random(29, 20, -12 * scale, 12 * scale);
    // Columns 0 to 9 hold the flat value 100 * scale. Beyond them the ramp climbs to 280 * scale,
    // so the right edge is clamped at the maximum.
    const auto image = Image<T>::Generate(29, 20, [&](int x, int y) {
        return std::clamp(std::max(x, 10) * 10 * scale + (x < 10 ? 0 : noise.At(x, y)), 0, max);
    });
    const Curve curve = test::RampCurve(20 * scale, scale);
    // The mean is rounded at full depth before it is reduced to an index. At 10 bits, a mean of
    // 403 gives index 100, a curve value of 480, and a sigma of 480 / 16 * 0.7 = 21.
    const auto sigmaAt = [&](double mean) { return curve[std::lround(mean) / scale] / 16.0 * 0.7; };
    const auto source =
        Image<double>::Generate(29, 20, [&](int x, int y) { return image.At(x, y); });

    for (const int twoStage : {0, 1}) {
        Swdct swdct(image.Size());
        // The keys are percentages: 70, 75 and 170 correspond to the 0.7 in `sigmaAt` and the 0.75
        // and 1.7 given to Defined.
        swdct.Set(kKeyRGBTwoStageSD, twoStage);
        swdct.Set(kKeyRGBNoiseCorrectLumSD, 70);
        swdct.Set(kKeyRGBStrengthLumSD, 75);
        swdct.Set(kKeyRGBStrengthSharpenSD, 170);
        const auto defined = Defined(source, sigmaAt, twoStage == 1, 1.7, 0.75);
        test::ForEachCpuPath([&](CpuPath) {
            const auto result = swdct.Denoise(image, ProfileFile(type, curve));
            for (size_t i = 0; i < result.Samples().size(); ++i) {
                ExpectTruncationOf(defined.Data()[i], result.Data()[i], max);
            }
        });
    }
}

TEST(Swdct, MonoFollowsTheDefinition) {
    ExpectMonoAsDefined<uint8_t>(kMono8, 8);
    ExpectMonoAsDefined<uint16_t>(kMono10, 10);
    ExpectMonoAsDefined<uint16_t>(kMono12, 12);
    ExpectMonoAsDefined<uint16_t>(kMono16, 16);
}

// Each channel has its own curve, factors and sharpening.
TEST(Swdct, RgbFollowsTheDefinition) {
    const auto image = Image<uint8_t, 3>::Random(18, 13, 80, 140);
    ProfileFile profile(kRgb8, test::RampCurve(10, 1));
    profile.Noise(0, 1) = test::RampCurve(100, 1);
    profile.Noise(0, 2) = test::RampCurve(300, -1);
    const double opponent[3][3] = {{0.3333, 0.3333, 0.3333}, {0.5, 0, -0.5}, {0.25, -0.5, 0.25}};
    const double back[3][3] = {{1, 1, 0.6667}, {1, 0, -1.3333}, {1, -1, 0.6667}};

    for (const int twoStage : {0, 1}) {
        std::vector<Image<double>> channels;
        for (int c = 0; c < 3; ++c) {
            const auto source = Image<double>::Generate(18, 13, [&](int x, int y) {
                return std::inner_product(opponent[c], opponent[c] + 3, &image.At(x, y), 0.0);
            });
            const auto sigmaAt = [&](double mean) {
                // The second and third channels are signed, from -127.5 to 127.5, so the offset
                // moves them onto indices 0 to 255.
                return c == 0 ? profile.Noise(0)[std::lround(mean)] / 16.0
                              : profile.Noise(0, c)[std::lround(mean + 127.5)] / 16.0 * 0.6;
            };
            // Sharpening reaches only the first channel, and only with two stages; a single stage
            // ignores the 150 set below. The strength of 0.8 applies to the other two channels.
            channels.push_back(Defined(source, sigmaAt, twoStage == 1,
                                       c == 0 && twoStage == 1 ? 1.5 : 1, c == 0 ? 1 : 0.8));
        }
        Swdct swdct(image.Size());
        swdct.Set(kKeyRGBTwoStageSD, twoStage);
        swdct.Set(kKeyRGBNoiseCorrectChromSD, 60);
        swdct.Set(kKeyRGBStrengthChromSD, 80);
        swdct.Set(kKeyRGBStrengthSharpenSD, 150);
        const auto result = swdct.Denoise(image, profile);
        for (size_t i = 0; i < result.Samples().size(); ++i) {
            double defined = 0;
            // Channels are recombined before truncation, so their fractions must survive until
            // here.
            for (int c = 0; c < 3; ++c) defined += back[i % 3][c] * channels[c].Data()[i / 3];
            ExpectTruncationOf(defined, result.Data()[i], 255);
        }
    }
}

TEST(Swdct, PlanarInPlaceEqualsPackedInBothColorSpaces) {
    const auto packed = Image<uint8_t, 3>::Random(27, 12, 0, 255);
    for (const ColorSpace space : {kColorSpaceYcbcr, kColorSpaceOpponent}) {
        Swdct swdct(packed.Size());
        swdct.Set(kKeyRGBColorSpace, space);
        // Denoising overwrites these planes, so they are made afresh for each color space, while
        // `packed` keeps the input for the comparison.
        const auto planes = test::StackPlanes(packed);
        const KRAISP_IMAGE planar = test::DescribePlanar(planes);
        ProfileFile profile(kRgb8Planar, FlatCurve(400));
        ASSERT_EQ(swdct.TryDenoise(planar, planar, profile), kOk);
        const auto expected = swdct.Denoise(packed, ProfileFile(kRgb8, FlatCurve(400)));
        EXPECT_TRUE(SameSamples(planes, test::StackPlanes(expected)));
    }
}

TEST(Swdct, AFlatImageComesBackExactly) {
    for (const int value : {1, 77, 4095, 65535}) {
        const auto flat = Image<uint16_t>::Flat(31, 24, value);
        // Noise 0 makes both sigma and the detail coefficients zero, where the Wiener share as
        // written in DefinedStage would be 0 / 0. Exact equality also means that no sum may land
        // just below the value, as truncation would then lose 1.
        for (const int32_t noise : {0, 160, INT32_MAX, -1}) {
            const ProfileFile profile(kMono16, FlatCurve(noise));
            EXPECT_TRUE(SameSamples(Swdct(flat.Size()).Denoise(flat, profile), flat));
        }
    }
}

TEST(Swdct, LeavesAboutAnEighthOfGaussianNoise) {
    const auto noisy = Image<uint8_t>::Noisy(256, 256, 128, 8, 255);
    // The curve is in 16ths, so 8 * 16 states a deviation of 8.
    const auto result = Swdct(noisy.Size()).Denoise(noisy, ProfileFile(kMono8, FlatCurve(8 * 16)));
    EXPECT_NEAR(InnerDeviation(result) / InnerDeviation(noisy), 0.12, 0.015);
}

// 16-bit samples show the last bits of the floats. Declared as Mono12, they are also over range.
TEST(Swdct, AllCpuPathsAgreeAtEveryWidth) {
    // The varying widths and heights change how many samples are left over at the ends of rows,
    // and the remainders mix types and stage counts across the run.
    for (int width = 8; width <= 42; ++width) {
        const KRAISP_DATA_TYPE type = width % 5 == 0 ? kMono12 : kMono16;
        const auto image = Image<uint16_t>::Random(width, 8 + width % 9, 0, 65535, width);
        const ProfileFile profile(type, test::RampCurve(50000, 500));
        Swdct swdct(image.Size());
        swdct.Set(kKeyRGBTwoStageSD, width % 3 == 0 ? 0 : 1);
        swdct.Set(kKeyRGBStrengthSharpenSD, 110);
        // Serves as the reference for every level, and the match must be exact, without the
        // tolerance of ExpectTruncationOf.
        const auto expected = swdct.Denoise(image, profile);
        test::ForEachSimdLevel(
            [&] { EXPECT_TRUE(SameSamples(swdct.Denoise(image, profile), expected)); });
    }
}

}  // namespace
}  // namespace pixtune::denoise
