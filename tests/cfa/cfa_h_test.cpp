// CFA_H against values worked by hand, and against a model that works on whole planes.
#include "fixture.h"

namespace pixtune::cfa {
namespace {

// The method one stage at a time, on planes with a mirrored margin.
class ModelH {
public:
    // The initializers depend on the order in which the members are declared: reading the mosaic
    // needs size_ and max_, and Green reads mosaic_, so green_ must come last. With framed set,
    // samples above the depth enter unclamped and are limited only in the results; otherwise they
    // are clamped here, before they can affect a cost or a sum.
    ModelH(const Options& options, const Mosaic& source, bool framed)
        : phase_(options.phase),
          max_(MaxSample(options.depth)),
          size_(source.Size()),
          mosaic_(Tabulate(kMargin,
                           [&](int x, int y) {
                               const int sample =
                                   source.At(Reflect(x, size_.nWidth), Reflect(y, size_.nHeight));
                               return framed ? sample : std::min(sample, max_);
                           })),
          green_(Tabulate(2, [&](int x, int y) { return Green(x, y, framed); })) {
        // Smoothing comes last because it averages greens that must already exist up to two pixels
        // outside the image.
        if (options.filter == kFilterSmoothGreen) Smooth();
    }

    [[nodiscard]] int Channel(int x, int y, int c) const {
        const int own = ChannelAt(phase_, x, y);
        if (c == own) return std::min(M(x, y), max_);
        if (c == 1) return std::min(G(x, y), max_);
        // At a green site the wanted colour lies either left and right or above and below,
        // depending on the row. The result is the site's own sample plus the rounded mean of
        // colour minus green at those two neighbours.
        if (own == 1) {
            const int dx = ChannelAt(phase_, x + 1, y) == c ? 1 : 0;
            return Limit((2 * M(x, y) + Differences(x, y, dx, 1 - dx) + 1) >> 1);
        }
        // At a red or blue site the opposite colour lies on the four corners. Index 0 is the
        // diagonal from upper right to lower left, index 1 the one from upper left to lower right,
        // and the diagonal with the lower cost gives the value.
        int cost[2];
        int sum[2];
        for (const int i : {0, 1}) {
            const int dx = 2 * i - 1;
            cost[i] = std::abs(M(x - dx, y - 1) - M(x + dx, y + 1)) +
                      std::abs(2 * G(x, y) - G(x - dx, y - 1) - G(x + dx, y + 1));
            sum[i] = 2 * G(x, y) + Differences(x, y, dx, 1) + 1;
        }
        // Each sum is twice the estimate with 1 added for rounding, so one sum is halved and two
        // are quartered. Sums of 5 and 8 give 2 or 4 alone, and 13 >> 2 = 3 on a tie.
        return Limit(cost[0] == cost[1] ? (sum[0] + sum[1]) >> 2 : sum[cost[1] < cost[0]] >> 1);
    }

private:
    using Table = test::Image<int>;
    // Greens are needed two pixels outside the image and each reads mosaic samples two further
    // out, which makes four.
    static constexpr int kMargin = 4;

    // Mirrors about the edge pixel without repeating it: with a count of 8, -2 becomes 2 and 8
    // becomes 6. The parity of the index is kept, so a mirrored sample has the colour its position
    // calls for.
    static int Reflect(int i, int count) { return count - 1 - std::abs(count - 1 - std::abs(i)); }
    [[nodiscard]] int M(int x, int y) const { return mosaic_.At(x + kMargin, y + kMargin); }
    [[nodiscard]] int G(int x, int y) const { return green_.At(x + kMargin, y + kMargin); }
    [[nodiscard]] int Limit(int value) const { return std::clamp(value, 0, max_); }

    // Holds valueAt(x, y) up to `reach` pixels outside the image.
    [[nodiscard]] Table Tabulate(int reach, const std::function<int(int, int)>& valueAt) const {
        Table table(size_.nWidth + 2 * kMargin, size_.nHeight + 2 * kMargin);
        for (int y = -reach; y < size_.nHeight + reach; ++y) {
            for (int x = -reach; x < size_.nWidth + reach; ++x) {
                table.At(x + kMargin, y + kMargin) = valueAt(x, y);
            }
        }
        return table;
    }

    [[nodiscard]] int Differences(int x, int y, int dx, int dy) const {
        return M(x - dx, y - dy) - G(x - dx, y - dy) + M(x + dx, y + dy) - G(x + dx, y + dy);
    }

    // Estimates green along the row (dy 0) and the column (dy 1) and takes the direction with the
    // lower cost. Each sum is four times the mean of the two greens plus a correction from the
    // site's own colour. On a tie, sums 3 and 5 give (3 + 5) >> 3 = 1, but halved first they give
    // (1 + 2) >> 2 = 0.
    [[nodiscard]] int Green(int x, int y, bool halvesTies) const {
        if (ChannelAt(phase_, x, y) == 1) return M(x, y);
        int cost[2];
        int sum[2];
        for (const int dy : {0, 1}) {
            const auto at = [&](int k) { return M(x + k * (1 - dy), y + k * dy); };
            cost[dy] = std::abs(at(-1) - at(1)) + std::abs(2 * at(0) - at(-2) - at(2));
            sum[dy] = 2 * (at(-1) + at(0) + at(1)) - at(-2) - at(2) + 2;
        }
        if (cost[0] != cost[1]) return Limit(sum[cost[1] < cost[0]] >> 2);
        return Limit(halvesTies ? ((sum[0] >> 1) + (sum[1] >> 1)) >> 2 : (sum[0] + sum[1]) >> 3);
    }

