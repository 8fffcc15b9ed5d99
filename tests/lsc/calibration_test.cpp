// Making a gain map from a flat field.
#include "calibration.h"

#include <gmock/gmock.h>

#include "fixture.h"

namespace pixtune::lsc {
namespace {

using test::Image;
using testing::ElementsAre;
using Levels = std::array<int, kPhases>;

constexpr int kUnitGain = 8192;

TEST(LscCalibration, FlattensAVignettedField) {
    constexpr Levels kLevels{2000, 3000, 3000, 1500};
    const auto field = Image<uint16_t>::Generate(640, 480, [&](int x, int y) {
        const double radius = std::hypot(x - 319.5, y - 239.5) / 400;
        return std::lround(kLevels[PhaseAt(x, y)] * (1 - 0.4 * radius * radius));
    });
    Instance instance(kModeCalibrate, kBayerRg12, field.Size(), {16, 12});
    const GainMap gains(640, 480);
    const auto flattened = instance.Correct(field, gains);
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            const int level = kLevels[PhaseAt(x, y)];
            ASSERT_NEAR(flattened.At(x, y), level, level / 100.0) << x << ", " << y;
        }
    }

    // Switched to correction, the instance leaves the map alone.
    instance.Set(kKeyMode, kModeCorrect);
    EXPECT_TRUE(SameSamples(instance.Correct(field, GainMap::Flat(640, 480, kUnitGain)), field));
}

// The levels to which a calibration takes a field that is at `kCommon` but for one brighter
// section.
Levels Targets(KRAISP_DATA_TYPE type, Method method, int sectionLength) {
    constexpr Levels kCommon{512, 1024, 2048, 256};
    constexpr Levels kBright{600, 2100, 2500, 700};
    const int side = 8 * sectionLength;
    const auto field = Image<uint16_t>::Generate(side, side, [&](int x, int y) {
        return (x < sectionLength && y < sectionLength ? kBright : kCommon)[PhaseAt(x, y)];
    });
    Instance instance(kModeCalibrate, type, field.Size(), {8, 8});
    instance.Set(kKeyMethod, method);
    instance.Set(kKeyTargetGray, 1000);
    instance.Set(kKeyGainIntegerBits, 4);
    const auto flattened = instance.Correct(field, GainMap(side, side));
    const int at = side / 2;
    return {flattened.At(at, at), flattened.At(at + 1, at), flattened.At(at, at + 1),
            flattened.At(at + 1, at + 1)};
}

TEST(LscCalibration, TheMethodChoosesTheTargetLevels) {
    EXPECT_THAT(Targets(kMono12, kMethodCentre, 32), testing::Each(2048));
    EXPECT_THAT(Targets(kMono12, kMethodBrightestArea, 32), testing::Each(2500));
    EXPECT_THAT(Targets(kMono12, kMethodTargetGray, 32), testing::Each(1000));
    EXPECT_THAT(Targets(kBayerRg12, kMethodCentre, 32), ElementsAre(512, 1024, 2048, 256));
    EXPECT_THAT(Targets(kBayerRg12, kMethodTargetGray, 32), ElementsAre(250, 500, 1000, 125));
    for (const KRAISP_DATA_TYPE type : {kBayerRg12, kBayerBg14}) {
        EXPECT_THAT(Targets(type, kMethodBrightestArea, 32), ElementsAre(600, 2500, 2500, 700));
    }
    for (const KRAISP_DATA_TYPE type : {kBayerGr16, kBayerGb12}) {
        EXPECT_THAT(Targets(type, kMethodBrightestArea, 32), ElementsAre(700, 2100, 2500, 700));
    }
    // With small sections the brightest one is not trusted.
    EXPECT_THAT(Targets(kMono12, kMethodBrightestArea, 16), testing::Each(2048));
}

// Four tables, of which the tests look at the first.
struct Tables {
    Tables(int width, int height) : entries(GainMap::Flat(width, kPhases * height, 0)) {
        for (int i = 0; i < kPhases; ++i) views[i] = entries.View().Rows(i * height, height);
    }

    [[nodiscard]] std::vector<int> Row(int y) const {
        return {views[0].Row(y), views[0].Row(y) + views[0].width};
    }

    GainMap entries;
    SectionTables views;
};

