// The CLUT stage, and what it shares with the six-axis stage.
#include "stages/clut.h"
#include "fixture.h"

namespace pixtune::color {
namespace {

using Nodes = std::vector<int32_t>;

// Appends one whole plane per output channel, red's first, so a table holds 3 * size^3 entries.
// The readers below index it as ((c * size + red) * size + green) * size + blue, so the cube walk
// must step blue fastest. The identity table depends on that order, the random ones do not.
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
    // Seeding with the size gives the same table for the same size on every call. Entries run from
    // -300 to 1299, so interpolated values leave the output range at both ends and exercise the
    // clamps.
    std::mt19937 random(size);
    return MakeNodes(size, [&](auto, int) { return static_cast<int>(random() % 1600) - 300; });
}

Nodes IdentityNodes() {
    // The 17 nodes per axis are 16 steps apart, so the last one holds 64 * 16 = 1024, which is the
    // scale Stage sets. White therefore maps to white.
    return MakeNodes(17, [](const Rgb<int>& node, int c) { return 64 * node[c]; });
}

// The record only borrows the nodes, so the vector must outlive it; a temporary table would leave
// pCLUT dangling. Only the type of stImage is set here. Instance::Run fills in the rest, and tests
// that call Process directly must describe the image themselves.
KRAISP_COLOR_CLUT_IN Stage(const Nodes& nodes, KRAISP_DATA_TYPE type = kRgb8, int depth = 8) {
    // The cube root may land just under a whole number, so it is rounded, not truncated: 14739
    // entries / 3 = 4913, whose root is 17.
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
        // The sample's place on the grid, in cells: with 17 nodes, level 255 lies at 16. Samples
        // above the depth's largest value are taken as that value.
        const Rgb<double> at =
            PerChannel([&](int c) { return std::min(image.At(x, 0, c) / max, 1.0) * (size - 1); });
        Rgb<double> sum{};
        ForEachInCube(2, [&](const Rgb<int>& corner) {
            // The lower corner stops at size - 2, so a sample at the very top uses the last cell
            // and no node past the grid is read. With 17 nodes it sits between nodes 15 and 16,
            // with weights 0 and 1.
            const Rgb<int> node = PerChannel(
                [&](int c) { return std::min(static_cast<int>(at[c]), size - 2) + corner[c]; });
            // Starting from max / scale turns node units into output levels along with the
            // weighting, for example 255 / 1024 per unit at 8 bits.
            double weight = max / in.nCLUTScale;
            for (int c = 0; c < 3; ++c) weight *= 1 - std::abs(at[c] - node[c]);
            for (int c = 0; c < 3; ++c) {
                sum[c] +=
                    weight * in.pCLUT[((c * size + node[0]) * size + node[1]) * size + node[2]];
            }
        });
        for (int c = 0; c < 3; ++c) {
            // The stage truncates, so an exact 99.9 comes out as 99; adding 0.5 centres that
            // interval and the fixed 0.5 of slack covers it. The clamp starts at 0.5 so that
            // negative sums match a result of 0 exactly.
            ASSERT_NEAR(result.At(x, 0, c) + 0.5, std::clamp(sum[c], 0.5, max), 0.5 + tolerance);
        }
    }
}

TEST(Clut, InterpolatesAndClampsAlikeOnEveryPath) {
    const auto image = Image8::Random(3001, 1, 0, 255);
    // Random samples may never hit full white, which is the one colour that lies on the far corner
    // of the last cell.
    image.At(0, 0, kRed) = image.At(0, 0, kGreen) = image.At(0, 0, kBlue) = 255;
    for (const int size : {2, 9, 17, 33}) {
        const Nodes nodes = RandomNodes(size);
        const auto result = Instance().Run(kProcessClutCalculate, Stage(nodes), image);
        // The polynomial of a far cell in a fine grid of noise loses much to cancellation.
        ExpectTrilinear(result, image, Stage(nodes), size * size * size * 2e-4);

        for (const SseLevel level : {kSse2, kSse41, kSse42}) {
            const test::ScopedSimdCap cap({level, kNoAvx});
            // Red and blue are swapped on the way in and out and the type says so, so the result
            // must equal the RGB run bit for bit, with no tolerance.
            const auto swapped =
                Instance().Run(kProcessClutCalculate, Stage(nodes, kBgr8), SwapRedAndBlue(image));
            EXPECT_TRUE(SameSamples(SwapRedAndBlue(swapped), result));
        }
    }
}

// Every 8-bit colour once: red in the high byte of the pixel's index, blue in the low.
Image8 EveryColour() {
    // 4096 * 4096 is exactly 2^24 pixels. Pixel (5, 1) has index 4101, or 0x001005, and so holds
    // red 0, green 16 and blue 5.
    return Image8::Generate(
        4096, 4096, [](int x, int y, int c) { return ((y * 4096 + x) >> (16 - 8 * c)) & 255; });
}