    void Smooth() {
        const auto mean = [&](int x, int y) {
            return (G(x - 1, y - 1) + G(x, y - 1) + G(x - 1, y) + G(x, y)) / 4;
        };
        // The mosaic is moved by the same amount as its green, which keeps colour minus green as
        // it was unless the limit cuts in. This must precede the assignment to green_, since both
        // lambdas read the old greens.
        mosaic_ = Tabulate(1, [&](int x, int y) { return Limit(M(x, y) + mean(x, y) - G(x, y)); });
        green_ = Tabulate(1, mean);
    }

    Phase phase_;
    int max_;
    KRAISP_SIZE size_;
    Table mosaic_;
    Table green_;
};

void ExpectModelOnEveryPath(const Options& options, const Mosaic& mosaic) {
    const Format format = options.GetFormat();
    const int width = mosaic.Width();
    const int height = mosaic.Height();
    Demosaicer demosaicer(options, mosaic.Size());
    const Picture cells =
        Demosaic({kMethodNearest, options.phase, options.depth, options.output}, mosaic);
    test::ForEachCpuPath([&](CpuPath path) {
        // Under these conditions the outermost four pixels on each side come from the nearest
        // method instead of mirrored samples. In an image 20 wide that leaves columns 4 to 15 to
        // the model.
        const bool framed = path != CpuPath::kPortable && format.outputBits == 8 &&
                            format.depth <= 12 && width >= 20;
        const ModelH model(options, mosaic, framed);
        const Picture expected = Picture::Generate(width, height, [&](int x, int y, int c) {
            const bool inFrame = framed && std::min({x, y, width - 1 - x, height - 1 - y}) < 4;
            return inFrame ? cells.At(x, y, c) : model.Channel(x, y, c) >> format.Shift();
        });
        EXPECT_TRUE(SameSamples(demosaicer.Run(mosaic), expected));
    });
}

// The colour that an RGGB mosaic of zeros gets at its red site (10, 6), with five samples across
// and five down that meet there.
Color AtCross(const std::array<int, 5>& across, const std::array<int, 5>& down) {
    // Both lines write the centre (10, 6), and the value from down stays, so the two arrays should
    // agree in their third element.
    const Mosaic mosaic = Mosaic::Flat(24, 12, 0);
    for (int i = 0; i < 5; ++i) {
        mosaic.At(8 + i, 6) = across[i];
        mosaic.At(10, 4 + i) = down[i];
    }
    return ColorAt(Demosaic({kMethodH}, mosaic), 10, 6);
}

TEST(CfaH, GreenFollowsTheSmootherLineAndEachPathHasItsTie) {
    test::ForEachCpuPath([](CpuPath path) {
        EXPECT_EQ(AtCross({50, 100, 50, 104, 50}, {50, 10, 50, 200, 50})[1], 102);
        EXPECT_EQ(AtCross({50, 10, 50, 200, 50}, {40, 100, 50, 104, 40})[1], 107);
        // Both cost 1, and their sums are 3 and 5.
        EXPECT_EQ(AtCross({1, 0, 1, 0, 0}, {2, 1, 1, 1, 1})[1], path == CpuPath::kPortable ? 1 : 0);
    });
}

// Narrow images and 14-bit data are mirrored on every path.
TEST(CfaH, MatchesTheModelInEveryFormatAndPhase) {
    constexpr KRAISP_SIZE kSizes[] = {{8, 8},   {9, 11},  {19, 10}, {20, 8}, {21, 9},
                                      {35, 12}, {32, 10}, {33, 29}, {67, 11}};
    size_t turn = 0;
    ForEachFormatAndPhase({.method = kMethodH}, [&](Options options) {
        // The periods 5, 7 and 9 of filter, guard and size share no factor, so a combination
        // returns only after 315 turns.
        options.filter = turn % 5 < 2 ? kFilterSmoothGreen : kFilterNone;
        options.guard = turn % 7 < 3 ? test::Guard::kStart : test::Guard::kEnd;
        ForEachNoise(kSizes[turn++ % std::size(kSizes)], options.depth,
                     [&](const Mosaic& mosaic) { ExpectModelOnEveryPath(options, mosaic); });
    });
}

TEST(CfaH, SamplesJustAboveTheDepthDoNotWrap) {
    for (const Filter filter : {kFilterNone, kFilterSmoothGreen}) {
        for (const KRAISP_DATA_TYPE output : {kRgb8, kRgb16}) {
            // The limit at depth 10 is 1023. A sample of 1200 that kept its value would become 300
            // when reduced by two bits, which no longer fits a byte.
            ExpectModelOnEveryPath({kMethodH, kPhaseGrbg, 10, output, filter},
                                   Mosaic::Random(45, 16, 700, 1200));
        }
    }
}

}  // namespace
}  // namespace pixtune::cfa
