/*
 * Computes the picture that each CPU path must give, one pixel at a time on two bordered planes,
 * the mosaic and the green. The constructor limits and mirrors the mosaic, interpolates green
 * where it is missing and mirrors that too. An optional pass then replaces the green and moves the
 * mosaic by the same change, and `Finish` derives red and blue from both planes. The order
 * matters, since each stage reads neighbours that the one before has filled. The path only selects
 * between roundings, so that the results can be compared exactly.
 */
#include "nh_model.h"

#include <cmath>
#include <vector>

namespace pixtune::cfa {
namespace {

using std::abs;

// A plane with a border of 2.
class Grid {
public:
    explicit Grid(KRAISP_SIZE size)
        : width_(size.nWidth), height_(size.nHeight), values_((width_ + 4) * (height_ + 4)) {}

    // Valid from -2 to two past the last index in both directions. Nothing checks this, so a
    // filter may reach no further than the border.
    int& operator()(int x, int y) { return values_[(y + 2) * (width_ + 4) + x + 2]; }

    template <class Body>
    void ForEach(int border, Body body) const {
        for (int y = -border; y < height_ + border; ++y) {
            for (int x = -border; x < width_ + border; ++x) body(x, y);
        }
    }

    // Reflects about the edge sample without repeating it: with a count of 5, index -2 reads 2 and
    // index 5 reads 3. Interior cells map to themselves, so working in place is sound, but a side
    // needs at least 3 samples.
    void Mirror() {
        const auto fold = [](int i, int count) { return count - 1 - abs(count - 1 - abs(i)); };
        ForEach(2,
                [&](int x, int y) { (*this)(x, y) = (*this)(fold(x, width_), fold(y, height_)); });
    }

private:
    int width_;
    int height_;
    std::vector<int> values_;
};

// Rounds towards minus infinity, as an arithmetic shift does, where integer division would round
// towards zero: -3 over 2 gives -2 and not -1.
int FloorOf(int dividend, int divisor) {
    return static_cast<int>(std::floor(static_cast<double>(dividend) / divisor));
}

// The cheaper estimate wins, and equal costs give the mean of both, rounded down.
int Choose(int costA, int a, int costB, int b) {
    if (costA < costB) return a;
    return costB < costA ? b : (a + b) >> 1;
}

class Model {
public:
    Model(const Options& options, CpuPath path, const Mosaic& mosaic)
        : options_(options), path_(path), size_(mosaic.Size()), p_(size_), g_(size_) {
        // With the R B / G G cell, samples above the depth's maximum stay in the plane and only
        // computed values are clamped. The other phases limit each sample here.
        const int limit = options.phase == kPhaseRbgg ? UINT16_MAX : max_;
        p_.ForEach(0, [&](int x, int y) { p_(x, y) = std::min<int>(mosaic.At(x, y), limit); });
        // `Green` reads up to two samples away, so the mosaic must be mirrored before the green is
        // computed, and the green after it for the later stages.
        p_.Mirror();
        g_.ForEach(0,
                   [&](int x, int y) { g_(x, y) = Channel(x, y) == 1 ? p_(x, y) : Green(x, y); });
        g_.Mirror();
    }

    void Smooth() {
        // The border of 1 is smoothed as well because red and blue are later interpolated from
        // neighbours one pixel outside the picture.
        ReplaceGreen(1, [&](int x, int y) {
            return (g_(x - 1, y - 1) + g_(x, y - 1) + g_(x - 1, y) + g_(x, y)) >> 2;
        });
    }

    void Filter(const Denoise& denoise) {
        // Only the interior is replaced. The window reaches two pixels out, which is the whole
        // border, and the border keeps its earlier green and mosaic.
        ReplaceGreen(0, [&](int x, int y) { return Denoised(x, y, denoise); });
    }

    Picture Finish() {
        const int shift = options_.GetFormat().Shift();
        return Picture::Generate(size_.nWidth, size_.nHeight, [&](int x, int y, int c) {
            return (c == 1 ? g_(x, y) : RedOrBlue(x, y, c)) >> shift;
        });
    }

private:
    [[nodiscard]] int Channel(int x, int y) const { return ChannelAt(options_.phase, x, y); }
    [[nodiscard]] int Clamp(int value) const { return std::clamp(value, 0, max_); }

    // Tells whether the column lies in the part of a row where a vector path divides exactly and
    // does not round the weight to 32nds. At 8 bits and a width of 71 that is x < 48 for SSE and x
    // < 32 for the wider path. A width of 12 gives a negative bound, so no column qualifies.
    [[nodiscard]] bool HasExactWeights(int x) const {
        const int w = size_.nWidth;
        if (path_ == CpuPath::kPortable || options_.phase == kPhaseRbgg) return false;
        if (path_ == CpuPath::kSse) return x < (depth_ == 8 ? (w - 13) & ~15 : (w - 5) & ~7);
        return x < (depth_ == 8 ? (w - 29) & ~31 : (w - 13) & ~15);
    }

