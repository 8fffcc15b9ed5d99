/*
 * Solves for a colour matrix while each patch keeps a free brightness of its own. Alternate holds
 * the loop: it scales the patches to their references, asks a fit step for the best matrix,
 * applies it and scales again. The two public fits differ in that step, which solves for nine
 * entries at once or for two in each row, and in the number of rounds. Both set up one
 * LeastSquares before the loop and refill it each round.
 */
#include "calibration/ccm_fit.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "calibration/matrix.h"

namespace pixtune::color {
namespace {

// A crude norm for the condition test in Invert. A matrix with 1 and 1e-13 on its diagonal gives
// 1, its inverse gives 1e13, and the product exceeds the limit of 1e12.
double LargestMagnitude(std::span<const double> entries) {
    double largest = 0;
    for (const double entry : entries) largest = std::max(largest, std::abs(entry));
    return largest;
}

// Finds the x that brings design * x closest to target.
template <int Unknowns>
class LeastSquares {
public:
    LeastSquares(MemoryPlan& plan, int equations)
        : design_(plan.TakePlane<double>(Unknowns, equations)),
          target_(plan.TakePlane<double>(1, equations)),
          transposed_(plan.TakePlane<double>(equations, Unknowns)),
          pseudoInverse_(plan.TakePlane<double>(equations, Unknowns)),
          work_(plan.TakeBlock(COLOR_MatGetWorkSize(Unknowns))) {}

    std::span<double, Unknowns> Design(int equation) {
        return std::span<double, Unknowns>(design_.Row(equation), Unknowns);
    }
    double& Target(int equation) { return *target_.Row(equation); }

    // Call once the design is filled. False when it does not determine the unknowns.
    [[nodiscard]] bool Invert() {
        // Rounding can leave a singular system a tiny pivot, and the matrix entries in the
        // millions, so its condition is judged as well.
        constexpr double kMaxCondition = 1e12;
        std::array<double, Unknowns * Unknowns> normal{};
        std::array<double, Unknowns * Unknowns> inverse{};
        COLOR_MatTransposeF64(design_, transposed_);
        COLOR_MatMulF64(transposed_, design_, AsMatrix(normal, Unknowns));
        if (!COLOR_MatInverseF64(AsMatrix(normal, Unknowns), AsMatrix(inverse, Unknowns), work_)) {
            return false;
        }
        COLOR_MatMulF64(AsMatrix(inverse, Unknowns), transposed_, pseudoInverse_);
        return LargestMagnitude(normal) * LargestMagnitude(inverse) < kMaxCondition;
    }

