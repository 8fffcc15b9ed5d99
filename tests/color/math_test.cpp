// What the calibrations stand on: colour differences, matrices and inverse gamma curves.
#include "calibration/lab.h"
#include "calibration/matrix.h"
#include "fixture.h"
#include "gamma_table.h"

namespace pixtune::color {
namespace {

TEST(ColorDifference, MatchesThePairsOfSharmaWuAndDalal) {
    // The second pair has almost opposite hues, where the mean hue can flip by half a turn, and
    // the third includes a neutral colour without a hue.
    const std::tuple<Lab, Lab, float> pairs[] = {
        {{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
        {{50, 2.49, -0.001}, {50, -2.49, 0.0011}, 7.2195},
        {{50, 0, 0}, {50, -1, 2}, 2.3669},
        {{50, 2.5, 0}, {73, 25, -18}, 27.1492},
        {{2.0776, 0.0795, -1.135}, {0.9033, -0.0636, -0.5514}, 0.9082},
    };
    for (const auto& [first, second, difference] : pairs) {
        // The expected values have four decimals, so 5e-5 is half a unit of the last one. Swapping
        // the colours must not change the result.
        EXPECT_NEAR(COLOR_CIEDE2000(first, second), difference, 5e-5);
        EXPECT_NEAR(COLOR_CIEDE2000(second, first), difference, 5e-5);
    }
    // These are the a and b of the first pair above, whose lightnesses were equal. Lightnesses of
    // 10 and 90 must still give 2.0425, so lightness plays no part here.
    EXPECT_NEAR(COLOR_CIEDE2000Chroma({10, 2.6772, -79.7751}, {90, 0, -82.7485}), 2.0425, 5e-5);
}

TEST(Lab, OfWhiteBlackAndRed) {
    // Black is expected at L = 0.008 instead of 0, and its tight tolerance would expose a change
    // of that small offset.
    const std::tuple<Rgb<float>, Lab, float> cases[] = {
        {{1, 1, 1}, {100, 0, 0}, 0.02},
        {{0, 0, 0}, {0.008, 0, 0}, 1e-5},
        {{1, 0, 0}, {53.24, 80.09, 67.20}, 0.06},
    };
    for (const auto& [color, expected, tolerance] : cases) {
        const Lab lab = COLOR_LinearRgbToLab(color);
        EXPECT_NEAR(lab.L, expected.L, tolerance);
        EXPECT_NEAR(lab.a, expected.a, tolerance);
        EXPECT_NEAR(lab.b, expected.b, tolerance);
    }
}

TEST(MatrixInverse, PivotsOffTheDiagonalAndLeavesASingularResultAlone) {
    const test::GuardedBuffer memory(COLOR_MatGetWorkSize(3));
    Matrix3<double> inverse{};
    // Each call writes to the same `inverse`, so what the last check sees is whatever the
    // successful call and the two failing ones left there.
    const auto invert = [&](const Matrix3<double>& matrix) {
        return COLOR_MatInverseF64(AsMatrix(matrix, 3), AsMatrix(inverse, 3),
                                   {memory.data(), memory.size()});
    };
    // The last diagonal element is 0 and the largest entry of the first column is in the last row.
    // The determinant is 1, so the inverse consists of whole numbers.
    EXPECT_TRUE(invert({1, 2, 3, 0, 1, 4, 5, 6, 0}));
    EXPECT_FALSE(invert({1, 2, 3, 0, 0, 0, 5, 6, 0}));
    // Comparisons with NaN are false, so a pivot test has to be written such that NaN counts as
    // singular.
    EXPECT_FALSE(invert(DiagonalMatrix<double>(kNan, kNan)));
    EXPECT_THAT(inverse, testing::Pointwise(testing::DoubleNear(1e-9),
                                            Matrix3<double>{-24, 18, 5, 20, -15, -4, -5, 4, 1}));
}

TEST(InverseGamma, UndoesEachKindOfCurve) {
    std::array<uint16_t, 256> table{};
    // Picks the entries at the given output levels; an entry holds the input that leads to that
    // level.
    const auto at = [&](auto... levels) { return std::array{table[levels]...}; };
    BuildInverseGamma({.enGammaType = kGammaLinearToSrgb}, Rounding::kTruncate, table);
    EXPECT_THAT(at(6, 10, 128, 255), ElementsAre(0, 1, 55, 255));
    BuildInverseGamma({nullptr, 0.5, kGammaUserValue}, Rounding::kTruncate, table);
    // Undoing an exponent of 0.5 squares the level: (200 / 255)^2 x 255 = 156.86, which is cut to
    // 156 here and rounded to 157 below.
    EXPECT_THAT(at(200, 255), ElementsAre(156, 255));
    BuildInverseGamma({nullptr, 0.5, kGammaUserValue}, Rounding::kNearest, table);
    EXPECT_THAT(at(200, 255), ElementsAre(157, 255));

    // Steps of 4 from `first`, flat from input 50 on.
    const auto invertFrom = [&](int first) {
        std::array<uint16_t, 256> curve{};
        for (int i = 0; i < 256; ++i) curve[i] = first + 4 * std::min(i, 50);
        // Entries stay within 0 to 255, so 999 would reveal one that was not written.
        table.fill(999);
        BuildInverseGamma({curve.data(), 0, kGammaUserCurve}, Rounding::kNearest, table);
    };
    invertFrom(0);
    // The curve tops out at 200. Level 199 goes to input 50, where the curve first gets there, and
    // levels above the top go to 255.
    EXPECT_THAT(at(0, 1, 2, 3, 4, 199, 200, 201), ElementsAre(0, 1, 0, 1, 1, 50, 254, 255));
    // Now the curve runs from 20 to 220, so levels below 20 must map to input 0 and level 255 to
    // input 255.
    invertFrom(20);
    EXPECT_THAT(at(0, 19, 20, 24, 255), ElementsAre(0, 0, 0, 1, 255));
}

}  // namespace
}  // namespace pixtune::color
