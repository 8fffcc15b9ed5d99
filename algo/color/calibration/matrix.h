// Small dense matrices, as views. A result never overlaps an operand.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "kraisp_color.h"
#include "runtime/memory_plan.h"
#include "runtime/plane.h"

namespace pixtune::color {

// `height` rows of `width` columns.
using Matrix = Plane<double>;
using ConstMatrix = Plane<const double>;

// The row-major entries of an array as a matrix of `columns`.
template <class Array>
auto AsMatrix(Array& entries, int columns) {
    using Entry = std::remove_reference_t<decltype(entries[0])>;
    return Plane<Entry>::Dense(entries.data(),
                               {columns, static_cast<int>(entries.size()) / columns});
}

template <class T>
void MatMul(std::type_identity_t<Plane<const T>> left, std::type_identity_t<Plane<const T>> right,
            Plane<T> product) {
    for (int i = 0; i < product.height; ++i) {
        for (int j = 0; j < product.width; ++j) {
            T sum = 0;
            for (int k = 0; k < left.width; ++k) sum += left.Row(i)[k] * right.Row(k)[j];
            product.Row(i)[j] = sum;
        }
    }
}

inline constexpr auto& COLOR_MatMulF32 = MatMul<float>;
inline constexpr auto& COLOR_MatMulF64 = MatMul<double>;

void COLOR_MatTransposeF64(ConstMatrix matrix, Matrix transposed);

// The bytes of work memory to give the inverse of a matrix with `order` rows.
uint64_t COLOR_MatGetWorkSize(int order);

// False for a singular matrix, and `inverse` is then not written.
[[nodiscard]] bool COLOR_MatInverseF64(ConstMatrix matrix, Matrix inverse, MemoryBlock work);

// The colour matrix whose entries are convert(entry).
template <class T, class Convert>
Matrix3<float> EachEntry(const Matrix3<T>& matrix, Convert convert) {
    Matrix3<float> result{};
    std::transform(matrix.begin(), matrix.end(), result.begin(), convert);
    return result;
}

// Cut toward zero; nothing when an entry does not fit.
std::optional<Matrix3<int32_t>> Truncated(const Matrix3<float>& matrix);

}  // namespace pixtune::color
