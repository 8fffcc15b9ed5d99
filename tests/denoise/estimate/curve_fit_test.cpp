/*
 * Checks the steps that turn scattered noise samples into a curve over 256 bins. Samples are
 * sorted by intensity and averaged in groups, the resulting points are smoothed, and the points
 * are then gathered into bins with lines between them. Each step is tested alone on small inputs.
 */
#include "estimate/curve_fit.h"

#include <gmock/gmock.h>

#include <random>

namespace pixtune::denoise {
namespace {

TEST(CurveFit, GroupsAreEquallyLargeAndTheLastTakesTheRemainder) {
    std::vector<NoisePoint> samples;
    // 515 samples make 256 groups of two, the last one with five: 410 to 414, mean 412. Noise of
    // 50 or more does not count, but it is dropped after grouping. So -98 leaves -97 alone in its
    // group, the group of -96 and -95 vanishes, which makes 255 points, and 49 and 1 average to
    // 25.
    for (int i = 0; i < 2 * 256 + 3; ++i) samples.push_back({static_cast<float>(i - 100), 1});
    samples[2].noise = 50;
    samples[4].noise = samples[5].noise = 60;
    samples[6].noise = 49;
    std::shuffle(samples.begin(), samples.end(), std::mt19937(1));

    std::vector<NoisePoint> spare(samples.size());
    PointList list = DENOISE_SortGroupByMean(samples, spare.data(), 50);
    using testing::FieldsAre;
    ASSERT_EQ(list.count, 255);
    EXPECT_THAT(list.Used().first(3), testing::ElementsAre(FieldsAre(-99.5F, 1), FieldsAre(-97, 1),
                                                           FieldsAre(-93.5F, 25)));
    EXPECT_THAT(list.Used().back(), FieldsAre(412, 1));
}

TEST(CurveFit, SmoothingKeepsALineAndTheEnds) {
    std::vector<NoisePoint> points;
    for (const float at : {10.0F, 13.0F, 30.0F, 31.0F, 48.0F, 50.0F}) {
        points.push_back({at, at / 10});
    }
    DENOISE_SmoothNoiseCurve(points);
    for (const NoisePoint& point : points) EXPECT_NEAR(point.noise, point.intensity / 10, 0.02);
}

// A corner between arms of 28 keeps 7 / 8 of its height in each pass.
TEST(CurveFit, SmoothingCutsPeaksFiveTimesAndFillsDipsThreeTimes) {
    // The peak of 18 ends near 14.10 and the dip of 2 near 4.64.
    for (const float height : {8.0F, -8.0F}) {
        NoisePoint points[] = {{0, 10}, {28, 10 + height}, {56, 10}};
        DENOISE_SmoothNoiseCurve(points);
        EXPECT_NEAR(points[1].noise, 10 + height * std::pow(7.0 / 8, height > 0 ? 5 : 3), 0.02);
    }
}

TEST(CurveFit, APointWhoseWindowIsEmptyKeepsItsNoise) {
    // The intensities are out of order, with 5 between 10 and 20, which leaves the middle point's
    // window empty.
    NoisePoint points[] = {{10, 1}, {5, 3}, {20, 2}};
    DENOISE_SmoothNoiseCurve(points);
    EXPECT_EQ(points[1].noise, 3);
}

// An intensity is truncated to its bin: 43.9 lies in bin 10.
TEST(CurveFit, BinsAreJoinedByLinesAndExtendedLevel) {
    // The two ends differ. Below bin 10 the bin's mean, (1 + 3) / 2, goes on, but above bin 40,
    // whose mean is 2, it is the last point's own noise of 3.
    const NoisePoint points[] = {{40, 1}, {43.9F, 3}, {80, 7}, {160, 1}, {162, 3}};
    const auto curve = DENOISE_BinNoiseCurve(points, 2, 0);
    const std::pair<int, float> expected[] = {{0, 2},     {10, 2}, {12, 3}, {20, 7},
                                              {30, 4.5F}, {40, 2}, {41, 3}, {255, 3}};
    for (const auto& [bin, noise] : expected) EXPECT_EQ(curve[bin], noise) << bin;
}

}  // namespace
}  // namespace pixtune::denoise