    // Reads only the target and the stored pseudo-inverse, so one Invert serves several targets in
    // turn. A changed design needs a new Invert first.
    [[nodiscard]] std::array<double, Unknowns> Solve() const {
        std::array<double, Unknowns> solution{};
        COLOR_MatMulF64(pseudoInverse_, target_, AsMatrix(solution, 1));
        return solution;
    }

private:
    Matrix design_;
    Matrix target_;
    Matrix transposed_;
    Matrix pseudoInverse_;
    MemoryBlock work_;
};

// `color` scaled to lie as close to `reference` as it can.
template <class T>
Rgb<double> MatchBrightness(const Rgb<T>& color, const Rgb<float>& reference) {
    // The gain with the least squared distance: (0.2, 0.2, 0.2) against (0.4, 0.4, 0.4) gives 0.24
    // / 0.12 = 2. The epsilon gives a black patch gain 0 instead of 0 / 0.
    const double gain = Dot(RgbCast<T>(reference), color) / (Dot(color, color) + kDoubleEpsilon);
    return Scaled(RgbCast<double>(color), gain);
}

// fitStep(colors) gives the matrix that best takes the colours, as corrected so far, to the
// references. The steps multiply up to the result.
template <class FitStep>
std::optional<Matrix3<float>> Alternate(const ColorPairs& patches, int rounds, MemoryPlan& work,
                                        FitStep fitStep) {
    auto* colors = work.Take<Rgb<double>>(patches.count);
    for (int j = 0; j < patches.count; ++j) {
        colors[j] = MatchBrightness(patches.measured[j], patches.reference[j]);
    }
    Matrix3<double> total = DiagonalMatrix(1.0);
    for (int round = 0; round < rounds; ++round) {
        const std::optional<Matrix3<double>> step = fitStep(colors);
        if (!step) return std::nullopt;
        // The product overwrites total, so the old value is read from a copy. The new step
        // multiplies from the left because it acts on colours that the earlier steps have already
        // corrected.
        const Matrix3<double> before = total;
        COLOR_MatMulF64(AsMatrix(*step, kChannels), AsMatrix(before, kChannels),
                        AsMatrix(total, kChannels));
        for (int j = 0; j < patches.count; ++j) {
            colors[j] = MatchBrightness(Transform(*step, colors[j]), patches.reference[j]);
        }
    }
    Matrix3<float> result{};
    std::copy(total.begin(), total.end(), result.begin());
    return AllFinite(result) ? std::optional(result) : std::nullopt;
}

}  // namespace

std::optional<Matrix3<float>> COLOR_CCMFitFull(const ColorPairs& patches, const float* weights,
                                               MemoryPlan work) {
    constexpr int kRounds = 200;
    LeastSquares<kChannels * kChannels> system(work, patches.count * kChannels);
    return Alternate(patches, kRounds, work, [&](const Rgb<double>* colors) {
        for (int j = 0; j < patches.count; ++j) {
            const Rgb<double> weighted = Scaled<double>(colors[j], weights[j]);
            for (int c = 0; c < kChannels; ++c) {
                // Patch 1 and channel 2 fill equation 5, where entries 6 to 8 take the colour. The
                // others must be zero, since an output channel depends on its own matrix row
                // alone.
                const auto design = system.Design(j * kChannels + c);
                std::fill(design.begin(), design.end(), 0);
                std::copy(weighted.begin(), weighted.end(), &design[c * kChannels]);
                // Both sides carry the weight, so it acts squared on the error: weight 2 counts
                // four times.
                system.Target(j * kChannels + c) = weights[j] * patches.reference[j][c];
            }
        }
        return system.Invert() ? std::optional(system.Solve()) : std::nullopt;
    });
}

// A row that sums to 1 is blue plus some of red - blue and of green - blue: two unknowns.
std::optional<Matrix3<float>> COLOR_CCMFitWhiteBalanced(const ColorPairs& patches,
                                                        const float* weights, MemoryPlan work) {
    constexpr int kRounds = 100;
    LeastSquares<2> system(work, patches.count);
    const auto fitStep = [&](const Rgb<double>* colors) -> std::optional<Matrix3<double>> {
        for (int j = 0; j < patches.count; ++j) {
            system.Design(j)[kRed] = weights[j] * (colors[j][kRed] - colors[j][kBlue]);
            system.Design(j)[kGreen] = weights[j] * (colors[j][kGreen] - colors[j][kBlue]);
        }
        if (!system.Invert()) return std::nullopt;

        Matrix3<double> step{};
        for (int c = 0; c < kChannels; ++c) {
            for (int j = 0; j < patches.count; ++j) {
                // Blue's share moves to the target. With red 1.2 and green -0.1, the colour (0.5,
                // 0.3, 0.2) gives 0.2 + 0.36 - 0.01 = 0.55, just as the full row (1.2, -0.1, -0.1)
                // does.
                system.Target(j) = weights[j] * (patches.reference[j][c] - colors[j][kBlue]);
            }
            const auto [red, green] = system.Solve();
            const Rgb<double> row = {red, green, 1 - red - green};
            std::copy(row.begin(), row.end(), &step[c * kChannels]);
        }
        // Multiplying matrices whose rows sum to 1 keeps that sum, and Alternate starts from the
        // identity, so the total has it too, up to rounding.
        return step;
    };
    return Alternate(patches, kRounds, work, fitStep);
}

}  // namespace pixtune::color
