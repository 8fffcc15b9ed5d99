// What holds for every demosaic method.
#include "fixture.h"

namespace pixtune::cfa {
namespace {

class EveryMethod : public testing::TestWithParam<DemosaicMethod> {};

Picture Plain(KRAISP_SIZE size, int shift) {
    return Paint(size.nWidth, size.nHeight, [&](int, int) {
        return Color{200 << shift, 120 << shift, 40 << shift};
    });
}

TEST_P(EveryMethod, KeepsAConstantColourAtEveryPixel) {
    ForEachFormatAndPhase({.method = GetParam()}, [](const Options& options) {
        const int up = options.depth - 8;
        const int down = DescribeDataType(options.output).depth == 8 ? up : 0;
        for (const KRAISP_SIZE size : {KRAISP_SIZE{52, 30}, KRAISP_SIZE{53, 31}}) {
            const Mosaic mosaic = Sample(Plain(size, up), options.phase);
            const Picture expected = Plain(size, up - down);
            Demosaicer demosaicer(options, size);
            test::ForEachCpuPath(
                [&](CpuPath) { EXPECT_TRUE(SameSamples(demosaicer.Run(mosaic), expected)); });
        }
    });
}

INSTANTIATE_TEST_SUITE_P(, EveryMethod,
                         testing::Values(kMethodNearest, kMethodBilinear, kMethodNH));

}  // namespace
}  // namespace pixtune::cfa
