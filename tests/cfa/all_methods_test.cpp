// What holds for every demosaic method.
#include "fixture.h"
#include "nh_model.h"

namespace pixtune::cfa {
namespace {

class EveryMethod : public testing::TestWithParam<DemosaicMethod> {};

// One colour everywhere, shifted up to the wanted depth: a shift of 4 turns 200, 120, 40 into
// 3200, 1920, 640.
Picture Plain(KRAISP_SIZE size, int shift) {
    return Paint(size.nWidth, size.nHeight, [&](int, int) {
        return Color{200 << shift, 120 << shift, 40 << shift};
    });
}

// Each size has its buffers against a guard page at a different end.
TEST_P(EveryMethod, KeepsAConstantColourAtEveryPixel) {
    ForEachFormatAndPhase({.method = GetParam()}, [](Options options) {
        // The scene is painted at the mosaic's depth, and an 8-bit output drops the extra bits
        // again. With 12 bits, 3200 comes out as 200 in 8-bit formats and stays 3200 in deeper
        // ones.
        const int up = options.depth - 8;
        const int down = DescribeDataType(options.output).depth == 8 ? up : 0;
        for (const auto& [size, guard] : {std::pair{KRAISP_SIZE{52, 30}, test::Guard::kStart},
                                          std::pair{KRAISP_SIZE{53, 31}, test::Guard::kEnd}}) {
            options.guard = guard;
            const Mosaic mosaic = Sample(Plain(size, up), options.phase);
            const Picture expected = Plain(size, up - down);
            Demosaicer demosaicer(options, size);
            test::ForEachCpuPath(
                [&](CpuPath) { EXPECT_TRUE(SameSamples(demosaicer.Run(mosaic), expected)); });
        }
    });
}

INSTANTIATE_TEST_SUITE_P(, EveryMethod,
                         testing::Values(kMethodNearest, kMethodBilinear, kMethodH, kMethodNH));

// The methods that follow edges, and that can smooth their green.
class DirectedMethod : public testing::TestWithParam<DemosaicMethod> {};

// The ramp rises by 16 per column and 32 per row, so half a pixel up and left is (16 + 32) / 2 =
// 24 less. Its peak, 300 + 16 * 99 + 32 * 35 = 3004, stays below the 12-bit limit of 4095.
TEST_P(DirectedMethod, RestoresARampAndSmoothingShiftsItHalfAPixel) {
    const auto ramp = [](int offset) {
        return Picture::Generate(100, 36, [&](int x, int y, int c) {
            return Color{300, 200, 0}[c] + 16 * x + 32 * y + offset;
        });
    };
    for (const Phase phase : kBayerPhases) {
        for (const Filter filter : {kFilterNone, kFilterSmoothGreen}) {
            const Picture expected = ramp(filter == kFilterNone ? 0 : -24);
            test::ForEachCpuPath([&](CpuPath) {
                const Picture picture =
                    Demosaic({GetParam(), phase, 12, kRgb16, filter}, Sample(ramp(0), phase));
                // The outer four pixels are left out, as neighbours are missing there.
                EXPECT_TRUE(test::SameSamples(picture.View().Inset(4), expected.View().Inset(4)));
            });
        }
    }
}

TEST_P(DirectedMethod, GivesAGreyStepNoFalseColour) {
    for (const bool across : {false, true}) {
        // An even and an odd position put the step at both alignments with the two-pixel mosaic
        // pattern.
        for (const int at : {18, 19}) {
            const Picture step = GreyStep(across, at);
            test::ForEachCpuPath([&](CpuPath) {
                const Picture picture = Demosaic({GetParam()}, Sample(step, kPhaseRggb));
                // kMethodH is held to this only inside a four-pixel frame, kMethodNH up to the
                // border.
                const int frame = GetParam() == kMethodH ? 4 : 0;
                EXPECT_TRUE(
                    test::SameSamples(picture.View().Inset(frame), step.View().Inset(frame)));
            });
        }
    }
}

INSTANTIATE_TEST_SUITE_P(, DirectedMethod, testing::Values(kMethodH, kMethodNH));

}  // namespace
}  // namespace pixtune::cfa
