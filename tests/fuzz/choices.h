// Turns the fuzzer's bytes into a host's choices. Most are sensible, so that calls reach the
// kernels; any one of them can be hostile.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <span>

#include "host/handle.h"

namespace pixtune::fuzz {

class Choices {
public:
    explicit Choices(std::span<const uint8_t> input);

    [[nodiscard]] bool Exhausted() { return data_.remaining_bytes() == 0; }
    [[nodiscard]] bool MayBeSlow() const { return mayBeSlow_; }

    // False once the input is used up.
    bool Rarely() { return data_.ConsumeIntegral<uint8_t>() >= 0xF0; }

    int32_t Between(int32_t low, int32_t high) { return data_.ConsumeIntegralInRange(low, high); }

    template <class T>
    T OneOf(std::initializer_list<T> values) {
        return std::data(values)[Between(0, static_cast<int32_t>(values.size()) - 1)];
    }

    // Usually within low..high, or one of `usual`; else just outside, extreme or anything.
    int32_t Int(int32_t low, int32_t high);
    int32_t Int(std::initializer_list<int32_t> usual);
    float Float(float low, float high);
    uint32_t PixelType();

    // The size that a buffer needs, or a little less.
    uint32_t BufferSize(uint64_t need);

    // A picture, a flat field, extremes, or noise that passes the depth's maximum.
    host::Bytes Pixels(uint32_t pixelType, uint32_t width, uint32_t height);

    // `contents` with some words overwritten, and perhaps cut.
    host::Bytes Damage(host::Bytes contents);

    // Null, rarely.
    template <class T>
    T* Pointer(std::vector<T>& buffer) {
        return Rarely() && Rarely() ? nullptr : buffer.data();
    }

private:
    int32_t Hostile(int32_t low, int32_t high);

    FuzzedDataProvider data_;
    bool mayBeSlow_;
};

// The largest side of an image that really exists.
inline constexpr int32_t kMaxSide = 96;

}  // namespace pixtune::fuzz
