// The streaming blur against worked examples and a direct convolution.
#include <gmock/gmock.h>

#include <cmath>
#include <numeric>
#include <vector>

#include "gauss_blur.h"
#include "support/cpu.h"
#include "support/image.h"

namespace pixtune::enhance {
namespace {

using test::Image;
using testing::ElementsAre;

// The work buffer gets just the size that the measuring run of the same plan function reports, so
// a blur that needs more than it declares would leave the buffer. The buffer is declared first and
// so outlives the plan and the blur that use it.
Image<uint8_t> Blur(const Image<uint8_t>& src, int radius) {
    const test::GuardedBuffer work(
        MeasurePlan(PlanBlurBuffers, src.Size(), 1, BlurCascade(radius)));
    MemoryPlan plan({work.data(), work.size()});
    GaussBlur blur(src.View(), 1, radius, plan);
    Image<uint8_t> dst(src.Width(), src.Height());
    for (int y = 0; y < src.Height(); ++y) std::copy_n(blur.Row(y), src.Width(), &dst.At(0, y));
    return dst;
}

// The blur of one line, tap by tap.
class Convolution {
public:
    // The radius must lie in 1 to 21, the extent of the table. Three boxes of growth + 1 ones are
    // convolved, giving 3 x growth + 1 taps. Radius 3 has growth 2: taps 1, 3, 6, 7, 6, 3, 1, a
    // total of 27 and a lead of 3.
    explicit Convolution(int radius) {
        constexpr int kGrowth[] = {1, 1, 2, 3,  3,  4,  5,  5,  6,  7, 7,
                                   8, 9, 9, 10, 11, 11, 12, 13, 13, 14};
        const int growth = kGrowth[radius - 1];
        for (int box = 0; box < 3; ++box) {
            std::vector<int> wider(taps_.size() + growth);
            for (size_t i = 0; i < taps_.size(); ++i) {
                for (int k = 0; k <= growth; ++k) wider[i + k] += taps_[i];
            }
            taps_ = wider;
        }
        lead_ = static_cast<int>(taps_.size()) / 2;
        total_ = std::accumulate(taps_.begin(), taps_.end(), 0);
        // An odd growth gives an even number of taps, so the window is centred half a sample to
        // the right: it reaches lead_ samples right but one fewer left.
        offCentre_ = growth % 2;

        // A box of growth + 1 samples has variance growth x (growth + 2) / 12, and three of them
        // add up.
        const float variance = growth * 3.0F * (growth + 2) / 12.0F;
        const float peak = total_ / std::sqrt(6.2831855F * variance);
        std::vector<float> weights;
        // The weights run from the outermost inwards and are summed in that order. Float addition
        // depends on order, and a test compares these masses for exact equality, so the order must
        // stay.
        for (int t = lead_; t >= offCentre_; --t) {
            const float distance = t - 0.5F * offCentre_;
            weights.push_back(std::exp(-(distance * distance) * (0.5F / variance)) * peak);
        }
        // Entry 0 is the mass of one side, with the centre tap if there is one; entry k adds the k
        // nearest weights of the other side.
        masses_ = {std::accumulate(weights.begin(), weights.end(), 0.0F)};
        for (int k = 1; k <= lead_; ++k) masses_.push_back(masses_.back() + weights[lead_ - k]);
    }

    template <class SampleAt>
    int At(int position, int length, SampleAt sampleAt) const {
        int sum = 0;
        int inside = 0;
        for (int tap = 0; tap < std::ssize(taps_); ++tap) {
            const int i = position + lead_ - tap;
            if (i < 0 || i >= length) continue;
            sum += taps_[tap] * sampleAt(i);
            inside += taps_[tap];
        }
        // A line shorter than both borders together is divided by the taps that fall inside it,
        // which leaves a flat line unchanged.
        if (length < 2 * lead_) return sum / inside;
        if (position >= lead_ && position < length - lead_) return sum / total_;
        // The Gaussian mass only approximates the sum of the taps inside, so a bright border could
        // otherwise come out above 255.
        return std::min(255, static_cast<int>(sum * BorderScale(position, length)));
    }