// The trilinear interpolation of a cell as a polynomial in the levels, worked out for each cell
// and evaluated term by term in the one order that gives the stage's bits.
Image8 PolynomialByHand(const KRAISP_COLOR_CLUT_IN& in, const Image8& image) {
    const int n = in.nCLUTSize;
    // The width of a cell in levels, 15.9375 for 17 nodes. The product of three rounded
    // reciprocals below divides out the cell's volume; a single division by a * a * a could round
    // differently and change the expected bits.
    const float a = 255.0F / static_cast<float>(n - 1);
    const float q = (1 / a) * (1 / a) * (1 / a);
    using Coefficients = std::array<float, 8>;  // c0 .. c7
    // Cells are appended with red outermost and blue innermost, (n - 1)^3 of them, and the pixel
    // loop finds them by the same order.
    std::vector<std::array<Coefficients, 3>> cells;
    for (int i = 0; i < n - 1; ++i) {
        for (int j = 0; j < n - 1; ++j) {
            for (int k = 0; k < n - 1; ++k) {
                const float r0 = i * a, r1 = (i + 1) * a;
                const float g0 = j * a, g1 = (j + 1) * a;
                const float b0 = k * a, b1 = (k + 1) * a;
                std::array<Coefficients, 3>& cell = cells.emplace_back();
                for (int c = 0; c < 3; ++c) {
                    const auto v = [&](int x, int y, int z) {
                        return static_cast<float>(
                            in.pCLUT[((c * n + i + x) * n + j + y) * n + k + z]);
                    };
                    // Each p is the part of the interpolation along red that does not depend on
                    // red, still multiplied by the cell width. Its digits name the green and blue
                    // corner. In the first cell r0 is 0, so p00 is simply r1 * v(0, 0, 0).
                    const float p00 = r1 * v(0, 0, 0) - r0 * v(1, 0, 0);
                    const float p10 = r1 * v(0, 1, 0) - r0 * v(1, 1, 0);
                    const float p01 = r1 * v(0, 0, 1) - r0 * v(1, 0, 1);
                    const float p11 = r1 * v(0, 1, 1) - r0 * v(1, 1, 1);
                    // Green is worked in the same way: on blue side 0 or 1, q is the constant
                    // term, s the factor of red and t the factor of red * green. The factor of
                    // green alone is p10 - p00 or p11 - p01.
                    const float q0 = g1 * p00 - g0 * p10;
                    const float q1 = g1 * p01 - g0 * p11;
                    const float s0 =
                        g1 * (v(1, 0, 0) - v(0, 0, 0)) - g0 * (v(1, 1, 0) - v(0, 1, 0));
                    const float s1 =
                        g1 * (v(1, 0, 1) - v(0, 0, 1)) - g0 * (v(1, 1, 1) - v(0, 1, 1));
                    const float t0 = (v(1, 1, 0) - v(0, 1, 0)) - (v(1, 0, 0) - v(0, 0, 0));
                    const float t1 = (v(1, 1, 1) - v(0, 1, 1)) - (v(1, 0, 1) - v(0, 0, 1));
                    // Blue comes last. The coefficients belong, in order, to 1, g, r, r*g, b, g*b,
                    // r*b and r*g*b, and the evaluation below relies on these places.
                    cell[c] = {(q0 * b1 - q1 * b0) * q, ((p10 - p00) * b1 - (p11 - p01) * b0) * q,
                               (s0 * b1 - s1 * b0) * q, (t0 * b1 - t1 * b0) * q,
                               (q1 - q0) * q,           ((p11 - p01) - (p10 - p00)) * q,
                               (s1 - s0) * q,           (t1 - t0) * q};
                }
            }
        }
    }
    std::array<int, 256> cellOf{};
    for (int level = 0; level < 256; ++level) {
        // With 17 nodes, level 100 lands at about 6.27 and takes cell 6. Level 255 lands at about
        // 16, where no cell begins, so the cap puts it in cell 15.
        const float at = static_cast<float>(level) * (static_cast<float>(n - 1) * 0.003921569F);
        cellOf[level] = std::min(static_cast<int>(at), n - 2);
    }
    const float toLevels = 255.0F / static_cast<float>(in.nCLUTScale);

    Image8 expected(image.Width(), image.Height());
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            const int red = image.At(x, y, 0), green = image.At(x, y, 1), blue = image.At(x, y, 2);
            const auto& cell =
                cells[(cellOf[red] * (n - 1) + cellOf[green]) * (n - 1) + cellOf[blue]];
            const auto r = static_cast<float>(red);
            const auto g = static_cast<float>(green);
            const auto b = static_cast<float>(blue);
            for (int c = 0; c < 3; ++c) {
                const Coefficients& co = cell[c];
                // Terms with blue are gathered first, then those without. Float addition is not
                // associative, so regrouping these steps or fusing a multiply with an add can
                // change the last bit, and the truncation below can turn that into a whole level.
                float value = co[7] * r + co[5];
                value = value * g;
                value = value + co[6] * r;
                value = value + co[4];
                value = value * b;
                const float withoutBlue = (co[3] * r + co[1]) * g;
                value = value + withoutBlue;
                value = value + co[2] * r;
                value = value + co[0];
                // Conversion truncates toward zero before the clamp, so 99.9 gives 99, and both
                // -0.4 and -20 give 0.
                expected.At(x, y, c) = static_cast<uint8_t>(
                    std::clamp(static_cast<int32_t>(value * toLevels), 0, 255));
            }
        }
    }
    return expected;
}

