// The six-axis stage and its calibration.
#include "fixture.h"

namespace pixtune::color {
namespace {

// Each entry is {Tonal, Saturation}, in the order red, green, blue, cyan, magenta, yellow. All
// values are multiples of 1/16, which floats hold exactly, so the expected colours have no
// rounding doubt.
constexpr SixAxisSettings kSettings = {{{0.125, 0.75},
                                        {-0.125, 0.875},
                                        {0.0625, 0.75},
                                        {-0.0625, 0.875},
                                        {0.125, 0.875},
                                        {-0.125, 0.75}}};
const Colors kAxisColors = {{200, 40, 40},  {40, 200, 40},  {40, 40, 200},
                            {40, 200, 200}, {200, 40, 200}, {200, 200, 40}};
// For red, the channels span 200 - 40 = 160. Saturation 0.75 raises green and blue by 0.25 x 160 =
// 40 to 80, then Tonal 0.125 moves 20 from green to blue, giving 60 and 100.
const Colors kAdjusted = {{200, 60, 100}, {40, 200, 80},  {70, 90, 200},
                          {60, 190, 210}, {180, 60, 220}, {180, 220, 80}};

// Far from neutral, and not exact in binary.
constexpr SixAxisSettings kStrong = {
    {{0.3, 0.33}, {-0.79, 0.27}, {1, 2}, {-1, 0}, {-0.1, 1.54}, {0.7, 1.1}}};

SixAxisSettings AllAxes(AxisSetting setting) {
    SixAxisSettings axes{};
    axes.fill(setting);
    return axes;
}

// The matrix and gamma records stay zeroed, so that the stage shows the effect of the six axes
// alone.
KRAISP_COLOR_SIXAXIS_IN Stage(const SixAxisSettings& axes, KRAISP_DATA_TYPE type = kRgb8) {
    return {.stImage = {type}, .stAxes = axes, .SixAxisEnable = 1, .ImageBit = 8};
}

TEST(SixAxis, MovesTheColoursOfEachAxis) {
    Instance instance;
    // A colour belongs to two axes. (200, 150, 40) has a red share of 200 - 150 = 50 and a yellow
    // share of 150 - 40 = 110. Grey has no share and must stay as it is.
    const Colors mixed = {{200, 150, 40}, {90, 90, 90}, {60, 130, 250}};
    for (const ProcessType mode : {kProcessSixAxisCalculate, kProcessSixAxisLookup}) {
        // In the first mixed colour, yellow's Tonal changes the red channel by -0.125 x 110 =
        // -13.75. The change is cut to -13 before it is added, which gives 187 and not 186.
        EXPECT_EQ(instance.Map(mode, Stage(kSettings), kAxisColors), kAdjusted);
        EXPECT_EQ(instance.Map(mode, Stage(kSettings), mixed),
                  (Colors{{187, 170, 86}, {90, 90, 90}, {91, 163, 254}}));
        // Saturation 2 lowers blue by the whole span of 160, from 40 to -120, which must clamp to
        // 0. Green falls by the red share of 50.
        EXPECT_EQ(instance.Map(mode, Stage(AllAxes({0, 2})), mixed),
                  (Colors{{200, 100, 0}, {90, 90, 90}, {0, 10, 250}}));
    }
    // A change of exactly one level falls short in fixed point.
    const auto faded = Stage(AllAxes({0, 0.9}));
    // 0.9F lies slightly below 0.9, so (1 - 0.9F) x 10 is just above 1 in floats and the lookup
    // yields 11, while the calculation stays at 10.
    EXPECT_EQ(instance.Map(kProcessSixAxisCalculate, faded, {{20, 10, 10}}),
              (Colors{{20, 10, 10}}));
    EXPECT_EQ(instance.Map(kProcessSixAxisLookup, faded, {{20, 10, 10}}), (Colors{{20, 11, 11}}));

    // Yellow's turn of 2^-20 short of a level moves the largest and the middle channel by just
    // under one level, up or down: both cut toward zero, in fixed point and in floats.
    SixAxisSettings shy = AllAxes({0, 1});
    shy[5].Tonal = -(1 - 0x1p-20F);
    // The smallest and the middle channel are 1 apart, so yellow's share is 1 and its change is
    // Tonal itself. The largest channel is red in one colour and green in the other.
    const Colors yellowish = {{200, 101, 100}, {101, 200, 100}};
    test::ForEachCpuPath([&](CpuPath) {
        for (const ProcessType mode : {kProcessSixAxisCalculate, kProcessSixAxisLookup}) {
            EXPECT_EQ(instance.Map(mode, Stage(shy), yellowish), yellowish);
        }
    });
}

// Red's saturation s lowers green and blue by trunc((1 - s) (200 - 40)) and trunc((1 - s) 10). Near
// s = 0.9 the second lies on the edge of 1, so that a change of a few float steps shows.
TEST(SixAxis, LookupRebuildsItsTableForAnyChangeAboveTwoToTheMinus23) {
    const auto redSaturation = [](float saturation) {
        SixAxisSettings axes = AllAxes({0, 1});
        axes[0].Saturation = saturation;
        return Stage(axes);
    };
    // Floats near 0.9 are 2^-24 apart, so two steps make 2^-23 and three steps go beyond it.
    const auto stepsAbove = [](float value, int steps) {
        while (steps-- > 0) value = std::nextafter(value, 2.0F);
        return value;
    };
    const Colors reds = {{20, 10, 10}, {200, 40, 40}};
    const Colors at09 = {{20, 11, 11}, {200, 56, 56}};
    // The order matters, since the table lives on from frame to frame. The third frame is one step
    // from the second but three from the first: its rebuild shows that settings are compared with
    // those the table was built for, not with the previous frame's.
    const struct {
        float saturation;
        Colors expected;
    } frames[] = {{0.9F, at09},
                  {stepsAbove(0.9F, 2), at09},  // 2^-23 away: the table stays
                  {stepsAbove(0.9F, 3), {{20, 10, 10}, {200, 55, 55}}},
                  {0.95F, {{20, 10, 10}, {200, 48, 48}}},
                  {0.9F, at09},
                  {1, reds}};
    Instance instance;
    for (const auto& frame : frames) {
        EXPECT_EQ(instance.Map(kProcessSixAxisLookup, redSaturation(frame.saturation), reds),
                  frame.expected)
            << frame.saturation;
    }
    // A new instance has no table to keep, so the second frame's settings now give the third
    // frame's colours. This proves that the loop really used the old table there.
    EXPECT_EQ(Instance().Map(kProcessSixAxisLookup, redSaturation(stepsAbove(0.9F, 2)), reds),
              frames[2].expected);
}

TEST(SixAxis, IsAlikeOnEveryPathOrderAndThreadCount) {
    // Few levels in the upper rows, so that channels often tie.
    std::mt19937 random(1);
    // The upper rows use just 0, 85, 170 and 255. The width of 333 is odd, so vector code has
    // columns left over at the end of a row.
    const auto image = Image8::Generate(
        333, 60, [&](int, int y, int) { return y < 10 ? random() % 4 * 85 : random(); });
    for (const ProcessType mode : {kProcessSixAxisCalculate, kProcessSixAxisLookup}) {
        // The reference is an RGB run with red and blue swapped afterwards. The runs below swap
        // the input instead and declare it BGR, so both channel orders must agree exactly.
        const auto expected = SwapRedAndBlue(Instance(2).Run(mode, Stage(kStrong), image));
        test::ForEachCpuPath([&](CpuPath) {
            EXPECT_TRUE(SameSamples(
                Instance(7).Run(mode, Stage(kStrong, kBgr8), SwapRedAndBlue(image)), expected));
        });
    }
}

TEST(SixAxis, DisabledStillAppliesMatrixAndGamma) {
    Instance instance;
    // Settings of 5 lie outside both ranges, yet they must neither be refused nor have an effect
    // while the stage is disabled.
    auto in = Stage(AllAxes({5, 5}));
    in.SixAxisEnable = 0;
    EXPECT_EQ(instance.Map(kProcessSixAxisLookup, in, kAxisColors), kAxisColors);
    // The matrix divided by its scale of 2 turns (255, 128, 128) into (128, 64, 255), and exponent
    // 2 then gives (64, 16, 255). Gamma before the matrix would give 32 for green, so the order is
    // tested as well.
    in.stCCM = {{}, {0, 0, 2, 0, 1, 0, 2, 0, 0}, 2, kCcmInteger};
    in.stGamma = {nullptr, 2, kGammaUserValue};
    EXPECT_EQ(instance.Map(kProcessSixAxisCalculate, in, {{255, 128, 128}}),
              (Colors{{64, 16, 255}}));
}

TEST(SixAxis, RefusesBadRecordsEvenWithATableBuilt) {
    Instance instance;
    const Image8 image(4, 4);
    const Image8 result(4, 4);
    auto valid = Stage(kStrong);
    valid.stImage = image.Describe(kRgb8);
    valid.stCCM = {.nCCMScale = 2, .enCCMType = kCcmInteger};
    // This run builds the table and shows that the record is valid, with settings on the limits
    // themselves.
    instance.Run(kProcessSixAxisLookup, valid, image);
    // Each edit spoils one field of the valid record. NaN needs a range check that fails for it,
    // because a plain "below the minimum or above the maximum" would let it through.
    ExpectRefusals(instance, kProcessSixAxisLookup, valid, result.Describe(kRgb8),
                   {{kErrDataType, [](auto& in) { in.stImage.enDataType = kRgb16; }},
                    {kErrRange, [](auto& in) { in.ImageBit = 10; }},
                    {kErrRange, [](auto& in) { in.stAxes[3].Tonal = -1.0001F; }},
                    {kErrRange, [](auto& in) { in.stAxes[2].Saturation = 2.0001F; }},
                    {kErrRange, [](auto& in) { in.stAxes[5].Saturation = kNan; }}});
    EXPECT_TRUE(Unwritten(result));
}

// Fits the settings that lead from each source to the target at the same index, so both lists need
// the same length. A fresh instance keeps the fits independent.
KRAISP_COLOR_SIXAXISCALIB_OUT Calibrate(const Colors& sources, const Colors& targets) {
    // The input record holds bare pointers into these two buffers, so they have to live until
    // Process returns.
    const auto from = Interleave<uint8_t>(sources);
    const auto to = Interleave<uint8_t>(targets);
    const KRAISP_COLOR_SIXAXISCALIB_IN in{from.data(), to.data(),
                                          static_cast<int32_t>(sources.size())};
    // A status of 7 is neither of the two results that the tests expect, 0 and -1, so it shows if
    // the calibration fails to write one.
    KRAISP_COLOR_SIXAXISCALIB_OUT out{.nCalibStatus = 7};
    EXPECT_EQ(Instance().Process(kProcessSixAxisCalib, in, out), kOk);
    return out;
}

// A tolerance of 0 asks for exact settings.
void ExpectSettings(const KRAISP_COLOR_SIXAXISCALIB_OUT& out, const SixAxisSettings& expected,
                    float tolerance) {
    EXPECT_EQ(out.nCalibStatus, 0);
    for (int axis = 0; axis < kAxes; ++axis) {
        EXPECT_NEAR(out.stAxes[axis].Tonal, expected[axis].Tonal, tolerance) << axis;
        EXPECT_NEAR(out.stAxes[axis].Saturation, expected[axis].Saturation, tolerance) << axis;
    }
}

TEST(SixAxisCalibration, RecoversTheSettingsDespiteConflictingPairs) {
    ExpectSettings(Calibrate(kAxisColors, kAdjusted), kSettings, 0.005);

    // Twice red with a far target, and twice another colour with red's target.
    Colors sources = kAxisColors;
    Colors targets = kAdjusted;
    // The first two sources are within one level of red, but their target has green at 140 where
    // red's has 60. The last two are more saturated than red and share its target. The looser
    // tolerance of 0.02 allows for what these conflicts still shift.
    sources.insert(sources.end(), {{201, 40, 40}, {200, 41, 40}, {250, 0, 0}, {250, 0, 0}});
    targets.insert(targets.end(), {{200, 140, 40}, {200, 140, 40}, {200, 60, 100}, {200, 60, 100}});
    ExpectSettings(Calibrate(sources, targets), kSettings, 0.02);
}

// Sources 0.33 apart whose targets lie 1/255 apart: the pair that moves further takes the other's
// colours, so the fit sees what it sees when that copy is made beforehand.
TEST(SixAxisCalibration, RepairsPairsWhoseSourcesDifferFarMoreThanTheirTargets) {
    const Colors sources = {{120, 60, 60}, {60, 120, 60}};
    // Pair 0 moves by (30, 20, 20), about 41 levels, and pair 1 by (90, -40, 21), about 101. Pair
    // 1 is therefore the one to be replaced.
    const Colors targets = {{150, 80, 80}, {150, 80, 81}};
    // Both orders are tried, because the choice must depend on the distance moved and not on which
    // pair comes first.
    for (const bool movedFurtherFirst : {false, true}) {
        Colors from = kAxisColors;
        Colors to = kAdjusted;
        Colors repairedFrom = kAxisColors;
        Colors repairedTo = kAdjusted;
        for (int i = 0; i < 2; ++i) {
            const int pair = movedFurtherFirst ? 1 - i : i;
            from.push_back(sources[pair]);
            to.push_back(targets[pair]);
            // Pair 0 goes in twice, which is the expected state after the repair.
            repairedFrom.push_back(sources[0]);
            repairedTo.push_back(targets[0]);
        }
        const auto fit = Calibrate(from, to);
        const auto repaired = Calibrate(repairedFrom, repairedTo);
        EXPECT_EQ(fit.nCalibStatus, repaired.nCalibStatus);
        for (int axis = 0; axis < kAxes; ++axis) {
            // Exact equality is right here, since both fits should work on the same numbers.
            EXPECT_EQ(fit.stAxes[axis].Tonal, repaired.stAxes[axis].Tonal) << axis;
            EXPECT_EQ(fit.stAxes[axis].Saturation, repaired.stAxes[axis].Saturation) << axis;
        }
    }
}

TEST(SixAxisCalibration, StaysNeutralWhenNothingCanBeGained) {
    ExpectSettings(Calibrate(kChart, kChart), AllAxes({0, 1}), 0);
    // A grey source has no share in any axis, so no setting brings it nearer to its target and the
    // fit must remain at {0, 1}.
    ExpectSettings(Calibrate({{90, 90, 90}}, {{120, 90, 60}}), AllAxes({0, 1}), 0);
}

TEST(SixAxisCalibration, FlagsAFitOutsideTheRanges) {
    // The failure is reported in the record alone: Calibrate still expects Process to return kOk.
    EXPECT_EQ(Calibrate({{200, 40, 40}}, {{200, 200, 200}}).nCalibStatus, -1);
}

TEST(SixAxisCalibration, RefusesBadRecords) {
    Instance instance;
    const uint8_t color[3] = {};
    // One pair is accepted in the tests above, while 0 and 1001 must be refused.
    ExpectRefusals(instance, kProcessSixAxisCalib, KRAISP_COLOR_SIXAXISCALIB_IN{color, color, 1},
                   KRAISP_COLOR_SIXAXISCALIB_OUT{},
                   {{kErrNullPointer, [](auto& in) { in.pTarget = nullptr; }},
                    {kErrRange, [](auto& in) { in.nPairNum = 0; }},
                    {kErrRange, [](auto& in) { in.nPairNum = 1001; }}});
}

}  // namespace
}  // namespace pixtune::color
