// The nearest method, whose rule is also that of every frame.
#include "fixture.h"

namespace pixtune::cfa {
namespace {

// Every cell is the same four samples, given row by row.
Mosaic Tiled(std::array<int, 4> cell) {
    // The cell index is twice the row's parity plus the column's, so pixel (3, 2) gets `cell[1]`.
    return Mosaic::Generate(36, 4, [&](int x, int y) { return cell[2 * (y & 1) + (x & 1)]; });
}

TEST(Nearest, SharesRedAndBlueInACellAndGreenInItsRow) {
    const struct {
        Options options;
        std::array<int, 4> cell;
        // `top` is the colour expected on even rows and `bottom` on odd ones. They differ in green
        // alone, as each row has a green of its own while red and blue serve the whole cell.
        Color top;
        Color bottom;
    } cases[] = {
        {{kMethodNearest, kPhaseGrbg}, {10, 20, 30, 40}, {20, 10, 30}, {20, 40, 30}},
        {{kMethodNearest, kPhaseGbrg}, {10, 20, 30, 40}, {30, 10, 20}, {30, 40, 20}},
        {{kMethodNearest, kPhaseRggb}, {10, 20, 30, 40}, {10, 20, 40}, {10, 30, 40}},
        {{kMethodNearest, kPhaseBggr}, {10, 20, 30, 40}, {40, 20, 10}, {40, 30, 10}},
        // Samples are limited to the depth before they are narrowed.
        {{kMethodNearest, kPhaseGrbg, 12}, {4095, 1600, 800, 5000}, {100, 255, 50}, {100, 255, 50}},
        {{kMethodNearest, kPhaseGbrg, 10, kBgra16}, {1, 2000, 3, 4}, {3, 1, 1023}, {3, 4, 1023}},
    };
    test::ForEachCpuPath([&](CpuPath) {
        for (const auto& c : cases) {
            // In the 12-bit case 5000 is first limited to 4095, and then 4 bits are dropped: 4095
            // gives 255 and 1600 gives 100.
            const Picture expected =
                Paint(36, 4, [&](int, int y) { return y & 1 ? c.bottom : c.top; });
            EXPECT_TRUE(SameSamples(Demosaic(c.options, Tiled(c.cell)), expected)) << c.options;
        }
    });
}

// The upper row of this cell has no green, so both rows take 90 in even columns and 110 in odd
// ones.
TEST(Nearest, TakesTheGreenOfItsColumnInAnRbggCell) {
    const Picture expected = Paint(36, 4, [](int x, int) {
        return Color{200, x & 1 ? 110 : 90, 50};
    });
    for (const KRAISP_DATA_TYPE output : {kRgb8, kBgr8}) {
        const Options options{kMethodNearest, kPhaseRbgg, 8, output};
        EXPECT_TRUE(SameSamples(Demosaic(options, Tiled({200, 50, 90, 110})), expected));
    }
}

TEST(Nearest, CompletesTheLastCellsOfAnOddSizeFromTheCellsBefore) {
    // A sample names its own place, 34 being column 4 of row 3, so each expected colour shows
    // which samples were taken. At (4, 0) there is no column 5, and green 3 and blue 13 come from
    // column 3.
    const Mosaic mosaic = Mosaic::Generate(5, 5, [](int x, int y) { return 10 * y + x; });
    const Picture bayer = Demosaic({kMethodNearest, kPhaseRggb}, mosaic);
    EXPECT_EQ(ColorAt(bayer, 4, 0), (Color{4, 3, 13}));
    EXPECT_EQ(ColorAt(bayer, 4, 3), (Color{24, 34, 33}));
    EXPECT_EQ(ColorAt(bayer, 1, 4), (Color{40, 41, 31}));
    EXPECT_EQ(ColorAt(bayer, 4, 4), (Color{44, 43, 33}));
    EXPECT_EQ(ColorAt(Demosaic({kMethodNearest, kPhaseRbgg}, mosaic), 4, 4), (Color{44, 34, 43}));
}

TEST(Nearest, IsTheSameOnEveryPath) {
    ExpectPathsAgree(
        kMethodNearest,
        {{4, 4}, {15, 5}, {16, 4}, {31, 6}, {32, 5}, {33, 4}, {64, 4}, {67, 7}, {78, 4}});
}

}  // namespace
}  // namespace pixtune::cfa