    // `scale` is 2 for estimates that are carried doubled.
    [[nodiscard]] int Blend(int x, int e1, int q1, int e2, int q2, int scale) const {
        // Each estimate is weighted by the other's cost, so the smoother side counts for more. The
        // lower limit of 1 keeps the divisor above zero.
        q1 = std::clamp(q1, 1, 32);
        q2 = std::clamp(q2, 1, 32);
        if (HasExactWeights(x)) {
            return FloorOf(e1 * q2 + e2 * q1 + scale * (q1 + q2) / 2, scale * (q1 + q2));
        }
        // With costs 1 and 2 the weight is 21 of 32 and not two thirds: estimates 100 and 0 at
        // scale 1 give 66 here and 67 in the exact branch.
        const int w = static_cast<int>(std::lround(32.0 * q2 / (q1 + q2)));
        return FloorOf(e1 * w + e2 * (32 - w) + 16 * scale, 32 * scale);
    }

    int LineTerm(int x, int y, int dx, int dy) {
        const auto a = [&](int k) { return p_(x + k * dx, y + k * dy); };
        return abs(a(-1) - a(1)) +
               ((abs(a(0) - a(-2)) + abs(a(0) - a(2)) + abs(a(-2) + a(2) - 2 * a(0))) >> 2);
    }

    int GreenAlong(int x, int y, int dx, int dy) {
        const auto a = [&](int k) { return p_(x + k * dx, y + k * dy); };
        // This first estimate only serves to measure the costs of the two sides. The result blends
        // the one-sided estimates, which are carried doubled and hence need scale 2.
        const int g = Clamp((2 * (a(-1) + a(1)) + 2 * a(0) - a(-2) - a(2)) >> 2);
        const auto q = [&](int k) {
            return (abs(a(2 * k) - a(0)) + abs(g - a(k)) + (1 << (depth_ - 5))) >> (depth_ - 4);
        };
        return Clamp(Blend(x, 2 * a(-1) + a(0) - a(-2), q(-1), 2 * a(1) + a(0) - a(2), q(1), 2));
    }

    int Green(int x, int y) {
        const int h =
            LineTerm(x, y - 1, 1, 0) + 2 * LineTerm(x, y, 1, 0) + LineTerm(x, y + 1, 1, 0);
        const int v =
            LineTerm(x - 1, y, 0, 1) + 2 * LineTerm(x, y, 0, 1) + LineTerm(x + 1, y, 0, 1);
        const int corners =
            p_(x - 1, y - 1) + p_(x + 1, y - 1) + p_(x - 1, y + 1) + p_(x + 1, y + 1);
        // With the R B / G G cell the samples left and right are not green, so the mean of the
        // four diagonal greens takes the place of the horizontal estimate.
        const int across =
            options_.phase == kPhaseRbgg ? Clamp(corners >> 2) : GreenAlong(x, y, 1, 0);
        // Costs are compared after their low bits are dropped, at 8 bits the lowest three, so
        // nearly equal directions such as 40 and 47 tie and are averaged.
        return Choose(h >> (depth_ - 5), across, v >> (depth_ - 5), GreenAlong(x, y, 0, 1));
    }

    // Carries the colour of both neighbours over by adding the change in green from them to this
    // pixel. It expects the wanted colour at both, which `RedOrBlue` ensures.
    int ColorAlong(int x, int y, int dx, int dy) {
        const auto step = [&](int k) { return g_(x, y) - g_(x + k * dx, y + k * dy); };
        const auto e = [&](int k) { return p_(x + k * dx, y + k * dy) + step(k); };
        const auto q = [&](int k) { return ((abs(step(k)) >> (depth_ - 8)) + 4) >> 3; };
        return Blend(x, e(-1), q(-1), e(1), q(1), 1);
    }

    int DiagonalCost(int x, int y, int dx) {
        const int c = g_(x, y);
        const int f = g_(x - dx, y - 1);
        const int s = g_(x + dx, y + 1);
        const int greens = abs(f - c) + abs(s - c) + abs(f + s - 2 * c);
        return (abs(p_(x - dx, y - 1) - p_(x + dx, y + 1)) + (greens >> 1)) >> (depth_ - 7);
    }

