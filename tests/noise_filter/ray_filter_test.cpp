/*
 * Checks the ray filter, which averages a pixel with its neighbours along eight directions and
 * weighs each ray by how far the noise level exceeds its spread. Levels builds a noise curve,
 * while Filtered and BayerFiltered run the plain and the mosaic form inside the border of a padded
 * image. The first tests use tiny images whose results can be worked out by hand. The last ones
 * take the portable path as the reference and compare every SIMD level with it over many widths,
 * depths and levels.
 */
#include "noise_filter/ray_filter.h"

#include <gtest/gtest.h>

#include "support/cpu.h"
#include "support/image.h"

namespace pixtune::noise_filter {
namespace {

using test::Image;

// `level` at black, changing by `slope` with each step of brightness, times `factor`.
NoiseLevels Levels(int level, int slope = 0, int factor = 1) {
    std::array<int32_t, kCurvePoints> curve{};
    // The factor 16 cancels the division in NoiseLevels::Scaled. INT32_MAX / 16 is thus the
    // largest level that an entry can hold.
    for (int i = 0; i < kCurvePoints; ++i) curve[i] = (level + slope * i) * 16;
    return NoiseLevels::Scaled(curve, factor * kUnit);
}

// Both filter what lies inside the border, so a read beyond it meets the guard page.
template <class T>
Image<T> Filtered(const Image<T>& padded, const RayFilter& filter) {
    const Plane<const T> src = padded.ConstView().Inset(kRayBorder);
    Image<T> dst(src.width, src.height);
    FilterRays(src, dst.View(), filter);
    return dst;
}

// firstGreen tells which parity of x + y is green, counted from the first pixel inside the border.
template <class T>
Image<T> BayerFiltered(const Image<T>& padded, int firstGreen, const RayFilter& filter) {
    const Plane<const T> src = padded.ConstView().Inset(kBayerRayBorder);
    Image<T> dst(src.width, src.height);
    FilterBayerRays(src, dst.View(), firstGreen, filter);
    return dst;
}

// A ray's weight is the level minus its spread. At level 79 all weights are 0 and the pixel stays
// 100, at 80 they are 1 and the mean 59 results.
TEST(RayFilter, AveragesALonePixelOnlyWhenItLiesWithinTheNoise) {
    // Every ray holds 100, 40, 40: mean 59, spread 79. The box mean is 42.
    const auto image = Image<uint8_t>::Flat(5, 5, 40);
    image.At(2, 2) = 100;

    EXPECT_EQ(Filtered(image, {Levels(79)}).At(0, 0), 100);
    EXPECT_EQ(Filtered(image, {Levels(80)}).At(0, 0), 59);
    // The level is read at the box mean: 37 + 42 = 79 is still too low. Read at the pixel's own
    // 100 it would be 137, and the pixel would be averaged.
    EXPECT_EQ(Filtered(image, {Levels(79 - 42, 1)}).At(0, 0), 100);
    EXPECT_EQ(Filtered(image, {Levels(80 - 42, 1)}).At(0, 0), 59);
    // Half strength lands midway between 100 and 59, and 79.5 is rounded up to 80.
    EXPECT_EQ(Filtered(image, {.levels = Levels(80), .strength = 64}).At(0, 0), 80);
    EXPECT_EQ(Filtered(image, {.levels = Levels(80), .strength = 0}).At(0, 0), 100);
}

TEST(RayFilter, WeighsEachRayByHowQuietItIs) {
    // One ray holds 100, 130, 130: mean 119, spread 41. The other seven have mean 99, spread 3.
    for (const ptrdiff_t step : {1, -4, -5, -6, -1, 4, 5, 6}) {
        // The image must be dense for these steps to work: with rows of 5 samples, 1 is the right
        // neighbour, -5 the one above, and -4 and -6 the upper diagonals.
        const auto image = Image<uint8_t>::Flat(5, 5, 100);
        uint8_t* centre = &image.At(2, 2);
        centre[step] = centre[2 * step] = 130;
        // At level 62 the quiet rays weigh 62 - 3 = 59 and the odd one 62 - 41 = 21. The quotient
        // is cut, not rounded.
        EXPECT_EQ(Filtered(image, {Levels(62)}).At(0, 0), (7 * 59 * 99 + 21 * 119) / (7 * 59 + 21));
        EXPECT_EQ(Filtered(image, {Levels(63)}).At(0, 0), (7 * 60 * 99 + 22 * 119) / (7 * 60 + 22));
    }
}

// A ray's mean comes out one below a flat area, so its spread is 3 and level 4 is the lowest that
// gives any weight.
TEST(RayFilter, DarkensAFlatAreaByOneAtAnyLevel) {
    test::ForEachSimdLevel([] {
        for (const int level : {4, 4096, 8191, 8192, 100'000, INT32_MAX / 16}) {
            EXPECT_TRUE(SameSamples(Filtered(Image<uint8_t>::Flat(40, 5, 255), {Levels(level)}),
                                    Image<uint8_t>::Flat(36, 1, 254)));
            EXPECT_TRUE(
                SameSamples(Filtered(Image<uint16_t>::Flat(40, 5, 60'000), {Levels(level), 16}),
                            Image<uint16_t>::Flat(36, 1, 59'999)));
        }
    });
}

TEST(RayFilter, DividesInSinglePrecisionOnlyInTheFloatColumnsAndLevels) {
    // Eight weights of 2012 on means of 59999 sum to 965743904, which as a float is 32 less.
    const auto image = Image<uint16_t>::Flat(40, 5, 60'000);
    // The weight sum is 8 * 2012 = 16096. The exact quotient is 59999, but with the dividend 32
    // lower it falls just short and is cut to 59998, which shows where single precision was used.
    test::ForEachSimdLevel([&] {
        RayFilter filter{.levels = Levels(2015), .depth = 16, .floatColumns = 16};
        const auto split = [](int x, int) { return x < 16 ? 59'998 : 59'999; };
        EXPECT_TRUE(SameSamples(Filtered(image, filter), Image<uint16_t>::Generate(36, 1, split)));

        // The level at the pixel's own brightness, 234, decides, however high the others are.
        filter.levels = Levels(2015 + 234 * 20, -20);
        // The limit is inclusive: a level equal to maxFloatLevel is still divided in single
        // precision.
        filter.maxFloatLevel = 2015;
        EXPECT_TRUE(SameSamples(Filtered(image, filter), Image<uint16_t>::Generate(36, 1, split)));

        // One below the level is enough to give the exact quotient in the float columns too.
        filter.maxFloatLevel = 2014;
        EXPECT_TRUE(SameSamples(Filtered(image, filter), Image<uint16_t>::Flat(36, 1, 59'999)));
    });
}

// Level 1000 is far above any spread here, so a sample of another colour on a ray would be
// averaged in and show up. The border of 4 is even, so the same colour function describes both the
// padded image and the result.
TEST(RayFilter, KeepsTheColoursOfAMosaicApart) {
    for (const int firstGreen : {0, 1}) {
        const auto colour = [&](int x, int y) {
            return (x + y) % 2 == firstGreen ? 200 : 50 + y % 2 * 40;
        };
        EXPECT_TRUE(SameSamples(
            BayerFiltered(Image<uint8_t>::Generate(45, 12, colour), firstGreen, {Levels(1000)}),
            Image<uint8_t>::Generate(37, 4, colour)));
    }
}

TEST(RayFilter, ReachesDiagonalNeighboursOnlyFromGreen) {
    // The diagonal rays have spread 80 and a weight of 100 to the others' 180. From green their
    // mean is 120.
    const auto image = Image<uint8_t>::Flat(9, 9, 100);
    image.At(3, 3) = image.At(5, 3) = image.At(3, 5) = image.At(5, 5) = 180;
    // With green at even x + y the centre is green, and the diagonals pull it to 30000 / 280 =
    // 107. With the other parity it stays 100.
    EXPECT_EQ(BayerFiltered(image, 0, {Levels(180)}).At(0, 0), (180 * 100 + 100 * 120) / 280);
    EXPECT_EQ(BayerFiltered(image, 1, {Levels(180)}).At(0, 0), 100);
}

template <class T>
void ExpectPathsAgree(const Image<T>& image, const RayFilter& filter) {
    // The cap has to be in place before the two references are computed, as they must come from
    // the portable path.
    const test::ScopedSimdCap portable(CpuPath::kPortable);
    const Image<T> lines = Filtered(image, filter);
    const Image<T> mosaic = BayerFiltered(image, 1, filter);
    test::ForEachSimdLevel([&] {
        EXPECT_TRUE(SameSamples(Filtered(image, filter), lines));
        EXPECT_TRUE(SameSamples(BayerFiltered(image, 1, filter), mosaic));
    });
}

template <class T>
void ExpectPathsAgree(int depth, int low, int high, std::initializer_list<int> levels) {
    // The mosaic form loses 8 columns to its border, so width 9 leaves a single column to filter.
    for (const int width : {9, 12, 15, 16, 20, 23, 24, 25, 43, 600}) {
        const auto image = Image<T>::Random(width, 12, low, high, width);
        for (const int level : levels) {
            SCOPED_TRACE(testing::Message() << "samples to " << high << ", level " << level);
            // The three filters use no float columns, two thirds of the width at partial strength,
            // and all columns up to level 4096. The slope lets the level fall to a little over a
            // third at brightness 255, so it stays positive.
            ExpectPathsAgree(image, {Levels(level, -level / 400), depth, kUnit, 0});
            ExpectPathsAgree(image, {Levels(level), depth, 77, width * 2 / 3});
            ExpectPathsAgree(image, {Levels(level, -level / 400), depth, kUnit, width, 4096});
        }
    }
}

TEST(RayFilter, GivesTheSameSamplesOnEveryPath) {
    ExpectPathsAgree<uint8_t>(8, 0, 255, {0, 150, 800, 8191, 8192, 2'000'000});
    ExpectPathsAgree<uint8_t>(8, 0, 3, {2, 8191});
    ExpectPathsAgree<uint8_t>(8, 252, 255, {4, 8191, 32'767});
    ExpectPathsAgree<uint16_t>(12, 0, 4095, {0, 2000, 32'767});
    ExpectPathsAgree<uint16_t>(10, 900, 1200, {400});
    ExpectPathsAgree<uint16_t>(16, 0, 65'535, {4096, 6000, 60'000, INT32_MAX / 16});
    // 4096 and 4097 lie on either side of the limit that the third filter sets for single
    // precision.
    ExpectPathsAgree<uint16_t>(16, 65'530, 65'535, {5, 4096, 4097, INT32_MAX / 16});

    // Levels from 2^27, where eight weights no longer fit a signed 32-bit sum with room to spare.
    const NoiseLevels high = Levels(INT32_MAX / 16, 0, 2);
    const auto deep = Image<uint16_t>::Random(43, 12, 0, 65'535);
    ExpectPathsAgree(deep, {high, 16, kUnit, 0});
    ExpectPathsAgree(deep, {high, 16, kUnit, 43, 4096});
    ExpectPathsAgree(Image<uint8_t>::Random(43, 12, 0, 255), {high, 8, kUnit, 43, 4096});
}

}  // namespace
}  // namespace pixtune::noise_filter