TEST(LscCalibration, SmallSectionsAverageABlockAtTheCentre) {
    // Sections of 16 x 8 pixels: the block is 2 across and 3 down.
    const Tables tables(5, 6);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 5; ++x) *tables.views[0].Pixel(x, y) = 100 + x + 10 * y;
    }
    LSC_ComputeGains({{5, 16, 0}, {6, 8, 0}}, {kBayerRg12, kMethodCentre, 0, 13}, tables.views);
    EXPECT_EQ(tables.Row(2)[1], kUnitGain);  // 121, the truncated mean of 111 to 132
    EXPECT_EQ(tables.Row(0)[0], 121 * kUnitGain / 100);
}

TEST(LscCalibration, PaddingContinuesTheSlopeAndSaturates) {
    constexpr int kMeans[2][3] = {{100, 400, 30000}, {130, 0, 5000}};
    const auto field =
        Image<uint16_t>::Generate(6, 4, [&](int x, int y) { return kMeans[y / 2][x / 2]; });
    const Tables tables(5, 4);
    LSC_MeasureSections(field.ConstView(), {{5, 2, 0}, {4, 2, 0}}, 3, tables.views);
    EXPECT_THAT(tables.Row(0), ElementsAre(298, 40, 1198, 65535, 65535));
    EXPECT_THAT(tables.Row(1), ElementsAre(0, 100, 400, 30000, 65535));
    EXPECT_THAT(tables.Row(2), ElementsAre(388, 130, 1, 5000, 14998));
    EXPECT_THAT(tables.Row(3), ElementsAre(0, 190, 0, 0, 14200));

    // One inner row is repeated; its corners still follow their diagonals.
    const Tables narrow(5, 3);
    LSC_MeasureSections(field.ConstView(), {{5, 2, 0}, {3, 2, 0}}, 2, narrow.views);
    EXPECT_THAT(narrow.Row(0), ElementsAre(0, 100, 400, 30000, 59600));
}

TEST(LscCalibration, TheMapIsBilinearBetweenSectionCentres) {
    // Gains on a plane, with steps that leave the divisions no remainder.
    const Tables tables(5, 4);
    for (int phase = 0; phase < kPhases; ++phase) {
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 5; ++x) {
                *tables.views[phase].Pixel(x, y) = 8000 * phase + 40 * x + 800 * y;
            }
        }
    }
    const GainMap map(33, 17);
    LSC_BuildGainMap({{5, 10, 2}, {4, 8, 0}}, tables.views, map.View());

    // A cell counts from its middle, and the first centre lies half a section before the origin.
    EXPECT_TRUE(SameSamples(map, GainMap::Generate(33, 17, [](int x, int y) {
                                return 8000 * PhaseAt(x, y) + 4 * ((x | 1) + 5 - 2) +
                                       100 * ((y | 1) + 4);
                            })));
}

TEST(LscCalibration, EverySmallSizeAndCountGivesAnEvenFieldAUnitGain) {
    for (int side = 16; side <= 45; ++side) {
        for (int sections = 0; sections <= side / 2 + 1; ++sections) {
            for (const auto& [size, requested] :
                 {std::pair<KRAISP_SIZE, KRAISP_SIZE>{{side, 17}, {sections, 1}},
                  {{19, side}, {1, sections}}}) {
                Instance instance(kModeCalibrate, kBayerGr8, size, requested);
                const GainMap gains =
                    instance.Calibrate(Image<uint8_t>::Flat(size.nWidth, size.nHeight, 90));
                // The two shares of a vertical blend are truncated separately.
                ASSERT_THAT(gains.Samples(), testing::Each(testing::AnyOf(511, 512)))
                    << side << " in " << sections;
            }
        }
    }
}

TEST(LscCalibration, TheLongestSideWorksWithTheFewestAndTheMostSections) {
    const auto field = Image<uint16_t>::Flat(65535, 16, 65535);
    for (const KRAISP_SIZE requested : {KRAISP_SIZE{1, 8}, KRAISP_SIZE{32767, 1}}) {
        Instance instance(kModeCalibrate, kMono16, field.Size(), requested);
        instance.Set(kKeyGainIntegerBits, 1);
        EXPECT_TRUE(SameSamples(instance.Calibrate(field), GainMap::Flat(65535, 16, 32768)));
    }
}

}  // namespace
}  // namespace pixtune::lsc
