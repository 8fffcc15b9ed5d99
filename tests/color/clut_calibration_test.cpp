// Fitting a CLUT to a chart.
#include "calibration/matrix.h"
#include "fixture.h"
#include "stages/clut.h"

namespace pixtune::color {
namespace {

// Checks the fit of a colour lookup cube by solving the same problem a second way. Calibration
// holds one call with its buffers, and WorstNode compares the nodes it wrote with what a given
// function expects there. Spline is such a function: it inverts the whole system at once, for the
// patches and anchors that a test lists. Charts that map to themselves are compared with the
// identity instead. Nodes start out as kJunk, so one written by a failed call would show.
constexpr int32_t kJunk = -7;

// One call and its buffers, on an instance with no patch or node to spare.
struct Calibration {
    Calibration(const Colors& measuredColors, const Colors& referenceColors, int32_t gridSize)
        : count(static_cast<int32_t>(measuredColors.size())),
          size(gridSize),
          measured(Interleave<int32_t>(measuredColors)),
          reference(Interleave<int32_t>(referenceColors)) {}

    Status Run() { return instance.Process(kProcessClutCalib, in, out); }

    // How far the farthest node lies from expected(color), both in 0..1024.
    template <class Expected>
    double WorstNode(Expected expected) const {
        double worst = 0;
        int index = 0;
        ForEachInCube(size, [&](const Rgb<int>& node) {
            const Rgb<double> value = expected(Scaled(RgbCast<double>(node), 1.0 / (size - 1)));
            for (int c = 0; c < 3; ++c) {
                // A stored level drops its fraction, so the expectation does too. With 17 nodes a
                // side, node 8 lies at 0.5 and gives 512.
                const double level = std::floor(std::clamp(value[c], 0.0, 1.0) * 1024);
                // Nodes are stored one channel after the other, each a full cube in the order
                // ForEachInCube visits it, so index must advance once a node and not once a
                // channel.
                worst = std::max(worst, std::abs(nodes[c * Cube(size) + index] - level));
            }
            ++index;
        });
        return worst;
    }

    int32_t count;
    int32_t size;
    std::vector<int32_t> measured;
    std::vector<int32_t> reference;
    // Created for at least six patches, so a chart of a single patch does leave room to spare.
    Instance instance{
        KRAISP_COLOR_CREATE_PARAM{std::max(count, 6), size, 8, 8, kEnableClutCalib, 1}};
    std::vector<int32_t> nodes = std::vector<int32_t>(3 * Cube(size), kJunk);
    std::vector<int32_t> corrected = std::vector<int32_t>(3 * count);
    std::vector<float> errors = std::vector<float>(count);
    KRAISP_COLOR_CLUTCALIB_IN in{measured.data(), reference.data(), count, 8, 1024, size};
    KRAISP_COLOR_CLUTCALIB_OUT out{
        .pCLUT = nodes.data(), .pPatchColour = corrected.data(), .pPatchDiff = errors.data()};
};

// The spline through some points, by direct inversion.
class Spline {
public:
    Spline(std::vector<Rgb<double>> from, const std::vector<Rgb<double>>& to)
        : points_(std::move(from)) {
        // Counts points_, because from has already been moved away. The order adds four unknowns
        // to one for each point: three coordinates and a constant.
        const int count = static_cast<int>(points_.size());
        const int order = count + 4;
        std::vector<double> system(order * order);
        std::vector<double> inverse(order * order);
        std::vector<double> targets(order * 3);
        for (int i = 0; i < count; ++i) {
            const std::vector<double> terms = Terms(points_[i]);
            for (int j = 0; j < order; ++j) {
                // The kernel is symmetric, so a row also fills the matching column. The last four
                // rows get no targets and a zero corner, which makes the weights sum to zero,
                // alone and multiplied by each coordinate.
                system[i * order + j] = system[j * order + i] = terms[j];
            }
            std::copy(to[i].begin(), to[i].end(), &targets[3 * i]);
        }
        const test::GuardedBuffer work(COLOR_MatGetWorkSize(order));
        // The points must differ and must not lie in one plane, or the matrix has no inverse.
        EXPECT_TRUE(COLOR_MatInverseF64(AsMatrix(system, order), AsMatrix(inverse, order),
                                        {work.data(), work.size()}));
        weights_.resize(order * 3);
        COLOR_MatMulF64(AsMatrix(inverse, order), AsMatrix(targets, 3), AsMatrix(weights_, 3));
    }

