// Fitting a colour matrix to a chart.
#include <numeric>

#include "calibration/ccm_refine.h"
#include "ccm_by_hand.h"
#include "fixture.h"
#include "stages/clut.h"

namespace pixtune::color {
namespace {

// Checks the colour-matrix fit with charts whose right answer is known: colours pushed through a
// matrix whose rows sum to one, and measured charts worked out a second time by hand. A test
// builds a Calibration, edits its record or buffers, calls Run and reads the results from the same
// object. Lattice and Transformed supply exact charts, and ExpectTruth compares the outcome. Other
// tests call the refinement steps directly, or hand in charts and records that must be refused.
constexpr Matrix3<double> kTruth = {1.6, -0.4, -0.2, -0.3, 1.5, -0.2, -0.1, -0.5, 1.6};

// One call and its buffers, on an instance with no patch to spare.
struct Calibration {
    // The records hold raw pointers into the vectors, so those are declared, and thus built,
    // before them. Tests may change elements but must not resize a vector, and a copy would still
    // point into the original's buffers.
    Calibration(const Colors& measuredColors, const Colors& referenceColors, bool keepWhite)
        : count(static_cast<int32_t>(measuredColors.size())),
          measured(Interleave<uint8_t>(measuredColors)),
          reference(Interleave<uint8_t>(referenceColors)),
          in{{},  measured.data(), reference.data(), weights.data(), keepWhite ? 1 : 0, count,
             1024} {}

    Status Run() { return instance.Process(kProcessCcmCalib, in, out); }

