// Small integer rules that every library needs.
#pragma once

#include <algorithm>
#include <concepts>
#include <cstdint>

namespace pixtune {

// The largest sample of `depth` bits.
constexpr int MaxSample(int depth) {
    return (1 << depth) - 1;
}

// `value` limited to 0..max, as a sample of type T. Floats truncate, and NaN gives 0.
template <class T, class Value>
constexpr T ClampSample(Value value, int max) {
    return static_cast<T>(std::min(std::max(Value{0}, value), static_cast<Value>(max)));
}

// The quotient rounded up, for a dividend of at least 0 and a positive divisor.
template <std::integral T>
constexpr T DivideUp(T dividend, T divisor) {
    return dividend / divisor + (dividend % divisor != 0 ? 1 : 0);
}

template <std::integral T>
constexpr T RoundUp(T value, T multiple) {
    return DivideUp(value, multiple) * multiple;
}

constexpr bool IsPowerOfTwo(int32_t value) {
    return value > 0 && (value & (value - 1)) == 0;
}

// Both ends included. False for NaN.
template <class T>
constexpr bool InRange(T value, std::type_identity_t<T> low, std::type_identity_t<T> high) {
    return value >= low && value <= high;
}

}  // namespace pixtune