    Rgb<double> operator()(const Rgb<double>& color) const {
        const std::vector<double> terms = Terms(color);
        Rgb<double> value{};
        COLOR_MatMulF64(AsMatrix(terms, terms.size()), AsMatrix(weights_, 3), AsMatrix(value, 3));
        return value;
    }

private:
    [[nodiscard]] std::vector<double> Terms(const Rgb<double>& color) const {
        std::vector<double> terms;
        for (const Rgb<double>& point : points_) {
            const double r =
                std::hypot(point[0] - color[0], point[1] - color[1], point[2] - color[2]);
            // At a point itself the logarithm is minus infinity and the product would be NaN, so
            // its limit, zero, is used.
            terms.push_back(r > 0 ? r * r * std::log(r * r) : 0);
        }
        // These four must come in the same order in the system and in the evaluation, which is why
        // both go through Terms.
        terms.insert(terms.end(), {color[0], color[1], color[2], 1});
        return terms;
    }

    std::vector<Rgb<double>> points_;
    std::vector<double> weights_;
};

TEST(ClutCalibration, AgreesWithADirectSolve) {
    for (const unsigned seed : {1, 2, 3}) {
        const Colors measured = MeasuredChart(seed);
        Calibration fit(measured, kChart, 17);
        fit.in.stGamma.enGammaType = kGammaLinearToSrgb;
        // With the factor this high, the spline expected below passes through the patches alone,
        // without anchors.
        fit.instance.Set(kKeySmoothFactor, 100);
        ASSERT_EQ(fit.Run(), kOk);
        EXPECT_EQ(fit.out.nCLUTSize, 17);
        EXPECT_EQ(fit.out.nCLUTScale, 1024);

        std::vector<Rgb<double>> from;
        std::vector<Rgb<double>> to;
        for (int j = 0; j < 24; ++j) {
            from.push_back(Scaled(RgbCast<double>(measured[j]), 1 / 255.0));
            // The target is the decoded reference rounded to an 8-bit level, not the exact linear
            // value, so the spline must be built from the rounded one.
            to.push_back(PerChannel(
                [&](int c) { return std::round(DecodeSrgb(kChart[j][c] / 255.0) * 255) / 255; }));
            EXPECT_LT(fit.errors[j], 0.03);
            EXPECT_NEAR(fit.corrected[3 * j + 1], to[j][1] * 255, 1 + fit.errors[j] * 255);
        }
        EXPECT_LE(fit.WorstNode(Spline(from, to)), 2);
    }
}

TEST(ClutCalibration, AnchorsHoldTheColoursFarFromEveryPatch) {
    const Rgb<double> patch = {0.2, 0.2, 0.2};
    Calibration fit({{51, 51, 51}}, {{102, 51, 0}}, 9);
    fit.instance.Set(kKeySmoothFactor, 6);
    ASSERT_EQ(fit.Run(), kOk);

    std::vector<Rgb<double>> from = {patch};
    std::vector<Rgb<double>> to = {{0.4, 0.2, 0}};
    ForEachInCube(4, [&](const Rgb<int>& block) {
        // From the patch to the nearest node of a block, along one axis.
        constexpr double kGap[] = {0.05, 0.05, 0.3, 0.55};
        const Rgb<double> gap = PerChannel([&](int c) { return kGap[block[c]]; });
        // The bound is 0.28125. Three gaps of 0.3 give 0.27 and no anchor, while one of 0.55 and
        // two of 0.05 give 0.3075 and an anchor at the block's centre that maps to itself.
        if (Dot(gap, gap) < 3 * 6 / 64.0) return;
        from.push_back(PerChannel([&](int c) { return (2 * block[c] + 1) / 8.0; }));
        to.push_back(from.back());
    });
    EXPECT_LE(fit.WorstNode(Spline(from, to)), 2);
}

TEST(ClutCalibration, FitsMorePatchesThanASmallGridHasNodes) {
    std::mt19937 random(1);
    Colors colors(240);
    for (Rgb<int>& color : colors) color = PerChannel([&](int) -> int { return random() % 4096; });
    for (const int size : {2, 3}) {
        Calibration fit(colors, colors, size);
        fit.in.nBitDepth = 12;
        ASSERT_EQ(fit.Run(), kOk);
        EXPECT_LE(fit.WorstNode(std::identity()), 1);
    }

    // With 13 nodes a side every third node of the identity lies 2/3 of the way to the next
    // level, and loses the 2/3.
    Calibration fit(colors, colors, 13);
    fit.in.nBitDepth = 12;
    ASSERT_EQ(fit.Run(), kOk);
    int index = 0;
    ForEachInCube(13, [&](const Rgb<int>& node) {
        for (int c = 0; c < 3; ++c) {
            if (node[c] % 3 == 2) {
                // The integer division drops the fraction: node 2 gives 2048 / 12 = 170.67, hence
                // 170. Node 3 is exactly 256, where the least error downwards would read 255, so
                // such nodes are left out.
                EXPECT_EQ(fit.nodes[c * Cube(13) + index], node[c] * 1024 / 12);
            }
        }
        ++index;
    });
}

TEST(ClutCalibration, DropsThePatchOfAConflictThatAsksForMore) {
    Colors measured = kChart;
    Colors reference = kChart;
    // The added patch asks for red 116 to become 200, while the rest of the chart maps to itself.
    // The nodes must stay on the identity, and the patch must report a tiny error although 84
    // levels are a third of the range.
    measured.insert(measured.begin(), {116, 82, 68});
    reference.insert(reference.begin(), {200, 82, 68});
    Calibration fit(measured, reference, 5);
    ASSERT_EQ(fit.Run(), kOk);
    EXPECT_LE(fit.WorstNode(std::identity()), 2);
    EXPECT_LT(fit.errors[0], 0.005);
}

TEST(ClutCalibration, WritesNothingWhenTheSolverFails) {
    // A lone patch without anchors sends the first step to infinity.
    Calibration fit({{51, 51, 51}}, {{102, 51, 0}}, 2);
    // The record itself is valid and the failure appears only while solving, so the result has to
    // be checked before the first node is written.
    EXPECT_EQ(fit.Run(), kErrRange);
    EXPECT_THAT(fit.nodes, testing::Each(kJunk));
}

TEST(ClutCalibration, RefusesBadRecords) {
    static constexpr uint16_t kFalling[256] = {1};
    // Room for 24 patches of three values. The first value here is one above the 8-bit maximum; in
    // kNegative the second is below zero.
    static constexpr int32_t kTooHigh[72] = {256};
    static constexpr int32_t kNegative[72] = {0, -1};
    Calibration fit(kChart, kChart, 5);
    // Patch count and grid size are also tried just past what the instance was created for, 24 and
    // 5.
    ExpectRefusals(fit.instance, kProcessClutCalib, fit.in, fit.out,
                   {{kErrNullPointer, [](auto& in) { in.pMeasured = nullptr; }},
                    {kErrNullPointer, [](auto& in) { in.stGamma.enGammaType = kGammaUserCurve; }},
                    {kErrRange,
                     [](auto& in) {
                         in.stGamma = {nullptr, 0, kGammaUserValue};
                     }},
                    {kErrRange,
                     [](auto& in) {
                         in.stGamma = {kFalling, 0, kGammaUserCurve};
                     }},
                    {kErrRange, [](auto& in) { in.nBitDepth = 9; }},
                    {kErrRange, [](auto& in) { in.nBitDepth = 14; }},
                    {kErrRange, [](auto& in) { in.nPatchNum = 0; }},
                    {kErrRange, [](auto& in) { in.nPatchNum = 25; }},
                    {kErrRange, [](auto& in) { in.nCLUTScale = 0; }},
                    {kErrRange, [](auto& in) { in.nCLUTSize = 1; }},
                    {kErrRange, [](auto& in) { in.nCLUTSize = 6; }},
                    {kErrRange, [](auto& in) { in.pMeasured = kTooHigh; }},
                    {kErrRange, [](auto& in) { in.pReference = kNegative; }}});
    EXPECT_THAT(fit.nodes, testing::Each(kJunk));
    fit.out.pCLUT = nullptr;
    EXPECT_EQ(fit.Run(), kErrNullPointer);
}

}  // namespace
}  // namespace pixtune::color
