/*
 * Turns the bytes of a fuzz input into numbers, sizes, pixel formats, pixel data and damaged
 * files. Draws use up the input in the order of the calls, so adding or moving one changes what a
 * stored input does. Most results are plausible; when Rarely says so, they come from the edges of
 * a range or beyond it, and the larger builders are put together from these small draws.
 */
#include "choices.h"

#include <cstring>
#include <limits>
#include <random>

#include "Tools/PixelFormat.h"
#include "harness.h"
#include "host/scene.h"

namespace pixtune::fuzz {

Choices::Choices(std::span<const uint8_t> input)
    : data_(input.data(), input.size()), mayBeSlow_(fuzz::MayBeSlow(input)) {}

// The step past a limit is taken in 64 bits and then wraps instead of overflowing: INT32_MIN - 1
// gives INT32_MAX.
int32_t Choices::Hostile(int32_t low, int32_t high) {
    const auto wrapped = [](int64_t value) { return static_cast<int32_t>(value); };
    return OneOf({wrapped(int64_t{low} - 1), wrapped(int64_t{high} + 1), 0, -1, 65536, 1 << 30,
                  INT32_MAX, INT32_MIN, data_.ConsumeIntegral<int32_t>()});
}

int32_t Choices::Int(int32_t low, int32_t high) {
    if (Rarely()) return Hostile(low, high);
    return Rarely() ? OneOf({low, high}) : Between(low, high);
}

int32_t Choices::Int(std::initializer_list<int32_t> usual) {
    return Rarely() ? Hostile(std::min(usual), std::max(usual)) : OneOf(usual);
}

float Choices::Float(float low, float high) {
    using Limits = std::numeric_limits<float>;
    if (!Rarely()) return low + (high - low) * static_cast<float>(Between(0, 240)) / 240;
    return OneOf({low - 0.01F, high + 0.01F, 0.0F, Limits::denorm_min(), Limits::epsilon(),
                  Limits::max(), -Limits::max(), Limits::infinity(), Limits::quiet_NaN(),
                  data_.ConsumeFloatingPoint<float>()});
}

uint32_t Choices::PixelType() {
    if (Rarely() && Rarely()) {
        return OneOf({0x010C0004U, 0x01100025U, 0x0210001FU, data_.ConsumeIntegral<uint32_t>()});
    }
    // Relies on the four Bayer orders of a depth having consecutive values.
    const uint32_t phase = Between(0, 3);
    return OneOf({ZT_ISP_PIXEL_RGB8, ZT_ISP_PIXEL_MONO8, ZT_ISP_PIXEL_MONO10, ZT_ISP_PIXEL_MONO12,
                  ZT_ISP_PIXEL_MONO16, ZT_ISP_PIXEL_BAYER_GR8 + phase,
                  ZT_ISP_PIXEL_BAYER_GR10 + phase, ZT_ISP_PIXEL_BAYER_GR12 + phase,
                  ZT_ISP_PIXEL_BAYER_GR16 + phase, ZT_ISP_PIXEL_BGR8, ZT_ISP_PIXEL_RGB16,
                  ZT_ISP_PIXEL_BGR16, ZT_ISP_PIXEL_RGBA8, ZT_ISP_PIXEL_BGRA16});
}

uint32_t Choices::BufferSize(uint64_t need) {
    constexpr uint64_t kLargest = 1 << 18;
    const auto size = static_cast<uint32_t>(std::min(need, kLargest));
    // Two rare draws in a row cut off up to 300 bytes, but never go below zero.
    return Rarely() && Rarely() ? size - std::min<uint32_t>(size, Between(1, 300)) : size;
}

host::Bytes Choices::Pixels(uint32_t pixelType, uint32_t width, uint32_t height) {
    KRAISP_DATA_TYPE unused{};
    // Larger sizes and unknown types get the noise below, whichever kind is drawn.
    const bool canBeDrawn =
        width <= kMaxSide && height <= kMaxSide && GetPixelType(pixelType, &unused) == kOk;
    const uint32_t size = BufferSize(GetPixelSize(pixelType, width, height));
    host::Bytes bytes;
    const int kind = Between(0, 3);
    if (canBeDrawn && kind < 2) {
        bytes = (kind == 0 ? host::Scene : host::FlatField)(pixelType, width, height).bytes;
        return {bytes.begin(), bytes.begin() + size};
    }
    std::minstd_rand random(Between(1, 255));
    const auto level = static_cast<uint8_t>(Between(0, 255));
    const auto noise = static_cast<uint8_t>(Between(0, 255));
    bytes.resize(size);
    for (size_t i = 0; i < size; ++i) {
        const auto bits = static_cast<uint8_t>(random() >> 8);
        // An odd byte repeats the one before, so 16-bit samples come out as 0x0000 or 0xFFFF;
        // noise sets the share of zeros.
        const uint8_t extreme = i % 2 == 1 ? bytes[i - 1] : bits < noise ? 0x00 : 0xFF;
        bytes[i] = kind == 3 ? extreme : level ^ (bits & noise);
    }
    return bytes;
}

host::Bytes Choices::Damage(host::Bytes contents) {
    constexpr int32_t kHeaderWords = 320;  // where a noise profile has its counts and gains
    const auto words = static_cast<int32_t>(contents.size() / 4);
    // The difference runs from -3 to 4, so four of the eight values make no patch at all.
    for (int patches = words > 0 ? Between(0, 7) - 3 : 0; patches > 0; --patches) {
        const int32_t first = Between(0, OneOf({std::min(words, kHeaderWords), words}) - 1);
        const int32_t count = OneOf({1, 1, 256, words});
        // The last two are infinity and NaN when read as single-precision floats.
        const int32_t word = OneOf({Between(0, 300), Hostile(0, 65535), 0x7F800000, 0x7FC00000});
        for (int32_t i = first; i < std::min(first + count, words); ++i) {
            std::memcpy(&contents[4 * i], &word, 4);
        }
    }
    if (Rarely()) contents.resize(Between(0, static_cast<int32_t>(contents.size()) + 8));
    // Asks for spare capacity to be dropped, so that a read past the end also leaves the
    // allocation.
    contents.shrink_to_fit();
    return contents;
}

}  // namespace pixtune::fuzz
