// The matrix, the 3-D lookup table and the gamma curve that may follow a demosaic.
#include <cmath>
#include <random>
#include <vector>

#include "fixture.h"

namespace pixtune::cfa {
namespace {

using Stage = KRACFA_COLOR_STAGE_PARAM;

// The nearest method passes a uniformly painted colour on unchanged, so a difference between input
// and output in these tests is the work of the colour stage.
constexpr Options k8Bit{.method = kMethodNearest};
constexpr Options k12Bit{.method = kMethodNearest, .depth = 12, .output = kRgb16};
constexpr Options k16Bit{.method = kMethodNearest, .depth = 16, .output = kRgba16};

Picture RunStage(const Options& options, const Mosaic& mosaic, const Stage& stage) {
    return Demosaicer(options, mosaic.Size()).Run(mosaic, kProcessDemosaicColor, stage);
}

// What the stage makes of one colour, both in the vectors of a row and after them.
Color Transformed(const Options& options, const Stage& stage, Color color) {
    // The colour is sampled with the phase of the options, so the demosaic finds each channel
    // where it expects it. A width of 34 leaves two pixels after the last multiple of 16 or 32.
    const Mosaic mosaic = Sample(Paint(34, 4, [&](int, int) { return color; }), options.phase);
    const Picture picture = RunStage(options, mosaic, stage);
    EXPECT_EQ(ColorAt(picture, 0, 0), ColorAt(picture, 33, 3));
    return ColorAt(picture, 0, 0);
}

// A lookup table whose grid point (i, j, k) holds entryAt(i, j, k).
template <class EntryAt>
std::vector<int32_t> Cubes(int size, EntryAt entryAt) {
    // The three output channels have one table each, stored one after the other, with the first
    // axis changing slowest. For size 3, entry 14 of a table is the grid point (1, 1, 2), because
    // 14 = 1 * 9 + 1 * 3 + 2.
    std::vector<int32_t> cubes;
    for (int c = 0; c < 3; ++c) {
        for (int i = 0; i < size * size * size; ++i) {
            cubes.push_back(entryAt(i / (size * size), i / size % size, i % size)[c]);
        }
    }
    return cubes;
}

// The stage only points at the cubes, so the vector must live until the stage has run. An entry of
// 256 stands for full scale; smaller and larger entries are allowed and the result is clamped.
Stage WithLut(const std::vector<int32_t>& cubes, int size, Stage stage = {}) {
    stage.pCLUT = cubes.data();
    stage.nCLUTScale = 256;
    stage.nCLUTSize = size;
    stage.nCLUTEnable = 1;
    return stage;
}

// Half of 255 is 127.5, which the float matrix cuts to 127. The fixed matrix adds half its scale
// first: (128 * 255 + 128) / 256 = 128. Twice 200 stops at 255, and 10 - 255 stops at 0.
TEST(ColorMatrix, FloatTruncatesAndFixedRoundsWithinTheDepth) {
    const Stage floats{.fCCMat = {0.5, 0, 0, 0, 2, 0, -1, 0, 1}, .enCCMType = kMatrixFloat};
    const Stage fixed{.nCCMat = {128, 0, 0, 0, 512, 0, -256, 0, 256},
                      .nCCMScale = 256,
                      .enCCMType = kMatrixFixed};
    // These products lie far outside 32 bits and must still end at the proper limit, not wrap to
    // the other side.
    const Stage huge{.nCCMat = {INT32_MAX, 0, 0, 0, INT32_MIN, 0, 0, 0, 1},
                     .nCCMScale = 1,
                     .enCCMType = kMatrixFixed};
    // A sum that is not a number becomes 0, while the infinities go to the ends of the range.
    const Stage unreal{.fCCMat = {NAN, 0, 0, 0, INFINITY, 0, 0, 0, -INFINITY},
                       .enCCMType = kMatrixFloat};
    test::ForEachCpuPath([&](CpuPath) {
        EXPECT_EQ(Transformed(k8Bit, floats, {255, 200, 10}), (Color{127, 255, 0}));
        EXPECT_EQ(Transformed(k8Bit, fixed, {255, 200, 10}), (Color{128, 255, 0}));
        EXPECT_EQ(Transformed(k12Bit, floats, {301, 2500, 1000}), (Color{150, 4095, 699}));
        EXPECT_EQ(Transformed(k12Bit, fixed, {301, 2500, 1000}), (Color{151, 4095, 699}));
        EXPECT_EQ(Transformed(k16Bit, huge, {65535, 65535, 7}), (Color{65535, 0, 7}));
        EXPECT_EQ(Transformed(k8Bit, unreal, {9, 9, 9}), (Color{0, 255, 0}));
    });
}

TEST(ColorMatrix, MeansTheSameInEveryFormatOnEveryPathAndThreadCount) {
    // Eighths are exact in both arithmetics, which then differ only in their rounding.
    Stage stage{.nCCMat = {13, -4, -1, -3, 12, -2, 1, -5, 11}, .nCCMScale = 8};
    for (int i = 0; i < 9; ++i) stage.fCCMat[i] = static_cast<float>(stage.nCCMat[i]) / 8;

    ForEachFormatAndPhase({.method = kMethodNearest}, [&](Options options) {
        // The matrix sees finished pixels, so one phase is enough here and keeps the number of
        // runs down.
        if (options.phase != kPhaseGrbg) return;
        options.threads = options.depth == 12 ? 3 : 1;
        const Mosaic mosaic = Mosaic::Random(70, 6, 0, MaxSample(options.depth));
        const Picture before = Demosaic(options, mosaic);
        for (const MatrixType type : {kMatrixFloat, kMatrixFixed}) {
            stage.enCCMType = type;
            const Picture expected = Picture::Generate(70, 6, [&](int x, int y, int c) {
                // Starting at 4, half the scale of 8, rounds the fixed result. A sum of 12 gives
                // 12 / 8 = 1 for the float matrix and 16 / 8 = 2 for the fixed one. The division
                // truncates towards zero, which is harmless for negative sums because they are
                // clamped to 0 anyway.
                int sum = type == kMatrixFixed ? 4 : 0;
                for (int k = 0; k < 3; ++k) sum += stage.nCCMat[3 * c + k] * before.At(x, y, k);
                return std::clamp(sum / 8, 0, options.GetFormat().OutputMax());
            });
            test::ForEachCpuPath([&](CpuPath) {
                EXPECT_TRUE(SameSamples(RunStage(options, mosaic, stage), expected));
            });
        }
    });
}

// Single precision, each product and sum rounded, the first two products added first. A blue-first
// output is weighed in its stored order by the matrix read backwards.
TEST(ColorMatrix, RoundsItsSumsInOrderOnEveryPathAndThreadCount) {
    const Stage stage{.fCCMat = {1.7F, -0.6F, -0.1F, -0.3F, 1.6F, -0.3F, 0.1F, -0.7F, 1.6F},
                      .enCCMType = kMatrixFloat};
    for (Options options :
         {k8Bit, Options{.method = kMethodNearest, .output = kBgra8}, k12Bit, k16Bit}) {
        const Mosaic mosaic = Mosaic::Random(131, 64, 0, MaxSample(options.depth));
        const Picture before = Demosaic(options, mosaic);
        const bool blueFirst = DescribeDataType(options.output).blueFirst;
        const float max = static_cast<float>(options.GetFormat().OutputMax());
        const Picture expected = Picture::Generate(131, 64, [&](int x, int y, int c) {
            // Maps a position in the stored pixel to its channel. For a blue-first output the
            // first two products are then those of blue and green, with red added last, and in
            // single precision this order can change the last bit of the sum.
            const auto stored = [&](int k) { return blueFirst ? 2 - k : k; };
            const auto term = [&](int k) {
                return stage.fCCMat[3 * c + stored(k)] *
                       static_cast<float>(before.At(x, y, stored(k)));
            };
            // Clamping comes before the conversion, which drops the fraction, so a value outside
            // the range never reaches the cast.
            return static_cast<int>(std::clamp((term(0) + term(1)) + term(2), 0.0F, max));
        });
        for (const int threads : {1, 3}) {
            options.threads = threads;
            test::ForEachCpuPath([&](CpuPath) {
                EXPECT_TRUE(SameSamples(RunStage(options, mosaic, stage), expected)) << options;
            });
        }
    }
}

// The levels fall on both sides of the bends. At 12 bits, level 10 is on the straight part of the
// encoding: 12.92 * 10 = 129.2, so 129. For the power 2, 51 * 51 / 255 = 10.2 gives 10.
TEST(Gamma, FollowsItsCurves) {
    const auto power = [](float value) {
        return Stage{.fGammaValue = value, .enGammaType = kGammaPower};
    };
    const Stage encode{.enGammaType = kGammaSrgbEncode};
    const Stage decode{.enGammaType = kGammaSrgbDecode};
    EXPECT_EQ(Transformed(k8Bit, encode, {1, 2, 128}), (Color{13, 22, 188}));
    EXPECT_EQ(Transformed(k12Bit, encode, {0, 10, 4095}), (Color{0, 129, 4095}));
    EXPECT_EQ(Transformed(k8Bit, decode, {10, 128, 255}), (Color{1, 55, 255}));
    EXPECT_EQ(Transformed(k8Bit, power(2), {51, 128, 255}), (Color{10, 64, 255}));
    // The power -1 makes level 0 infinite and the others at least 1, so all of them end at the
    // maximum. A power that is not a number gives 0.
    EXPECT_EQ(Transformed(k8Bit, power(-1), {0, 128, 255}), (Color{255, 255, 255}));
    EXPECT_EQ(Transformed(k8Bit, power(NAN), {0, 1, 128}), (Color{0, 0, 0}));
}

// Every level of the depth, each filling a cell, which the nearest method keeps as a grey pixel.
Mosaic EveryLevel(int depth) {
    constexpr int kCellsPerRow = 64;
    // The number of levels must be a multiple of 64 to fill whole rows of cells. Depth 8 needs 4
    // rows of cells, or 8 rows of samples; depth 16 needs 2048 rows of samples. Position (5, 3)
    // lies in cell (2, 1) and holds 64 + 2 = 66.
    const int levels = MaxSample(depth) + 1;
    return Mosaic::Generate(2 * kCellsPerRow, 2 * levels / kCellsPerRow,
                            [](int x, int y) { return y / 2 * kCellsPerRow + x / 2; });
}

// The curve at level x of 0..1, in single precision as written in IEC 61966-2-1.
float Curve(const Stage& stage, float x) {
    switch (stage.enGammaType) {
        case kGammaSrgbEncode:
            return x <= 0.0031308F ? 12.92F * x : 1.055F * std::pow(x, 0.41666666F) - 0.055F;
        case kGammaSrgbDecode:
            // The factors are 1 / 12.92 and 1 / 1.055. Dividing instead could round differently in
            // the last bit and move a level that lies close to a rounding boundary.
            return x <= 0.04045F ? x * 0.07739938F : std::pow((x + 0.055F) * 0.94786733F, 2.4F);
        default: return std::pow(x, stage.fGammaValue);
    }
}

TEST(Gamma, GivesEveryLevelItsRoundedCurveValue) {
    const Stage stages[] = {{.fGammaValue = 0.45F, .enGammaType = kGammaPower},
                            {.fGammaValue = 2.2F, .enGammaType = kGammaPower},
                            {.enGammaType = kGammaSrgbEncode},
                            {.enGammaType = kGammaSrgbDecode}};
    for (const Options& options :
         {k8Bit, Options{.method = kMethodNearest, .depth = 10, .output = kBgr16}, k12Bit,
          Options{.method = kMethodNearest, .depth = 14, .output = kRgb16}, k16Bit}) {
        const Mosaic levels = EveryLevel(options.depth);
        const int max = MaxSample(options.depth);
        for (const Stage& stage : stages) {
            const Picture expected =
                Picture::Generate(levels.Width(), levels.Height(), [&](int x, int y) {
                    // The level is scaled by the rounded reciprocal of the maximum, not divided by
                    // it, so that the model rounds in the same places as the stage.
                    const float level = static_cast<float>(levels.At(x, y)) * (1.0F / max);
                    // Adding a half makes the conversion round to nearest. The top level would
                    // reach max + 0.5, so the upper limit is applied after the addition; no lower
                    // limit is needed because these curves do not go below 0.
                    return static_cast<int>(std::min(Curve(stage, level) * max + 0.5F, 1.0F * max));
                });
            test::ForEachCpuPath([&](CpuPath) {
                EXPECT_TRUE(SameSamples(RunStage(options, levels, stage), expected))
                    << options << ", gamma " << stage.enGammaType;
            });
        }
    }
}

TEST(Gamma, HasRoomForItsLargestTableBesideTheSmallestImage) {
    const Mosaic mosaic = Mosaic::Random(4, 4, 0, 65535);
    // A power of 1 gives each level back, so the result must equal the plain demosaic.
    EXPECT_TRUE(
        SameSamples(RunStage(k16Bit, mosaic, {.fGammaValue = 1, .enGammaType = kGammaPower}),
                    Demosaic(k16Bit, mosaic)));
}

TEST(Gamma, TakesTheCallersTableAsItIs) {
    const auto table =
        test::Image<uint16_t>::Generate(4096, 1, [](int x, int) { return 9000 - x; });
    // The length counts bytes: 4096 levels of two bytes each. The entries up to 9000 exceed the
    // 12-bit maximum of 4095 and are still written without a clamp.
    const Stage stage{
        .pGammaCurve = table.Data(), .nGammaCurveLen = 8192, .enGammaType = kGammaUser};
    EXPECT_EQ(Transformed(k12Bit, stage, {0, 1000, 4095}), (Color{9000, 8000, 4905}));
}

TEST(Lut3d, InterpolatesAlongAllThreeAxes) {
    // Trilinear interpolation reproduces a product of the coordinates, and a bend at a grid point.
    const auto cubes = Cubes(3, [](int i, int j, int k) {
        return Color{32 * i * j * k, j == 1 ? 256 : 0, 512 - 384 * k};
    });
    // 255 * 0.2 * 0.6 * 0.8 = 24.48, 255 * 0.8 = 204, and -0.4 of full scale.
    EXPECT_EQ(Transformed(k8Bit, WithLut(cubes, 3), {51, 153, 204}), (Color{24, 204, 0}));
    EXPECT_EQ(Transformed(k12Bit, WithLut(cubes, 3), {4095, 4095, 0}), (Color{0, 0, 4095}));
    EXPECT_EQ(Transformed(k16Bit, WithLut(cubes, 3), {65535, 65535, 65535}), (Color{65535, 0, 0}));
    // With a single grid point each position is 0, so the entry is the result for any input: 128 /
    // 256 of 255 is 127.5 and rounds to 128.
    EXPECT_EQ(Transformed(k8Bit, WithLut({256, 128, 0}, 1), {1, 2, 255}), (Color{255, 128, 0}));
}

// Single precision: each coordinate found as (sample x 1 / max) x (size - 1), then each table
// interpolated along its first axis, its second and its third, each step a + (b - a) x f.
Color LookedUp(const Stage& stage, int max, Color in) {
    const int size = stage.nCLUTSize;
    int lower[3];
    int upper[3];
    float fraction[3];
    for (int i = 0; i < 3; ++i) {
        // With six grid points, an 8-bit sample of 100 lands at about 1.96: the lower point is 1,
        // the upper 2 and the fraction 0.96.
        const float position = static_cast<float>(in[i]) * (1.0F / max) * (size - 1);
        lower[i] = static_cast<int>(position);
        // A sample at the top can land on the last grid point, where the next one would lie
        // outside the table.
        upper[i] = std::min(lower[i] + 1, size - 1);
        fraction[i] = position - lower[i];
    }
    const auto along = [](float a, float b, float f) { return a + (b - a) * f; };
    Color out;
    for (int c = 0; c < 3; ++c) {
        const auto entry = [&](int i, int j, int k) {
            return static_cast<float>(stage.pCLUT[((c * size + i) * size + j) * size + k]);
        };
        // The first index is the side on the second axis and the second index the side on the
        // third. Filling these four values uses up the first axis; the two inner calls below use
        // up the second and the outer call the third.
        float across[2][2];
        for (const int j : {0, 1}) {
            for (const int k : {0, 1}) {
                const int second = j == 0 ? lower[1] : upper[1];
                const int third = k == 0 ? lower[2] : upper[2];
                across[j][k] = along(entry(lower[0], second, third), entry(upper[0], second, third),
                                     fraction[0]);
            }
        }
        const float value = along(along(across[0][0], across[1][0], fraction[1]),
                                  along(across[0][1], across[1][1], fraction[1]), fraction[2]);
        const float scaled = value * (1.0F / stage.nCLUTScale) * max + 0.5F;
        out[c] = static_cast<int>(std::clamp(scaled, 0.0F, 1.0F * max));
    }
    return out;
}

TEST(Lut3d, InterpolatesInItsOrderOnUnevenTables) {
    std::mt19937 random(7);
    // With a scale of 1024 these entries reach below zero and above full scale, so the final clamp
    // is tested along with the interpolation.
    std::uniform_int_distribution<int32_t> entries(-300, 1400);
    // The function runs once per channel and keeps one of its three draws, so the tables are
    // unrelated. The model reads the stored entries and does not depend on the order of the draws.
    const auto cubes = Cubes(6, [&](int, int, int) {
        return Color{entries(random), entries(random), entries(random)};
    });
    Stage stage = WithLut(cubes, 6);
    stage.nCLUTScale = 1024;
    for (const Options& options : {k8Bit, k12Bit, k16Bit}) {
        const Mosaic mosaic = Mosaic::Random(40, 30, 0, MaxSample(options.depth));
        const Picture before = Demosaic(options, mosaic);
        const Picture expected = Picture::Generate(40, 30, [&](int x, int y, int c) {
            return LookedUp(stage, MaxSample(options.depth), ColorAt(before, x, y))[c];
        });
        test::ForEachCpuPath([&](CpuPath) {
            EXPECT_TRUE(SameSamples(RunStage(options, mosaic, stage), expected)) << options;
        });
    }
}

// The matrix turns (11, 20, 30) into (22, 20, 90), the lookup inverts its first axis to give 233,
// and the curve halves: (116, 10, 45). In a blue-first output the first axis is blue, so 90
// becomes 165 and then 82, while red stays 22 and ends at 11.
TEST(ColorStage, RunsMatrixThenLookupThenGammaWithTheLookupInStoredOrder) {
    const auto invertFirst = Cubes(2, [](int i, int j, int k) {
        return Color{256 - 256 * i, 256 * j, 256 * k};
    });
    const auto halve = test::Image<uint8_t>::Generate(256, 1, [](int x, int) { return x / 2; });
    const Stage matrixAndGamma{.fCCMat = {2, 0, 0, 0, 1, 0, 0, 0, 3},
                               .enCCMType = kMatrixFloat,
                               .pGammaCurve = halve.Data(),
                               .nGammaCurveLen = 256,
                               .enGammaType = kGammaUser};
    const Stage all = WithLut(invertFirst, 2, matrixAndGamma);
    EXPECT_EQ(Transformed(k8Bit, {}, {11, 20, 30}), (Color{11, 20, 30}));
    EXPECT_EQ(Transformed(k8Bit, matrixAndGamma, {11, 20, 30}), (Color{11, 10, 45}));
    EXPECT_EQ(Transformed(k8Bit, all, {11, 20, 30}), (Color{116, 10, 45}));
    EXPECT_EQ(Transformed({.method = kMethodNearest, .output = kBgra8}, all, {11, 20, 30}),
              (Color{11, 10, 82}));
}

TEST(ColorStage, AcceptsSixAxisSettingsInRangeAndAppliesNone) {
    Stage turned{.nSixAxisEnable = 1};
    // The axes alternate between the upper and the lower end of both settings. These ends are
    // accepted, while -1.5 and 2.5 are refused with kErrRange in the next test.
    for (size_t i = 0; i < std::size(turned.stSixAxis); ++i) {
        turned.stSixAxis[i] = i % 2 == 0 ? Stage::SixAxis{.fTonal = 1, .fSaturation = 2}
                                         : Stage::SixAxis{.fTonal = -1, .fSaturation = 0};
    }
    EXPECT_EQ(Transformed(k8Bit, turned, {200, 40, 40}), (Color{200, 40, 40}));
    EXPECT_EQ(Transformed(k12Bit, turned, {40, 3000, 40}), (Color{40, 3000, 40}));
}

TEST(ColorStage, RefusesBadRecordsBeforeWriting) {
    const int32_t table[1] = {};
    // Some records hold two faults, and the status shows which is found first: matrix, then gamma,
    // then lookup table, then six axes. The curve lengths 8190 and 8194 lie just around the 8192
    // bytes that a 12-bit table needs.
    const struct {
        Stage stage;
        Status status;
    } cases[] = {
        {{.enCCMType = MatrixType{3}}, kErrArgument},
        {{.nCCMScale = 0, .enCCMType = kMatrixFixed}, kErrArgument},
        {{.nCCMScale = 48, .enCCMType = kMatrixFixed, .enGammaType = kGammaUser}, kErrArgument},
        {{.enGammaType = GammaType{-1}}, kErrArgument},
        {{.enGammaType = kGammaUser, .nCLUTEnable = 2}, kErrNullPointer},
        {{.pGammaCurve = table, .nGammaCurveLen = 256, .enGammaType = kGammaUser}, kErrArgument},
        {{.pGammaCurve = table, .nGammaCurveLen = 8190, .enGammaType = kGammaUser}, kErrArgument},
        {{.pGammaCurve = table, .nGammaCurveLen = 8194, .enGammaType = kGammaUser}, kErrArgument},
        {{.nCLUTEnable = 2}, kErrArgument},
        {{.nCLUTEnable = 1, .nSixAxisEnable = 2}, kErrNullPointer},
        {{.pCLUT = table, .nCLUTScale = 1, .nCLUTSize = 0, .nCLUTEnable = 1}, kErrArgument},
        {{.pCLUT = table, .nCLUTScale = 3, .nCLUTSize = 1, .nCLUTEnable = 1}, kErrArgument},
        {{.nSixAxisEnable = 2}, kErrArgument},
        {{.stSixAxis = {{-1.5, 1}}, .nSixAxisEnable = 1}, kErrRange},
        {{.stSixAxis = {{}, {}, {}, {}, {}, {0, 2.5}}, .nSixAxisEnable = 1}, kErrRange},
    };
    const Mosaic mosaic = Mosaic::Flat(4, 4, 1);
    const Picture picture(4, 4);
    KRAISP_IMAGE source = mosaic.Describe(kBayerRg12);
    KRAISP_IMAGE destination = picture.Describe(kRgb16);
    Demosaicer demosaicer(k12Bit, mosaic.Size());
    // Each record is copied from the array, so setting its image leaves the array itself without
    // one.
    for (auto [stage, status] : cases) {
        stage.pImage = &source;
        EXPECT_EQ(
            demosaicer.Process(kProcessDemosaicColor, stage, KRACFA_IMAGE_PARAM{&destination}),
            status);
    }
    // A new picture has the same initial content, so equality shows that none of the refused calls
    // wrote a sample.
    EXPECT_TRUE(SameSamples(picture, Picture(4, 4)));
    EXPECT_EQ(demosaicer.Process(kProcessDemosaicColor, Stage{&source}, KRACFA_IMAGE_PARAM{}),
              kErrNullPointer);

    // The mosaic is checked before the colour fields.
    source.enDataType = kMono12;
    Stage badMatrix = cases[0].stage;
    badMatrix.pImage = &source;
    EXPECT_EQ(
        demosaicer.Process(kProcessDemosaicColor, badMatrix, KRACFA_IMAGE_PARAM{&destination}),
        kErrDataType);
}

}  // namespace
}  // namespace pixtune::cfa