    int32_t count;
    Instance instance{KRAISP_COLOR_CREATE_PARAM{count, 0, 8, 8, kEnableCcmCalib, 1}};
    std::vector<uint8_t> measured;
    std::vector<uint8_t> reference;
    std::vector<float> weights = std::vector<float>(count, 1);
    std::vector<uint8_t> corrected = std::vector<uint8_t>(3 * count);
    std::vector<float> differences = std::vector<float>(count);
    KRAISP_COLOR_CCMCALIB_IN in;
    KRAISP_COLOR_CCMCALIB_OUT out{.pPatchColour = corrected.data(),
                                  .pPatchDiff = differences.data()};
};

// Twenty-seven colours with channels of 60, 100 and 140. From these kTruth makes whole numbers
// between 12 and 188, so rounding costs nothing and no byte overflows: the darkest red is 1.6 x 60
// - 0.4 x 140 - 0.2 x 140 = 12.
Colors Lattice() {
    Colors colors;
    ForEachInCube(3, [&](const Rgb<int>& at) {
        colors.push_back(PerChannel([&](int c) { return 60 + 40 * at[c]; }));
    });
    return colors;
}

Colors Transformed(Colors colors, const Matrix3<double>& matrix) {
    for (Rgb<int>& color : colors) {
        const Rgb<double> exact = Transform(matrix, RgbCast<double>(color));
        // Rounded but not clamped, so the caller must choose a matrix that keeps the colours
        // within a byte.
        color = PerChannel([&](int c) { return static_cast<int>(std::lround(exact[c])); });
    }
    return colors;
}

void ExpectTruth(const KRAISP_COLOR_CCM& ccm) {
    for (int i = 0; i < 9; ++i) {
        EXPECT_NEAR(ccm.nCCMat[i], 1024 * kTruth[i], 2) << i;
        EXPECT_NEAR(ccm.fCCMat[i], kTruth[i], 0.002) << i;
    }
    EXPECT_EQ(ccm.nCCMScale, 1024);
    EXPECT_EQ(ccm.enCCMType, kCcmInteger);
}

TEST(CcmCalibration, RecoversAKnownMatrixAndLeavesTheExposureOutOfIt) {
    // Half the exposure gives levels of 30, 50 and 70, still whole numbers. The matrix must come
    // out the same while the corrected patches still reach the full-brightness reference, so the
    // brightness factor reaches them apart from the matrix.
    for (const double exposure : {1.0, 0.5}) {
        const Colors measured = Transformed(Lattice(), DiagonalMatrix(exposure));
        Calibration fit(measured, Transformed(Lattice(), kTruth), true);
        ASSERT_EQ(fit.Run(), kOk);
        ExpectTruth(fit.out.stCCM);
        EXPECT_EQ(fit.out.nPatchNum, 27);
        EXPECT_THAT(fit.differences, testing::Each(testing::Lt(0.05)));
        for (int i = 0; i < 81; ++i) EXPECT_NEAR(fit.corrected[i], fit.reference[i], 1);
    }
}

TEST(CcmCalibration, IgnoresAPatchWithoutWeightAndTakesWeightsAboveOne) {
    Calibration fit(Lattice(), Transformed(Lattice(), kTruth), true);
    fit.reference[3 * 5] += 60;
    std::fill(fit.weights.begin(), fit.weights.end(), 3);
    // Without weight the spoilt patch can't pull the matrix from the truth, yet its difference is
    // still reported, and is large because its reference is wrong.
    fit.weights[5] = 0;
    ASSERT_EQ(fit.Run(), kOk);
    ExpectTruth(fit.out.stCCM);
    EXPECT_GT(fit.differences[5], 5);
}

TEST(CcmCalibration, FitsAnEncodedChartAndOnlyTheFreeFitRemovesACast) {
    const auto meanDifference = [](const Colors& measured, bool keepWhite) {
        Calibration fit(measured, kChart, keepWhite);
        fit.in.stGamma.enGammaType = kGammaLinearToSrgb;
        // A fatal assertion can't be used in a lambda that returns a value, so a failed run is
        // recorded and the mean still computed.
        EXPECT_EQ(fit.Run(), kOk);
        if (keepWhite) {
            EXPECT_THAT(Transform(fit.out.stCCM.fCCMat, {1, 1, 1}),
                        testing::Each(testing::FloatNear(1, 0.002)));
        }
        return std::accumulate(fit.differences.begin(), fit.differences.end(), 0.0) / 24;
    };
    // Dims green to 0.9 and blue to 0.7. Undoing that takes rows with different sums, but a fit
    // that keeps white has rows that sum to one, so only the free fit gets back below 2.5.
    const Colors cast = Transformed(MeasuredChart(), {1, 0, 0, 0, 0.9, 0, 0, 0, 0.7});
    EXPECT_LT(meanDifference(MeasuredChart(), true), 2.5);
    EXPECT_LT(meanDifference(cast, false), 2.5);
    EXPECT_GT(meanDifference(cast, true), 5);
}

// A chart of each fit, with uneven weights, against the same calibration worked by hand.
TEST(CcmCalibration, GivesTheBitsOfTheCalibrationWorkedFromItsFormulas) {
    using Gamma = by_hand::Calibration::Gamma;
    const struct {
        bool keepWhite;
        Colors measured;
        KRAISP_COLOR_GAMMA gamma;
        Gamma gammaByHand;
        int32_t scale;
    } cases[] = {
        {true, MeasuredChart(), {.enGammaType = kGammaLinearToSrgb}, Gamma::kSrgb, 1024},
        {false,
         Transformed(MeasuredChart(2), {1, 0, 0, 0, 0.9, 0, 0, 0, 0.7}),
         {nullptr, 2.2F, kGammaUserValue},
         Gamma::kPower,
         4096},
        // So dark that the exposure search ends at its last factor and the descent runs all its
        // rounds, with a step-length trial that gains nearly all that the slope promises.
        {false,
         Transformed(MeasuredChart(2), {0.2, 0, 0, 0, 0.25, 0, 0, 0, 0.3}),
         {.enGammaType = kGammaLinearToSrgb},
         Gamma::kSrgb,
         1024},
    };
    for (const auto& chart : cases) {
        SCOPED_TRACE(testing::Message() << "chart " << &chart - cases);
        Calibration fit(chart.measured, kChart, chart.keepWhite);
        // Weights run 0.25, 0.5, 0.75, 1 and repeat. Patch 9 gets 1.5 instead of 0.5, to have one
        // weight above one, and patch 5 then drops to zero.
        for (int j = 0; j < fit.count; ++j) fit.weights[j] = j == 9 ? 1.5F : 0.25F * (1 + j % 4);
        fit.weights[5] = 0;
        fit.in.stGamma = chart.gamma;
        fit.in.nCCMScale = chart.scale;
        ASSERT_EQ(fit.Run(), kOk);

        // The hand calculation starts from the same bytes and weights. The matchers below compare
        // floats for equality, so a change in the order of the arithmetic on either side can fail
        // here.
        const by_hand::Result expected =
            by_hand::Calibration(fit.measured, fit.reference, fit.weights, chart.gammaByHand,
                                 chart.gamma.fGammaValue)
                .Run(chart.keepWhite, chart.scale);
        EXPECT_THAT(fit.out.stCCM.nCCMat, testing::ElementsAreArray(expected.integers));
        EXPECT_THAT(fit.out.stCCM.fCCMat, testing::ElementsAreArray(expected.matrix));
        EXPECT_EQ(fit.corrected, expected.corrected);
        EXPECT_THAT(fit.differences, testing::ElementsAreArray(expected.differences));
        EXPECT_EQ(fit.out.stCCM.nCCMScale, chart.scale);
        EXPECT_EQ(fit.out.nPatchNum, 24);
    }
}

TEST(CcmCalibration, RefinementNeverEndsWorseThanItsStart) {
    std::vector<Rgb<float>> colors;
    std::vector<Lab> references;
    for (const Rgb<int>& color : Lattice()) {
        colors.push_back(Scaled(RgbCast<float>(color), kByteStep));
        references.push_back(COLOR_LinearRgbToLab(colors.back()));
    }
    const std::vector<float> weights(27, 1);
    // The chart holds pointers, not copies, so the noise added to colors further down reaches it,
    // while the references stay those of the clean colours.
    const ScoredChart chart{colors.data(), references.data(), weights.data(), 27};
    const test::GuardedBuffer memory(4096);
    const MemoryPlan work({memory.data(), memory.size()});

    // A perfect start that the row sums pull away from, and one so clipped that it has no slope.
    for (const Matrix3<float>& start : {DiagonalMatrix(1.0F), DiagonalMatrix(9.0F)}) {
        // Equality, not nearness: when no step improves the score, the start itself must come
        // back. A factor of 9 takes even the lowest level, 60, to 540, far beyond 255, so a small
        // step changes nothing.
        EXPECT_EQ(RefineWhiteBalanced(chart, start, 1.01F, work), start);
    }

    // With noise the minimum is smooth, and both refinements find their way towards it.
    for (int j = 0; j < 27; ++j) colors[j][j % 3] += j % 2 == 0 ? 0.03F : -0.03F;
    const Matrix3<float> off = {1.1, -0.1, 0, 0, 1, 0, 0.05, 0, 0.95};
    const float before = COLOR_CCMMeanDeltaE(chart, off);
    EXPECT_LT(COLOR_CCMMeanDeltaE(chart, RefineFreely(chart, off)), before);
    EXPECT_LT(COLOR_CCMMeanDeltaE(chart, RefineWhiteBalanced(chart, off, 1, work)), before);
}

TEST(CcmCalibration, RefusesChartsThatDetermineNoMatrix) {
    Colors greys;
    for (int level = 20; level < 250; level += 19) greys.push_back({level, level, level});
    Colors inOnePlane = kChart;
    for (Rgb<int>& color : inOnePlane) {
        // Halving first makes blue exactly the mean of red and green, which puts the colours in
        // one plane: red 115 and green 82 give 114, 82 and 98.
        const int red = color[kRed] / 2;
        const int green = color[kGreen] / 2;
        color = {2 * red, 2 * green, red + green};
    }
    const Colors six(kChart.begin(), kChart.begin() + 6);
    Colors sixDistinct = six;
    // Repeating the first patch makes seven, enough for the patch-count check, which refuses six.
    // In fiveDistinct the first colour also replaces the second, so it stands there three times
    // and only the number of different colours decides.
    sixDistinct.insert(sixDistinct.begin(), six[0]);
    Colors fiveDistinct = sixDistinct;
    fiveDistinct[2] = six[0];

    for (const bool keepWhite : {true, false}) {
        EXPECT_EQ(Calibration(greys, greys, keepWhite).Run(), kErrRange);
        Calibration flat(inOnePlane, kChart, keepWhite);
        flat.in.nCCMScale = 1;  // so that even a wild matrix would fit its integers
        EXPECT_EQ(flat.Run(), kErrRange);
        EXPECT_EQ(Calibration(fiveDistinct, sixDistinct, keepWhite).Run(), kErrRange);
        EXPECT_EQ(Calibration(sixDistinct, sixDistinct, keepWhite).Run(), kOk);
    }
}

TEST(CcmCalibration, RefusesAScaleThatAnEntryOverflows) {
    // Mixes half of a channel with a quarter of each other one. The fit must undo this with 3 on
    // the diagonal and -1 elsewhere.
    const Colors pale = Transformed(Lattice(), DiagonalMatrix(0.5, 0.25));
    Calibration fit(pale, Lattice(), true);
    // The entry 3 becomes 3 x 2^30 = 3221225472, above the 32-bit limit of 2147483647. At 2^29 it
    // is 1610612736 and fits.
    fit.in.nCCMScale = 1 << 30;
    EXPECT_EQ(fit.Run(), kErrRange);
    fit.in.nCCMScale = 1 << 29;
    ASSERT_EQ(fit.Run(), kOk);
    EXPECT_NEAR(fit.out.stCCM.nCCMat[0], 3 << 29, 1 << 23);
}

TEST(CcmCalibration, RefusesBadRecords) {
    // Starts at 1 and drops to 0, so the curve falls. tooHigh does rise, and only its last entry,
    // 256, passes the 8-bit maximum.
    static constexpr uint16_t kFalling[256] = {1};
    std::array<uint16_t, 256> tooHigh{};
    tooHigh.back() = 256;
    // Weights of both signs let the free fit run away; none at all leave it nothing to fit.
    const auto spoiltWeights = [](const std::function<float(int)>& weightOf) {
        std::vector<float> weights(24);
        for (int j = 0; j < 24; ++j) weights[j] = weightOf(j);
        return weights;
    };
    const std::vector<std::vector<float>> badWeights = {
        spoiltWeights([](int j) { return j % 2 == 0 ? 1.0F : -1.0F; }),
        spoiltWeights([](int j) { return j == 23 ? -1e-30F : 1.0F; }),
        spoiltWeights([](int j) { return j == 7 ? kNan : 1.0F; }),
        spoiltWeights([](int j) { return j == 0 ? std::numeric_limits<float>::infinity() : 1.0F; }),
        spoiltWeights([](int) { return 0.0F; })};
    Calibration fit(kChart, kChart, true);
    std::vector<Refusal<KRAISP_COLOR_CCMCALIB_IN>> refusals;
    for (const std::vector<float>& weights : badWeights) {
        // The edits run after this loop, so they point into badWeights, which outlives them; a
        // vector built inside the loop would be gone by then.
        refusals.push_back({kErrRange, [&](auto& in) { in.pWeights = weights.data(); }});
        refusals.push_back({kErrRange, [&](auto& in) {
                                in.pWeights = weights.data();
                                in.KeepWhiteBalance = 0;
                            }});
    }
    ExpectRefusals(fit.instance, kProcessCcmCalib, fit.in, fit.out, refusals);
    // The outputs still hold the zeros they were built with, so a refused fit leaves no part of a
    // result behind.
    EXPECT_EQ(fit.out.stCCM.nCCMScale, 0);
    EXPECT_EQ(fit.out.nPatchNum, 0);
    EXPECT_THAT(fit.corrected, testing::Each(0));
    EXPECT_THAT(fit.differences, testing::Each(0));

    // Six patches are one too few for a fit, and 25 are one more than the instance was created
    // for.
    ExpectRefusals(fit.instance, kProcessCcmCalib, fit.in, fit.out,
                   {{kErrNullPointer, [](auto& in) { in.pWeights = nullptr; }},
                    {kErrNullPointer, [](auto& in) { in.stGamma.enGammaType = kGammaUserCurve; }},
                    {kErrRange, [](auto& in) { in.nPatchNum = 6; }},
                    {kErrRange, [](auto& in) { in.nPatchNum = 25; }},
                    {kErrRange, [](auto& in) { in.nCCMScale = 0; }},
                    {kErrRange, [](auto& in) { in.stGamma.enGammaType = kGammaSrgbToLinear; }},
                    {kErrRange,
                     [](auto& in) {
                         in.stGamma = {nullptr, 4, kGammaUserValue};
                     }},
                    {kErrRange,
                     [](auto& in) {
                         in.stGamma = {nullptr, kNan, kGammaUserValue};
                     }},
                    {kErrRange,
                     [](auto& in) {
                         in.stGamma = {kFalling, 0, kGammaUserCurve};
                     }},
                    {kErrRange, [&](auto& in) {
                         in.stGamma = {tooHigh.data(), 0, kGammaUserCurve};
                     }}});
    fit.out.pPatchDiff = nullptr;
    EXPECT_EQ(fit.Run(), kErrNullPointer);
}

}  // namespace
}  // namespace pixtune::color
