#include "calibration/conjugate_gradients.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <span>

#include "rgb.h"

namespace pixtune::color {
namespace {

using Vector = std::span<double>;

double InnerProduct(Vector a, Vector b) {
    return std::inner_product(a.begin(), a.end(), b.begin(), 0.0);
}

// Row j of a symmetric matrix is also its column j, so the sums advance side by side and vectorise.
void Multiply(Plane<const float> matrix, Vector vector, Vector product) {
    std::fill(product.begin(), product.end(), 0);
    for (int j = 0; j < matrix.height; ++j) {
        const float* column = matrix.Row(j);
        const double factor = vector[j];
        for (int i = 0; i < matrix.width; ++i) product[i] += column[i] * factor;
    }
}

}  // namespace

bool COLOR_CLUTCalibSolve(Plane<const float> matrix, const float* target, float* solution,
                          MemoryPlan work) {
    // One round for each unknown would do without rounding. These systems are ill-conditioned.
    constexpr int kRoundsPerUnknown = 20;
    constexpr double kSettledError = 1e-7;

    const int order = matrix.height;
    const auto takeVector = [&] { return Vector(work.Take<double>(order), order); };
    const Vector estimate = takeVector();
    const Vector residual = takeVector();
    const Vector direction = takeVector();
    const Vector product = takeVector();
    std::fill(estimate.begin(), estimate.end(), 0);
    std::copy_n(target, order, residual.begin());
    std::copy_n(target, order, direction.begin());

    double error = InnerProduct(residual, residual);
    for (int round = 0; round < kRoundsPerUnknown * order && std::isfinite(error); ++round) {
        Multiply(matrix, direction, product);
        const double length = error / (InnerProduct(direction, product) + kDoubleEpsilon);
        for (int i = 0; i < order; ++i) estimate[i] += length * direction[i];

        // Worked out afresh, since an updated residual drifts from the true one.
        Multiply(matrix, estimate, product);
        for (int i = 0; i < order; ++i) residual[i] = target[i] - product[i];
        const double newError = InnerProduct(residual, residual);
        if (newError <= kSettledError) {
            std::copy(estimate.begin(), estimate.end(), solution);
            return AllFinite(std::span(solution, order));
        }

        const double carry = newError / (error + kDoubleEpsilon);
        for (int i = 0; i < order; ++i) direction[i] = residual[i] + carry * direction[i];
        error = newError;
    }
    return false;
}

}  // namespace pixtune::color