    int RedOrBlue(int x, int y, int c) {
        if (Channel(x, y) == c) return p_(x, y);
        if (Channel(x + 1, y) == c) return Clamp(ColorAlong(x, y, 1, 0));
        if (Channel(x, y + 1) == c) return Clamp(ColorAlong(x, y, 0, 1));
        const auto estimate = [&](int dx) {
            const int value = ColorAlong(x, y, dx, 1);
            // Clamping before the choice matters only in a tie: -10 and 30 average to 10 as they
            // are, but to 15 once clamped.
            return depth_ > 8 && HasExactWeights(x) ? Clamp(value) : value;
        };
        return Clamp(
            Choose(DiagonalCost(x, y, 1), estimate(1), DiagonalCost(x, y, -1), estimate(-1)));
    }

    template <class NewGreen>
    void ReplaceGreen(int border, NewGreen newGreen) {
        // New values go to a copy so that every pixel is computed from the old green. The mosaic
        // can change in place, as neither filter reads it, and moving it by the same amount keeps
        // its difference from green, up to the clamp.
        Grid next = g_;
        g_.ForEach(border, [&](int x, int y) {
            next(x, y) = newGreen(x, y);
            p_(x, y) = Clamp(p_(x, y) + next(x, y) - g_(x, y));
        });
        g_ = next;
    }

    int Denoised(int x, int y, const Denoise& denoise) {
        int window = 0;
        for (int i = 0; i < 25; ++i) window += g_(x + i % 5 - 2, y + i / 5 - 2);
        // The portable path takes an entry as a signed number, the vector paths as unsigned.
        const uint32_t stored = denoise.curve[std::min(255, window * 41 >> (depth_ + 2))];
        const int64_t entry =
            path_ == CpuPath::kPortable ? int64_t{static_cast<int32_t>(stored)} : int64_t{stored};
        // The order of shift and product matters unless `noiseCorrect` is a multiple of 128: with
        // 200 and a shifted entry of 10 the portable path gets 15, the others 10.
        const int64_t level = path_ == CpuPath::kPortable
                                  ? denoise.noiseCorrect * (entry >> 4) >> 7
                                  : (denoise.noiseCorrect >> 7) * (entry >> 4);
        const int c = g_(x, y);
        int64_t sum = 0;
        int64_t weights = 0;
        // Index 4 would be the centre itself. The others are the eight directions, each taking one
        // sample at distance 1 and one at distance 2.
        for (const int i : {0, 1, 2, 3, 5, 6, 7, 8}) {
            const int b = g_(x + (i % 3 - 1), y + (i / 3 - 1));
            const int e = g_(x + 2 * (i % 3 - 1), y + 2 * (i / 3 - 1));
            // The factor is just under a third of 65536, so exact means fall short: three samples
            // of 100 give 99.
            const int mean = static_cast<int>(int64_t{c + b + e} * 21845 >> 16);
            const int64_t weight = level - abs(c - mean) - abs(b - mean) - abs(e - mean);
            sum += std::max<int64_t>(weight, 0) * mean;
            weights += std::max<int64_t>(weight, 0);
        }
        // Without any weight there is nothing to divide by, and the green stays as it is.
        if (weights == 0) return c;

        const int lanes = path_ == CpuPath::kSse ? 8 : 16;
        // A float holds 24 significant bits, so a large sum is rounded before the division and the
        // truncated quotient can differ from the integer one.
        const bool inFloat = path_ != CpuPath::kPortable && depth_ > 8 &&
                             x < (size_.nWidth - 4) / lanes * lanes && entry < 65536 &&
                             level < 65536 && 8 * level * max_ <= INT32_MAX;
        const int f = inFloat
                          ? static_cast<int>(static_cast<float>(sum) / static_cast<float>(weights))
                          : static_cast<int>(sum / weights);
        return Clamp(((128 - denoise.strength) * c + denoise.strength * f + 64) >> 7);
    }

    Options options_;
    CpuPath path_;
    KRAISP_SIZE size_;
    // Members are initialised in the order of declaration: the depth needs the options, the
    // maximum needs the depth, and both grids need the size.
    int depth_ = options_.depth;
    int max_ = MaxSample(depth_);
    Grid p_;  // the mosaic
    Grid g_;  // the green
};

}  // namespace

Picture ModelNh(const Options& options, CpuPath path, const Mosaic& mosaic,
                const std::optional<Denoise>& denoise) {
    Model model(options, path, mosaic);
    // Denoising takes precedence, and the filter in the options is then ignored.
    if (denoise) {
        model.Filter(*denoise);
    } else if (options.filter == kFilterSmoothGreen) {
        model.Smooth();
    }
    return model.Finish();
}

Picture GreyStep(bool across, int at, int offset) {
    return Picture::Generate(
        100, 36, [&](int x, int y) { return ((across ? x : y) < at ? 40 : 200) + offset; });
}

}  // namespace pixtune::cfa
