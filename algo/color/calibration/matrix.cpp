/*
 * Inverts small dense matrices and cuts float matrices to integers. The inverse copies its operand
 * into work memory beside an identity, then repeatedly picks the largest entry among the rows and
 * columns not yet used and clears the rest of its column. After one step per column the identity
 * has become the inverse and is copied out, so a matrix found singular halfway leaves the output
 * untouched.
 */
#include "calibration/matrix.h"

#include <cmath>

#include "rgb.h"
#include "runtime/plane_copy.h"

namespace pixtune::color {
namespace {

// Gauss-Jordan elimination: the row operations that turn `left` into the identity turn `right`
// from the identity into the inverse.
struct Elimination {
    Matrix left;
    Matrix right;
    bool* pivoted;  // by column, and so by row, since pivots are moved onto the diagonal
};

struct Pivot {
    int row = 0;
    int column = 0;
    double magnitude = 0;
};

Pivot LargestRemaining(const Elimination& system) {
    Pivot pivot;
    for (int row = 0; row < system.left.height; ++row) {
        for (int column = 0; column < system.left.width; ++column) {
            if (system.pivoted[row] || system.pivoted[column]) continue;
            const double magnitude = std::abs(system.left.Row(row)[column]);
            if (magnitude >= pivot.magnitude) pivot = {row, column, magnitude};
        }
    }
    return pivot;
}

void Eliminate(const Elimination& system, const Pivot& pivot) {
    const int order = system.left.width;
    const int diagonal = pivot.column;
    const Matrix sides[] = {system.left, system.right};
    // Read before the swap, which moves the pivot onto the diagonal. LargestRemaining skips an
    // index once it has been used, as a row or as a column, so row `diagonal` is still free and
    // the swap disturbs no finished row.
    const double reciprocal = 1 / system.left.Row(pivot.row)[pivot.column];
    for (const Matrix& side : sides) {
        for (int i = 0; i < order; ++i) {
            std::swap(side.Row(pivot.row)[i], side.Row(diagonal)[i]);
            side.Row(diagonal)[i] *= reciprocal;
        }
    }
    for (int row = 0; row < order; ++row) {
        if (row == diagonal) continue;
        // Kept in a variable because the pass over the left side turns this very entry into 0
        // before the right side needs it.
        const double factor = system.left.Row(row)[diagonal];
        for (const Matrix& side : sides) {
            for (int i = 0; i < order; ++i) side.Row(row)[i] -= side.Row(diagonal)[i] * factor;
        }
    }
    system.pivoted[diagonal] = true;
}

}  // namespace

void COLOR_MatTransposeF64(ConstMatrix matrix, Matrix transposed) {
    for (int i = 0; i < matrix.height; ++i) {
        for (int j = 0; j < matrix.width; ++j) transposed.Row(j)[i] = matrix.Row(i)[j];
    }
}

uint64_t COLOR_MatGetWorkSize(int order) {
    constexpr int kPiecesOfEachKind = 3;
    MemoryPlan plan;
    plan.Take<double>(order, order);
    plan.Take<int32_t>(order);
    // An upper bound rather than the exact need: for order 3 this is 3 * (72 + 12) = 252 bytes
    // before padding, while the inverse takes two planes of 72 bytes and 3 flags.
    return kPiecesOfEachKind * plan.Size();
}

bool COLOR_MatInverseF64(ConstMatrix matrix, Matrix inverse, MemoryBlock work) {
    const int order = matrix.height;
    MemoryPlan plan(work);
    const Elimination system{plan.TakePlane<double>(order, order),
                             plan.TakePlane<double>(order, order), plan.Take<bool>(order)};
    CopyRows(matrix, system.left);
    for (int i = 0; i < order; ++i) {
        std::fill_n(system.right.Row(i), order, 0);
        system.right.Row(i)[i] = 1;
        system.pivoted[i] = false;
    }
    for (int step = 0; step < order; ++step) {
        const Pivot pivot = LargestRemaining(system);
        if (pivot.magnitude < kDoubleEpsilon) return false;
        Eliminate(system, pivot);
    }
    CopyRows(system.right, inverse);
    return true;
}

std::optional<Matrix3<int32_t>> Truncated(const Matrix3<float>& matrix) {
    // The entry is compared as a double, which holds both limits exactly. As a float, INT32_MAX
    // would round up to 2147483648 and let that value through to an undefined conversion.
    const auto fits = [](double entry) { return InRange(entry, INT32_MIN, INT32_MAX); };
    if (!std::all_of(matrix.begin(), matrix.end(), fits)) return std::nullopt;
    Matrix3<int32_t> result{};
    std::copy(matrix.begin(), matrix.end(), result.begin());
    return result;
}

}  // namespace pixtune::color
