/*
 * Weighs rows of packed three-channel bytes into grey with integers, a vector of pixels at a time
 * and then singly. The code is compiled for several instruction sets, and VectorGreyRow hands out
 * the kernel for a path. Both loops drop the fraction in the same way, so a grey does not depend
 * on which of them reached the pixel.
 */
#include "convert/grey_row.h"
#include "runtime/simd_targets.h"

#define HWY_TARGET_INCLUDE "convert/grey_row_simd.cpp"
#include <hwy/foreach_target.h>

#include "runtime/simd_ops.h"

HWY_BEFORE_NAMESPACE();
namespace pixtune::cfa::HWY_NAMESPACE {
namespace {

namespace hn = hwy::HWY_NAMESPACE;

void GreyRow(const uint8_t* pixels, GreyWeights weights, uint8_t* grey, int width) {
    const hn::ScalableTag<uint8_t> bytes;
    const hn::ScalableTag<uint16_t> words;
    constexpr int kLanes = hn::MaxLanes(bytes);
    const auto lowByte = hn::Set(words, UINT8_MAX);
    int x = 0;
    for (; x + kLanes <= width; x += kLanes) {
        hn::Vec<decltype(bytes)> channels[3];
        hn::LoadInterleaved3(bytes, pixels + 3 * x, channels[0], channels[1], channels[2]);
        auto even = hn::Zero(words);
        auto odd = hn::Zero(words);
        for (int c = 0; c < 3; ++c) {
            // A word holds two neighbouring pixels, the even one in its low byte. Each gets a
            // 16-bit sum of its own.
            const auto pairs = hn::BitCast(words, channels[c]);
            even += (pairs & lowByte) * hn::Set(words, weights[c]);
            odd += hn::ShiftRight<8>(pairs) * hn::Set(words, weights[c]);
        }
        // Each grey is the high byte of its sum, where that of an odd pixel belongs already.
        static_assert(kGreyWeightBits == 8);
        // For a neutral 200 the sum is 200 * 256 = 0xC800. The even sum moves down to 0x00C8, the
        // odd one keeps 0xC800, and together they form the two grey bytes.
        hn::StoreU(hn::BitCast(bytes, hn::ShiftRight<8>(even) | hn::AndNot(lowByte, odd)), bytes,
                   grey + x);
    }
    for (; x < width; ++x) {
        const uint8_t* pixel = pixels + 3 * x;
        const int sum = weights[0] * pixel[0] + weights[1] * pixel[1] + weights[2] * pixel[2];
        grey[x] = static_cast<uint8_t>(sum >> kGreyWeightBits);
    }
}

}  // namespace
}  // namespace pixtune::cfa::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace pixtune::cfa {

GreyRowFn* VectorGreyRow(CpuPath path) {
    return PIXTUNE_SIMD_KERNEL(path, GreyRow);
}

}  // namespace pixtune::cfa
#endif
