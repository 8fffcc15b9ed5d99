/*
 * Scores a matrix by the mean colour difference it leaves on a chart, and moves the matrix to
 * lower that score. The free refinement hands the score to the generic descent. The white-balanced
 * one takes damped Newton steps on twelve unknowns, with first and second slopes probed
 * numerically from the same score. The exposure search stands apart: it changes no matrix and sums
 * the differences without the weights.
 */
#include "calibration/ccm_refine.h"

#include <algorithm>
#include <optional>

#include "calibration/descent.h"
#include "calibration/matrix.h"
#include "runtime/arithmetic.h"

namespace pixtune::color {
namespace {

// The white-balanced refinement is Newton's method on a Lagrangian. Its unknowns are the entries of
// the matrix and then a multiplier for the sum of each row.
constexpr int kEntries = kChannels * kChannels;
constexpr int kUnknowns = kEntries + kChannels;
using Unknowns = std::array<double, kUnknowns>;
using NewtonMatrix = std::array<double, kUnknowns * kUnknowns>;

auto MeanDeltaEOf(const ScoredChart& chart) {
    return [&chart](const Matrix3<float>& matrix) { return COLOR_CCMMeanDeltaE(chart, matrix); };
}

// The first nine values are the slopes of the score plus the multiplier of the entry's row, the
// last three how far each row sum is off. At a constrained optimum all twelve are zero.
Unknowns LagrangianGradient(const ScoredChart& chart, const Matrix3<float>& matrix,
                            const Rgb<double>& multipliers, float rowSum) {
    const Matrix3<double> slopes = Gradient<double>(matrix, MeanDeltaEOf(chart));
    const Rgb<float> rowSums = Transform(matrix, {1, 1, 1});
    Unknowns gradient{};
    for (int i = 0; i < kEntries; ++i) gradient[i] = slopes[i] + multipliers[i / kChannels];
    for (int row = 0; row < kChannels; ++row) gradient[kEntries + row] = rowSums[row] - rowSum;
    return gradient;
}

NewtonMatrix LagrangianHessian(const ScoredChart& chart, const Matrix3<float>& matrix) {
    NewtonMatrix entries{};
    const Matrix hessian = AsMatrix(entries, kUnknowns);
    for (int i = 0; i < kEntries; ++i) {
        for (int j = 0; j < kEntries; ++j) {
            // Each entry takes four scorings of the chart, 324 for the nine by nine block, which
            // makes this the bulk of a round's work.
            hessian.Row(i)[j] = Slope<double>(matrix, i, [&](const Matrix3<float>& probe) {
                return Slope<double>(probe, j, MeanDeltaEOf(chart));
            });
        }
        // Entry 4 lies in matrix row 1, so it is tied to unknown 9 + 1 = 10. The corner where
        // multipliers meet multipliers stays zero.
        const int multiplier = kEntries + i / kChannels;
        hessian.Row(i)[multiplier] = hessian.Row(multiplier)[i] = 1;
    }
    return entries;
}

// Solves hessian * step = gradient through the normal equations.
std::optional<Unknowns> NewtonStep(const NewtonMatrix& hessian, const Unknowns& gradient,
                                   MemoryBlock work) {
    const auto square = [](auto& entries) { return AsMatrix(entries, kUnknowns); };
    NewtonMatrix normal{};
    NewtonMatrix inverse{};
    NewtonMatrix pseudoInverse{};
    // The Hessian is symmetric apart from rounding, so it serves as its own transpose here and in
    // the pseudo-inverse.
    COLOR_MatMulF64(square(hessian), square(hessian), square(normal));
    if (!COLOR_MatInverseF64(square(normal), square(inverse), work)) return std::nullopt;
    COLOR_MatMulF64(square(inverse), square(hessian), square(pseudoInverse));
    Unknowns step{};
    COLOR_MatMulF64(square(pseudoInverse), AsMatrix(gradient, 1), AsMatrix(step, 1));
    return step;
}

}  // namespace

float ScoredChart::DeltaE(int patch, const Matrix3<float>& matrix, float exposure) const {
    const Rgb<float> corrected = Scaled(Transform(matrix, measured[patch]), exposure);
    const Rgb<float> shown = PerChannel([&](int c) { return ClampSample<float>(corrected[c], 1); });
    return COLOR_CIEDE2000(reference[patch], COLOR_LinearRgbToLab(shown));
}

float COLOR_CCMMeanDeltaE(const ScoredChart& chart, const Matrix3<float>& matrix) {
    float sum = 0;
    float totalWeight = 0;
    for (int j = 0; j < chart.count; ++j) {
        sum += chart.weights[j] * chart.DeltaE(j, matrix);
        totalWeight += chart.weights[j];
    }
    return sum / (totalWeight + kFloatEpsilon);
}

float FindExposure(const ScoredChart& chart, const Matrix3<float>& matrix) {
    constexpr float kFirstExposure = 0.29F;
    constexpr float kExposureStep = 0.01F;
    constexpr int kExposures = 301;
    BestPoint<float> best{kFirstExposure};
    float exposure = kFirstExposure;
    // An integer count fixes the number of trials despite rounding in the running sum. They go
    // from 0.29 to about 3.29, and of equal sums the lowest exposure wins.
    for (int i = 0; i < kExposures; ++i, exposure += kExposureStep) {
        float sum = 0;
        for (int j = 0; j < chart.count; ++j) sum += chart.DeltaE(j, matrix, exposure);
        best.Offer(exposure, sum);
    }
    return best.point;
}

Matrix3<float> RefineFreely(const ScoredChart& chart, const Matrix3<float>& start) {
    return Descend<float>(start, MeanDeltaEOf(chart));
}

Matrix3<float> RefineWhiteBalanced(const ScoredChart& chart, const Matrix3<float>& start,
                                   float rowSum, MemoryPlan work) {
    constexpr double kDamping = 0.1;
    constexpr float kSettledChange = 1e-6F;
    const MemoryBlock inverseWork = work.TakeBlock(COLOR_MatGetWorkSize(kUnknowns));

    Matrix3<float> matrix = start;
    Rgb<double> multipliers = {1, 1, 1};
    float previous = COLOR_CCMMeanDeltaE(chart, start);
    BestPoint<Matrix3<float>> best{start, previous};
    for (int round = 0; round < kMaxDescentRounds; ++round) {
        const std::optional<Unknowns> step =
            NewtonStep(LagrangianHessian(chart, matrix),
                       LagrangianGradient(chart, matrix, multipliers, rowSum), inverseWork);
        if (!step) break;
        // A tenth of the step closes a tenth of a row sum's error: 1.2 against a wanted 1 becomes
        // 1.18, then 1.162.
        for (int i = 0; i < kEntries; ++i) matrix[i] -= kDamping * (*step)[i];
        for (int c = 0; c < kChannels; ++c) multipliers[c] -= kDamping * (*step)[kEntries + c];
        if (!AllFinite(matrix)) break;

        const float value = COLOR_CCMMeanDeltaE(chart, matrix);
        // Newton's method seeks a stationary point, not necessarily a minimum, so the score can
        // rise and the best matrix is kept apart. Since that may be `start`, its rows must already
        // sum to `rowSum`.
        best.Offer(matrix, value);
        if (std::abs(previous - value) < kSettledChange) break;
        previous = value;
    }
    return best.point;
}

}  // namespace pixtune::color
