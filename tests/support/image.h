// Images for tests: dense, set against an unreadable page, and compared sample by sample.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <span>

#include "runtime/image.h"
#include "runtime/plane.h"
#include "support/guarded_buffer.h"

namespace pixtune::test {

// Owns its samples through the buffer, so an image can be moved but not copied, and the views and
// spans it hands out are good only while it lives. Its const methods still give writable samples.
template <class T, int Channels = 1>
class Image {
public:
    // Filled with junk.
    Image(int width, int height, Guard guard = Guard::kEnd)
        : buffer_(sizeof(T) * Channels * width * height, guard), size_{width, height} {}

    // Sample c of pixel (x, y) is valueAt(x, y, c), or valueAt(x, y) for every channel.
    template <class ValueAt>
    static Image Generate(int width, int height, ValueAt valueAt) {
        Image image(width, height);
        // The order of the calls is fixed, row by row and channel by channel within a pixel, which
        // lets a seeded generator repeat the same image.
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                for (int c = 0; c < Channels; ++c) {
                    // A function of (x, y) is still called once per channel. Either way the cast
                    // to T checks no range.
                    if constexpr (std::is_invocable_v<ValueAt, int, int, int>) {
                        image.At(x, y, c) = static_cast<T>(valueAt(x, y, c));
                    } else {
                        image.At(x, y, c) = static_cast<T>(valueAt(x, y));
                    }
                }
            }
        }
        return image;
    }

    static Image Flat(int width, int height, int value) {
        return Generate(width, height, [&](int, int) { return value; });
    }

    // Samples spread evenly over low..high.
    static Image Random(int width, int height, int low, int high, unsigned seed = 1) {
        // Seeded afresh on each call, so equal arguments give the same image; independent ones
        // need different seeds.
        std::mt19937 random(seed);
        std::uniform_int_distribution<int> sample(low, high);
        return Generate(width, height, [&](int, int, int) { return sample(random); });
    }

    // Gaussian noise about `mean`, rounded and limited to 0..max.
    static Image Noisy(int width, int height, double mean, double sigma, int max,
                       unsigned seed = 1) {
        std::mt19937 random(seed);
        std::normal_distribution<double> sample(mean, sigma);
        return Generate(width, height, [&](int, int, int) {
            // The limits gather the tails: with a mean of 0, at least half of the samples are
            // expected to be 0, and the average rises above the mean asked for.
            return std::clamp<long>(std::lround(sample(random)), 0, max);
        });
    }

    [[nodiscard]] int Width() const { return size_.nWidth; }
    [[nodiscard]] int Height() const { return size_.nHeight; }
    [[nodiscard]] KRAISP_SIZE Size() const { return size_; }
    [[nodiscard]] size_t Bytes() const { return buffer_.size(); }
    [[nodiscard]] T* Data() const { return reinterpret_cast<T*>(buffer_.data()); }
    [[nodiscard]] std::span<T> Samples() const { return {Data(), Bytes() / sizeof(T)}; }
    [[nodiscard]] T& At(int x, int y, int channel = 0) const { return View().Pixel(x, y)[channel]; }
    [[nodiscard]] Plane<T, Channels> View() const {
        return Plane<T, Channels>::Dense(Data(), size_);
    }
    [[nodiscard]] Plane<const T, Channels> ConstView() const { return View(); }
    [[nodiscard]] KRAISP_IMAGE Describe(KRAISP_DATA_TYPE type) const {
        return DenseImage(type, size_, Data());
    }

private:
    GuardedBuffer buffer_;
    KRAISP_SIZE size_;
};

// EXPECT_TRUE(SameSamples(a, b)) names the first sample that differs.
template <class A, class B, int Channels>
::testing::AssertionResult SameSamples(Plane<A, Channels> actual, Plane<B, Channels> expected) {
    // Checked first because the loops below index both planes by the size of the first.
    if (actual.Size() != expected.Size()) return ::testing::AssertionFailure() << "sizes differ";
    for (int y = 0; y < actual.height; ++y) {
        // Counts samples, not pixels: with three channels, i = 7 is channel 1 of pixel 2.
        for (int i = 0; i < actual.width * Channels; ++i) {
            if (actual.Row(y)[i] == expected.Row(y)[i]) continue;
            // The unary plus promotes 8-bit samples to int, so that they print as numbers rather
            // than characters.
            return ::testing::AssertionFailure()
                   << "(" << i / Channels << ", " << y << ") channel " << i % Channels << " of "
                   << actual.width << " x " << actual.height << " is " << +actual.Row(y)[i]
                   << ", not " << +expected.Row(y)[i];
        }
    }
    return ::testing::AssertionSuccess();
}

// Template deduction does not look through a conversion, so images need an overload of their own
// that passes on their views.
template <class T, int Channels>
::testing::AssertionResult SameSamples(const Image<T, Channels>& actual,
                                       const Image<T, Channels>& expected) {
    return SameSamples(actual.View(), expected.View());
}

}  // namespace pixtune::test