TEST(Clut, EvaluatesEveryColourInTheOrderThatFixesItsBits) {
    const Image8 image = EveryColour();
    // The scales shift the output range: at 4096 the largest node, 1299, reaches only about level
    // 80, while at 512 any node above 512 saturates.
    for (const auto& [size, scale] : {std::pair{2, 1024}, {9, 4096}, {17, 1024}, {33, 512}}) {
        SCOPED_TRACE(testing::Message() << "grid " << size);
        const Nodes nodes = RandomNodes(size);
        auto in = Stage(nodes);
        in.nCLUTScale = scale;
        const Image8 expected = PolynomialByHand(in, image);
        test::ForEachSimdLevel([&] {
            Instance instance(4, {8, 8});
            EXPECT_TRUE(SameSamples(instance.Run(kProcessClutCalculate, in, image), expected));
            EXPECT_TRUE(SameSamples(instance.Run(kProcessClutLookup, in, image), expected));
        });
    }
}

// The lookup of deep samples in single precision, in the order that fixes its bits: along red
// first, then green, then blue. Samples above the depth count as its largest value.
Image16 TrilinearByHand(const KRAISP_COLOR_CLUT_IN& in, const Image16& image) {
    const int n = in.nCLUTSize;
    const int max = MaxSample(in.ImageBit);
    const auto top = static_cast<float>(max);
    const float perLevel = 1.0F / top;
    const float perUnit = 1.0F / static_cast<float>(in.nCLUTScale);
    const auto lerp = [](float from, float to, float fraction) {
        return from + (to - from) * fraction;
    };
    return Image16::Generate(image.Width(), image.Height(), [&](int x, int y, int c) {
        Rgb<int> low{};
        Rgb<int> high{};
        Rgb<float> fraction{};
        for (int axis = 0; axis < 3; ++axis) {
            const auto level = static_cast<float>(std::min<int>(image.At(x, y, axis), max));
            // The multiplications run left to right by a rounded reciprocal; dividing by top, or
            // multiplying the constants together first, could give other bits.
            const float at = level * perLevel * static_cast<float>(n - 1);
            low[axis] = static_cast<int>(at);
            // Here the lower node may be the last one, unlike in the 8-bit polynomial. The upper
            // node is then capped to the same one, so the difference is 0 and the fraction has no
            // effect.
            high[axis] = std::min(low[axis] + 1, n - 1);
            fraction[axis] = at - static_cast<float>(low[axis]);
        }
        const auto node = [&](int red, int green, int blue) {
            return static_cast<float>(in.pCLUT[((c * n + red) * n + green) * n + blue]);
        };
        const auto alongRed = [&](int green, int blue) {
            return lerp(node(low[0], green, blue), node(high[0], green, blue), fraction[0]);
        };
        const auto alongGreen = [&](int blue) {
            return lerp(alongRed(low[1], blue), alongRed(high[1], blue), fraction[1]);
        };
        const float value = lerp(alongGreen(low[2]), alongGreen(high[2]), fraction[2]) * perUnit;
        // The clamp works on the float, before truncation, so the converted value always lies
        // within 0..max.
        return static_cast<int>(std::clamp(value * top, 0.0F, top));
    });
}