    // The reciprocal of the mass inside the line, for an output within a border of it.
    [[nodiscard]] float BorderScale(int position, int length) const {
        // Near the left end an odd growth has one more tap inside than the position suggests,
        // hence the offset; the right end needs none.
        return 1 / masses_[position < lead_ ? position + offCentre_ : length - 1 - position];
    }

private:
    std::vector<int> taps_{1};
    std::vector<float> masses_;
    int lead_ = 0;
    int total_ = 0;
    int offCentre_ = 0;
};

// Rows come first and are truncated to 8 bits before the columns are blurred. Swapping the passes
// or keeping fractions would change the result.
Image<uint8_t> Convolve(const Image<uint8_t>& src, int radius) {
    const Convolution line(radius);
    const int width = src.Width();
    const int height = src.Height();
    const auto across = Image<uint8_t>::Generate(width, height, [&](int x, int y) {
        return line.At(x, width, [&](int i) { return src.At(i, y); });
    });
    return Image<uint8_t>::Generate(width, height, [&](int x, int y) {
        return line.At(y, height, [&](int i) { return across.At(x, i); });
    });
}

void ExpectConvolution(const Image<uint8_t>& src, int radius) {
    const auto expected = Convolve(src, radius);
    test::ForEachCpuPath([&](CpuPath) {
        EXPECT_TRUE(SameSamples(Blur(src, radius), expected)) << "radius " << radius;
    });
}

TEST(Blur, SpreadsAPointOverSevenTaps) {
    const auto src = Image<uint8_t>::Flat(32, 32, 0);
    // Across, 216 x 7 / 27 = 56 is left in the column of the point; down, 56 x 7 / 27 truncates to
    // 14 and 56 x 6 / 27 to 12.
    src.At(15, 15) = 216;
    const auto blurred = Blur(src, 3);
    std::vector<int> column;
    for (int y = 11; y <= 19; ++y) column.push_back(blurred.At(15, y));
    EXPECT_THAT(column, ElementsAre(0, 2, 6, 12, 14, 12, 6, 2, 0));
}

TEST(Blur, EqualsTheConvolutionAtEveryRadius) {
    // Bars of black and white drive the running sums to their extremes.
    const auto bars =
        Image<uint8_t>::Generate(83, 81, [](int x, int y) { return (x / 15 + y / 15) % 2 * 255; });
    for (int radius = 1; radius <= kMaxRadius; ++radius) {
        ExpectConvolution(Image<uint8_t>::Random(67, 90, 0, 255, radius), radius);
        ExpectConvolution(Image<uint8_t>::Random(48, 48, 254, 255), radius);
        ExpectConvolution(bars, radius);
    }
}

TEST(Blur, EqualsTheConvolutionAtSizesAroundItsBordersAndVectors) {
    // These radii have leads of 2, 3, 5, 12 and 21, so the sides cross the switch between the two
    // border rules at 4, 6, 10, 24 and 42.
    for (const int radius : {1, 3, 4, 12, 21}) {
        for (int side = 1; side <= 49; ++side) {
            ExpectConvolution(Image<uint8_t>::Random(side, 19, 0, 255, side), radius);
            ExpectConvolution(Image<uint8_t>::Random(19, side, 0, 255, side), radius);
        }
    }
}

// Border outputs are truncated products, so the last bit of the mass they divide by shows in some.
TEST(Blur, DividesItsBordersByTheGaussianMassInside) {
    constexpr int kLength = 64;
    for (int radius = 1; radius <= kMaxRadius; ++radius) {
        const BlurCascade cascade(radius);
        const Convolution line(radius);
        const int lead = cascade.Lead();
        for (int x = 0; x < kLength; ++x) {
            if (x >= lead && x < kLength - lead) continue;
            ASSERT_EQ(cascade.Scale(x + lead, kLength), line.BorderScale(x, kLength))
                << "radius " << radius << ", output " << x;
        }
    }
}

TEST(Blur, KeepsAFlatRegionThatIsShorterThanItsBorders) {
    // The largest radius has a lead of 21, so sides up to 41 stay below the 42 at which the
    // Gaussian borders begin.
    for (int side = 1; side < 42; ++side) {
        const auto flat = Image<uint8_t>::Flat(side, side, 255 - side);
        EXPECT_TRUE(SameSamples(Blur(flat, kMaxRadius), flat));
    }
}

}  // namespace
}  // namespace pixtune::enhance
