// The CLUT stage, and what it shares with the six-axis stage.
#include "stages/clut.h"
#include "fixture.h"

namespace pixtune::color {
namespace {

using Nodes = std::vector<int32_t>;

template <class ValueAt>
Nodes MakeNodes(int size, ValueAt valueAt) {
    Nodes nodes;
    for (int c = 0; c < 3; ++c) {
        ForEachInCube(size, [&](const Rgb<int>& node) { nodes.push_back(valueAt(node, c)); });
    }
    return nodes;
}

// A good part of them lie outside 0..1024.
Nodes RandomNodes(int size) {
    std::mt19937 random(size);
    return MakeNodes(size, [&](auto, int) { return static_cast<int>(random() % 1600) - 300; });
}

Nodes IdentityNodes() {
    return MakeNodes(17, [](const Rgb<int>& node, int c) { return 64 * node[c]; });
}

KRAISP_COLOR_CLUT_IN Stage(const Nodes& nodes, KRAISP_DATA_TYPE type = kRgb8, int depth = 8) {
    const auto size = static_cast<int32_t>(std::lround(std::cbrt(nodes.size() / 3)));
    return {.stImage = {type},
            .ImageBit = depth,
            .pCLUT = nodes.data(),
            .nCLUTScale = 1024,
            .nCLUTSize = size};
}

// Every node weighs in with a tent one cell wide on each side.
template <class T>
void ExpectTrilinear(const test::Image<T, 3>& result, const test::Image<T, 3>& image,
                     const KRAISP_COLOR_CLUT_IN& in, double tolerance) {
    const int size = in.nCLUTSize;
    const double max = MaxSample(in.ImageBit);
    for (int x = 0; x < image.Width(); ++x) {
        const Rgb<double> at =
            PerChannel([&](int c) { return std::min(image.At(x, 0, c) / max, 1.0) * (size - 1); });
        Rgb<double> sum{};
        ForEachInCube(2, [&](const Rgb<int>& corner) {
            const Rgb<int> node = PerChannel(
                [&](int c) { return std::min(static_cast<int>(at[c]), size - 2) + corner[c]; });
            double weight = max / in.nCLUTScale;
            for (int c = 0; c < 3; ++c) weight *= 1 - std::abs(at[c] - node[c]);
            for (int c = 0; c < 3; ++c) {
                sum[c] +=
                    weight * in.pCLUT[((c * size + node[0]) * size + node[1]) * size + node[2]];
            }
        });
        for (int c = 0; c < 3; ++c) {
            ASSERT_NEAR(result.At(x, 0, c) + 0.5, std::clamp(sum[c], 0.5, max), 0.5 + tolerance);
        }
    }
}

TEST(Clut, InterpolatesAndClampsAlikeOnEveryPath) {
    const auto image = Image8::Random(3001, 1, 0, 255);
    image.At(0, 0, kRed) = image.At(0, 0, kGreen) = image.At(0, 0, kBlue) = 255;
    for (const int size : {2, 9, 17, 33}) {
        const Nodes nodes = RandomNodes(size);
        const auto result = Instance().Run(kProcessClutCalculate, Stage(nodes), image);
        // The polynomial of a far cell in a fine grid of noise loses much to cancellation.
        ExpectTrilinear(result, image, Stage(nodes), size * size * size * 2e-4);

        for (const SseLevel level : {kSse2, kSse41, kSse42}) {
            const test::ScopedSimdCap cap({level, kNoAvx});
            const auto swapped =
                Instance().Run(kProcessClutCalculate, Stage(nodes, kBgr8), SwapRedAndBlue(image));
            EXPECT_TRUE(SameSamples(SwapRedAndBlue(swapped), result));
        }
    }
}

TEST(Clut, InterpolatesAndClampsDeepSamples) {
    Instance instance;
    for (const int depth : {10, 12, 14, 16}) {
        const Nodes nodes = RandomNodes(depth == 16 ? 33 : depth - 8);
        const int max = MaxSample(depth);
        const auto image = Image16::Random(1001, 1, 0, std::min(max * 9 / 8, 65535));
        image.At(0, 0, kRed) = image.At(0, 0, kGreen) = image.At(0, 0, kBlue) = 65535;
        const auto in = Stage(nodes, kRgb16, depth);
        const auto result = instance.Run(kProcessClutLookup, in, image);
        ExpectTrilinear(result, image, in, max * 1e-5);
        test::ForEachCpuPath([&](CpuPath) {
            const auto swapped = instance.Run(kProcessClutCalculate, Stage(nodes, kBgr16, depth),
                                              SwapRedAndBlue(image));
            EXPECT_TRUE(SameSamples(SwapRedAndBlue(swapped), result));
        });
    }
}

TEST(Clut, LookupMatchesCalculateOnThreads) {
    const auto image = Image8::Random(301, 77, 0, 255);
    const Nodes nodes = RandomNodes(17);
    const auto in = Stage(nodes, kBgr8);
    const auto expected = Instance().Run(kProcessClutCalculate, in, image);
    for (const CpuPath path : {CpuPath::kPortable, CpuPath::kAvx2}) {
        const test::ScopedSimdCap cap(path);
        Instance instance(5);
        EXPECT_TRUE(SameSamples(instance.Run(kProcessClutCalculate, in, image), expected));
        EXPECT_TRUE(SameSamples(instance.Run(kProcessClutLookup, in, image), expected));
    }
}

TEST(Clut, FollowsEveryChangeOfTheTable) {
    Instance instance;
    Nodes nodes = IdentityNodes();
    auto in = Stage(nodes);
    const Colors colors = {{255, 255, 255}, {10, 101, 200}};
    const auto expectBothModes = [&](const Colors& expected) {
        EXPECT_EQ(instance.Map(kProcessClutCalculate, in, colors), expected);
        EXPECT_EQ(instance.Map(kProcessClutLookup, in, colors), expected);
    };
    expectBothModes(colors);

    nodes.back() = 10;
    expectBothModes({{255, 255, 2}, {10, 101, 200}});
    in.nCLUTScale = 512;
    expectBothModes({{255, 255, 4}, {20, 202, 255}});

    // The six-axis stage takes the full table over, and each gets it back in turn.
    KRAISP_COLOR_SIXAXIS_IN toGrey{.stImage = {kRgb8}, .SixAxisEnable = 1, .ImageBit = 8};
    const Colors greys = {{255, 255, 255}, {200, 200, 200}};
    EXPECT_EQ(instance.Map(kProcessSixAxisLookup, toGrey, colors), greys);
    expectBothModes({{255, 255, 4}, {20, 202, 255}});
    EXPECT_EQ(instance.Map(kProcessSixAxisLookup, toGrey, colors), greys);

    in.nCLUTSize = 2;  // the first nodes of the red plane are all 0
    EXPECT_EQ(instance.Map(kProcessClutCalculate, in, colors), Colors(2));
}

template <class T>
void ExpectMatrixTableGamma(KRAISP_DATA_TYPE type, int depth) {
    Instance instance;
    const auto source = [&] { return test::Image<T, 3>::Random(70, 3, 0, MaxSample(depth)); };
    const auto image = source();
    const Nodes nodes = RandomNodes(5);
    const KRAISP_COLOR_CCM matrix{{}, {300, -50, 6, 0, 200, 56, 10, 20, 226}, 256, kCcmInteger};
    const KRAISP_COLOR_GAMMA gamma{.enGammaType = kGammaLinearToSrgb};

    auto in = Stage(nodes, type, depth);
    in.stGamma.enGammaType = kGammaSrgbToLinear;
    auto step =
        instance.Run(kProcessCcm, KRAISP_COLOR_CCM_IN{{type}, matrix, {}, {}, depth}, image);
    step = instance.Run(kProcessClutCalculate, in, step);
    step = instance.Run(kProcessCcm,
                        KRAISP_COLOR_CCM_IN{{type}, {.nCCMScale = 1}, {}, gamma, depth}, step);

    in.stCCM = matrix;
    in.stGamma = gamma;
    EXPECT_TRUE(SameSamples(instance.Run(kProcessClutCalculate, in, image), step));
    EXPECT_TRUE(SameSamples(image, source()));
}

TEST(Clut, RunsMatrixThenTableThenGammaAndKeepsTheSource) {
    ExpectMatrixTableGamma<uint8_t>(kBgr8, 8);
    ExpectMatrixTableGamma<uint16_t>(kRgb16, 12);
}

// The gamma curve follows the table onto the image's pixels, and not onto the rest of each row.
TEST(Clut, WritesRowsAtTheWidthOfTheDestination) {
    const Nodes nodes = IdentityNodes();
    const auto image = Image8::Random(5, 3, 0, 255);
    std::array<uint16_t, 256> inverse{};
    for (int level = 0; level < 256; ++level) inverse[level] = 255 - level;
    auto in = Stage(nodes);
    in.stImage = image.Describe(kRgb8);
    in.stGamma = {inverse.data(), 0, kGammaUserCurve};
    const auto inverted =
        Image8::Generate(5, 3, [&](int x, int y, int c) { return 255 - image.At(x, y, c); });
    for (const ProcessType mode : {kProcessClutCalculate, kProcessClutLookup}) {
        const Image8 result(9, 3);
        EXPECT_EQ(Instance().Process(mode, in, result.Describe(kRgb8)), kOk);
        EXPECT_TRUE(SameSamples(result.View().Crop({0, 0, 5, 3}), inverted.View()));
        EXPECT_TRUE(SameSamples(result.View().Crop({5, 0, 4, 3}),
                                Image8::Flat(4, 3, test::GuardedBuffer::kJunk).View()));
    }
}

TEST(Clut, RefusesBadRecordsWithoutWriting) {
    Instance instance;
    const Nodes nodes = IdentityNodes();
    const Image8 image(4, 4);
    const Image8 result(4, 4);
    auto valid = Stage(nodes);
    valid.stImage = image.Describe(kRgb8);
    valid.stCCM = {.nCCMScale = 2, .enCCMType = kCcmInteger};
    ExpectRefusals(instance, kProcessClutLookup, valid, result.Describe(kRgb8),
                   {{kErrNullPointer, [](auto& in) { in.pCLUT = nullptr; }},
                    {kErrNullPointer, [](auto& in) { in.stImage.pPlane[0] = nullptr; }},
                    {kErrNullPointer, [](auto& in) { in.stGamma.enGammaType = kGammaUserCurve; }},
                    {kErrRange, [](auto& in) { in.stImage.enDataType = kRgb8Planar; }},
                    {kErrRange, [](auto& in) { in.stImage.nWidth = 5; }},
                    {kErrRange, [](auto& in) { in.ImageBit = 10; }},
                    {kErrRange, [](auto& in) { in.stCCM.nCCMScale = 0; }},
                    {kErrRange, [](auto& in) { in.stCCM = {.nCCMScale = 3, .enCCMType = 1}; }},
                    {kErrRange, [](auto& in) { in.nCLUTScale = 0; }},
                    {kErrRange, [](auto& in) { in.nCLUTSize = 1; }},
                    {kErrRange, [](auto& in) { in.nCLUTSize = 34; }}});
    EXPECT_TRUE(Unwritten(result));
}

}  // namespace
}  // namespace pixtune::color