TEST(Clut, InterpolatesAndClampsDeepSamples) {
    Instance instance;
    for (const int depth : {10, 12, 14, 16}) {
        // Depths 10, 12 and 14 get grids of 2, 4 and 6 nodes, and 16 bits gets 33.
        const Nodes nodes = RandomNodes(depth == 16 ? 33 : depth - 8);
        const int max = MaxSample(depth);
        // Up to an eighth above the depth's maximum, for example 1150 at 10 bits, so that some
        // samples need capping. At 16 bits the type leaves no room above the maximum.
        const auto image = Image16::Random(1001, 1, 0, std::min(max * 9 / 8, 65535));
        image.At(0, 0, kRed) = image.At(0, 0, kGreen) = image.At(0, 0, kBlue) = 65535;
        const auto in = Stage(nodes, kRgb16, depth);
        const auto result = instance.Run(kProcessClutLookup, in, image);
        EXPECT_TRUE(SameSamples(result, TrilinearByHand(in, image))) << "depth " << depth;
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
        // The cap is set before the instance is created and lifted after it is destroyed, so its
        // whole life is spent on the one path.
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
    // Captures by reference, so each call sees the current nodes and record. Both modes run on the
    // same instance, so a table kept from an earlier call would show.
    const auto expectBothModes = [&](const Colors& expected) {
        EXPECT_EQ(instance.Map(kProcessClutCalculate, in, colors), expected);
        EXPECT_EQ(instance.Map(kProcessClutLookup, in, colors), expected);
    };
    expectBothModes(colors);

    // This is the blue output of the white corner: 10 * 255 / 1024 = 2.49, truncated to 2. The
    // second colour lies in another cell and stays. The pointer and the record are unchanged, so
    // only the contents tell the stage of the edit.
    nodes.back() = 10;
    expectBothModes({{255, 255, 2}, {10, 101, 200}});
    // Halving the scale doubles the output: 10 * 255 / 512 = 4.98 gives 4, and blue 200 saturates
    // at 255.
    in.nCLUTScale = 512;
    expectBothModes({{255, 255, 4}, {20, 202, 255}});

    // The six-axis stage takes the full table over, and each gets it back in turn.
    KRAISP_COLOR_SIXAXIS_IN toGrey{.stImage = {kRgb8}, .SixAxisEnable = 1, .ImageBit = 8};
    const Colors greys = {{255, 255, 255}, {200, 200, 200}};
    EXPECT_EQ(instance.Map(kProcessSixAxisLookup, toGrey, colors), greys);
    expectBothModes({{255, 255, 4}, {20, 202, 255}});
    EXPECT_EQ(instance.Map(kProcessSixAxisLookup, toGrey, colors), greys);

    in.nCLUTSize = 2;  // the first nodes of the red plane are all 0
    // A grid of 2 reads only 3 * 8 = 24 entries, and the first 17 * 17 = 289 belong to red node 0,
    // so both colours turn black.
    EXPECT_EQ(instance.Map(kProcessClutCalculate, in, colors), Colors(2));
}

template <class T>
void ExpectMatrixTableGamma(KRAISP_DATA_TYPE type, int depth) {
    Instance instance;
    const auto source = [&] { return test::Image<T, 3>::Random(70, 3, 0, MaxSample(depth)); };
    const auto image = source();
    const Nodes nodes = RandomNodes(5);
    // Each row sums to the scale of 256, so greys keep their level while colours mix.
    const KRAISP_COLOR_CCM matrix{{}, {300, -50, 6, 0, 200, 56, 10, 20, 226}, 256, kCcmInteger};
    const KRAISP_COLOR_GAMMA gamma{.enGammaType = kGammaLinearToSrgb};

    auto in = Stage(nodes, type, depth);
    // The separate steps match the single run only if this setting leaves the table's output
    // alone, since the single run has no such curve.
    in.stGamma.enGammaType = kGammaSrgbToLinear;
    auto step =
        instance.Run(kProcessCcm, KRAISP_COLOR_CCM_IN{{type}, matrix, {}, {}, depth}, image);
    step = instance.Run(kProcessClutCalculate, in, step);
    // Only the curve may act in this last step; the matrix record has just its scale set and must
    // pass the samples through.
    step = instance.Run(kProcessCcm,
                        KRAISP_COLOR_CCM_IN{{type}, {.nCCMScale = 1}, {}, gamma, depth}, step);

    in.stCCM = matrix;
    in.stGamma = gamma;
    EXPECT_TRUE(SameSamples(instance.Run(kProcessClutCalculate, in, image), step));
    // A second picture from the same generator call stands in for a saved copy and shows that the
    // runs did not write to their source.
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
        // The destination is four pixels wider than the image. Process is called directly because
        // Run would make a result of the image's own size.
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
                    // Two faults at once give the status of the earlier check.
                    {kErrNullPointer,
                     [](auto& in) {
                         // These pairs fix the order of the checks: the table pointer comes before
                         // the data type, the data type before the plane pointer, and the plane
                         // pointer before the depth.
                         in.pCLUT = nullptr;
                         in.stImage.enDataType = kRgb8Planar;
                     }},
                    {kErrRange,
                     [](auto& in) {
                         in.stImage.enDataType = kRgb8Planar;
                         in.stImage.pPlane[0] = nullptr;
                     }},
                    {kErrNullPointer,
                     [](auto& in) {
                         in.stImage.pPlane[0] = nullptr;
                         in.ImageBit = 10;
                     }},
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
