// The bilinear method.
#include "fixture.h"
#include "runtime/plane_copy.h"

namespace pixtune::cfa {
namespace {

// Width of the border in which bilinear output equals that of the nearest method.
constexpr int kFrameWidth = 4;

// A mean of neighbours placed evenly around a pixel restores a linear ramp exactly. The slopes
// keep each channel within 8 bits at these sizes, so no limiting disturbs that. A 9 x 9 image
// leaves a single inner pixel.
TEST(Bilinear, RestoresLinearRampsInsideAReplicatedFrame) {
    for (const KRAISP_SIZE size : {KRAISP_SIZE{52, 30}, KRAISP_SIZE{53, 31}, KRAISP_SIZE{9, 9}}) {
        const Picture scene = Paint(size.nWidth, size.nHeight, [](int x, int y) {
            return Color{20 + 2 * x + y, 60 + x + 3 * y, 230 - 3 * x - y};
        });
        for (const Phase phase : kBayerPhases) {
            const Mosaic mosaic = Sample(scene, phase);
            const Picture expected = Demosaic({kMethodNearest, phase}, mosaic);
            // Starts from the nearest result and overwrites all but the frame with the scene
            // itself.
            CopyRows(scene.ConstView().Inset(kFrameWidth), expected.View().Inset(kFrameWidth));
            test::ForEachCpuPath([&](CpuPath) {
                EXPECT_TRUE(SameSamples(Demosaic({kMethodBilinear, phase}, mosaic), expected));
            });
        }
    }
}

// Two frames of 4 use up 8 pixels, so one side of at most 8 leaves no interior, however long the
// other side is.
TEST(Bilinear, IsAllFrameUpToEightPixels) {
    for (const KRAISP_SIZE size : {KRAISP_SIZE{6, 6}, KRAISP_SIZE{7, 40}, KRAISP_SIZE{40, 8}}) {
        const Mosaic mosaic = Mosaic::Random(size.nWidth, size.nHeight, 0, 255);
        EXPECT_TRUE(
            SameSamples(Demosaic({kMethodBilinear}, mosaic), Demosaic({kMethodNearest}, mosaic)));
    }
}

// An impulse at a red site of RGGB reaches its four greens by halves and its four blues by
// quarters; one at a green site reaches its reds and blues by quarters.
TEST(Bilinear, TruncatesItsMeansAndLimitsThemAfterwards) {
    // 4003 / 2 = 2001.5 gives 2001 and 4003 / 4 = 1000.75 gives 1000. For 10000 the quarter is
    // 2500; limiting to 4095 before averaging would give 1023.
    const struct {
        int x;
        int impulse;
        int channel;
        int byDistance[3];  // in steps across and down
    } cases[] = {{8, 4003, 0, {4003, 2001, 1000}},
                 {8, 10000, 0, {4095, 4095, 2500}},
                 {9, 4003, 1, {4003, 1000, 0}},
                 {9, 10000, 1, {4095, 2500, 0}}};
    test::ForEachCpuPath([&](CpuPath) {
        for (const auto& c : cases) {
            const Mosaic mosaic = Mosaic::Flat(40, 16, 0);
            mosaic.At(c.x, 8) = c.impulse;
            const Picture expected = Picture::Generate(40, 16, [&](int x, int y, int channel) {
                const int dx = std::abs(x - c.x);
                const int dy = std::abs(y - 8);
                const bool near = dx <= 1 && dy <= 1 && channel == c.channel;
                // The table is indexed by steps across plus steps down: 0 is the site itself, 1 a
                // direct neighbour, 2 a diagonal one.
                return near ? c.byDistance[dx + dy] : 0;
            });
            EXPECT_TRUE(
                SameSamples(Demosaic({kMethodBilinear, kPhaseRggb, 12, kRgb16}, mosaic), expected));
        }
    });
}

// Without the frame these widths leave 4, 5, 12, 13, 28, 29, 30, 64 and 65 pixels per row, so
// vector loops end with different remainders.
TEST(Bilinear, IsTheSameOnEveryPath) {
    ExpectPathsAgree(
        kMethodBilinear,
        {{12, 10}, {13, 9}, {20, 11}, {21, 10}, {36, 10}, {37, 11}, {38, 10}, {72, 11}, {73, 10}});
}

// The vector paths share the rows of 8-bit mosaics among the workers.
TEST(Bilinear, IsTheSameOnAnyThreadCount) {
    // Rows do not divide evenly among the workers: a height of 13 has 5 inner rows for up to 8
    // threads, and heights 6 and 7 have none.
    const std::pair<KRAISP_DATA_TYPE, int> outputsAndThreads[] = {
        {kRgb8, 3}, {kBgr8, 8}, {kRgba8, 2}, {kBgra8, 5}};
    const KRAISP_SIZE sizes[] = {{70, 6}, {71, 7}, {70, 13}, {71, 64}};
    // The index also picks the phase, so each size runs with a different one and there may be no
    // more sizes than phases.
    for (int i = 0; i < std::ssize(sizes); ++i) {
        const Mosaic mosaic = Mosaic::Random(sizes[i].nWidth, sizes[i].nHeight, 0, 255);
        const Phase phase = kBayerPhases[i];
        // One result from the default options serves for all four outputs, since pictures are
        // compared by colour whatever the channel order.
        const Picture expected = Demosaic({.phase = phase}, mosaic);
        test::ForEachCpuPath([&](CpuPath) {
            for (const auto& [output, threads] : outputsAndThreads) {
                const Options options{.phase = phase, .output = output, .threads = threads};
                EXPECT_TRUE(SameSamples(Demosaic(options, mosaic), expected)) << options;
            }
        });
    }
}

}  // namespace
}  // namespace pixtune::cfa
