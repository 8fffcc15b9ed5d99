// The bilinear method.
#include "fixture.h"
#include "runtime/plane_copy.h"

namespace pixtune::cfa {
namespace {

constexpr int kFrameWidth = 4;

TEST(Bilinear, RestoresLinearRampsInsideAReplicatedFrame) {
    for (const KRAISP_SIZE size : {KRAISP_SIZE{52, 30}, KRAISP_SIZE{53, 31}, KRAISP_SIZE{9, 9}}) {
        const Picture scene = Paint(size.nWidth, size.nHeight, [](int x, int y) {
            return Color{20 + 2 * x + y, 60 + x + 3 * y, 230 - 3 * x - y};
        });
        for (const Phase phase : kBayerPhases) {
            const Mosaic mosaic = Sample(scene, phase);
            const Picture expected = Demosaic({kMethodNearest, phase}, mosaic);
            CopyRows(scene.ConstView().Inset(kFrameWidth), expected.View().Inset(kFrameWidth));
            test::ForEachCpuPath([&](CpuPath) {
                EXPECT_TRUE(SameSamples(Demosaic({kMethodBilinear, phase}, mosaic), expected));
            });
        }
    }
}

TEST(Bilinear, IsAllFrameUpToEightPixels) {
    for (const KRAISP_SIZE size : {KRAISP_SIZE{6, 6}, KRAISP_SIZE{7, 40}, KRAISP_SIZE{40, 8}}) {
        const Mosaic mosaic = Mosaic::Random(size.nWidth, size.nHeight, 0, 255);
        EXPECT_TRUE(
            SameSamples(Demosaic({kMethodBilinear}, mosaic), Demosaic({kMethodNearest}, mosaic)));
    }
}

TEST(Bilinear, TruncatesItsMeansAndLimitsThemAfterwards) {
    const struct {
        int impulse;
        int redByDistance[3];  // in steps across and down
    } cases[] = {{4003, {4003, 2001, 1000}}, {10000, {4095, 4095, 2500}}};
    test::ForEachCpuPath([&](CpuPath) {
        for (const auto& c : cases) {
            const Mosaic mosaic = Mosaic::Flat(40, 16, 0);
            mosaic.At(8, 8) = c.impulse;
            const Picture expected = Paint(40, 16, [&](int x, int y) {
                const int dx = std::abs(x - 8);
                const int dy = std::abs(y - 8);
                return Color{dx <= 1 && dy <= 1 ? c.redByDistance[dx + dy] : 0, 0, 0};
            });
            EXPECT_TRUE(
                SameSamples(Demosaic({kMethodBilinear, kPhaseRggb, 12, kRgb16}, mosaic), expected));
        }
    });
}

TEST(Bilinear, IsTheSameOnEveryPath) {
    ExpectPathsAgree(
        kMethodBilinear,
        {{12, 10}, {13, 9}, {20, 11}, {21, 10}, {36, 10}, {37, 11}, {38, 10}, {72, 11}, {73, 10}});
}

// The vector paths share the rows of 8-bit mosaics among the workers.
TEST(Bilinear, IsTheSameOnAnyThreadCount) {
    const std::pair<KRAISP_DATA_TYPE, int> outputsAndThreads[] = {
        {kRgb8, 3}, {kBgr8, 8}, {kRgba8, 2}, {kBgra8, 5}};
    const KRAISP_SIZE sizes[] = {{70, 6}, {71, 7}, {70, 13}, {71, 64}};
    for (int i = 0; i < std::ssize(sizes); ++i) {
        const Mosaic mosaic = Mosaic::Random(sizes[i].nWidth, sizes[i].nHeight, 0, 255);
        const Phase phase = kBayerPhases[i];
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
