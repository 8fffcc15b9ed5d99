// The blur with a line in each lane. Columns lie that way already; a band of rows is transposed
// first, so that one step of the cascade serves both directions.
#include "gauss_blur.h"

#include <algorithm>

#include "runtime/simd_targets.h"

#define HWY_TARGET_INCLUDE "gauss_blur_simd.cpp"
#include <hwy/foreach_target.h>

#include "runtime/simd_ops.h"

HWY_BEFORE_NAMESPACE();
namespace pixtune::enhance::HWY_NAMESPACE {
namespace {

namespace hn = hwy::HWY_NAMESPACE;
namespace simd = pixtune::HWY_NAMESPACE;

constexpr hn::ScalableTag<int16_t> kWords;
constexpr hn::ScalableTag<int32_t> kInts;
constexpr hn::ScalableTag<float> kFloats;
constexpr int kLanes = hn::MaxLanes(kWords);
static_assert(kBandRows % kLanes == 0);
using Words = hn::Vec<decltype(kWords)>;
using Ints = hn::Vec<decltype(kInts)>;

// The later sums need 32 bits, so they keep the even and the odd lanes apart.
struct Sums {
    Words first;
    Ints secondEven;
    Ints secondOdd;
    Ints thirdEven;
    Ints thirdOdd;
};

// Feeds the cascade the samples at `offset` in each of the taps. A mean near a border may pass 255.
HWY_INLINE Words Advance(Sums& sums, const ColumnTaps& taps, ptrdiff_t offset, float scale) {
    const Words outer =
        simd::LoadWidened(kWords, taps[0] + offset) - simd::LoadWidened(kWords, taps[3] + offset);
    const Words inner =
        simd::LoadWidened(kWords, taps[2] + offset) - simd::LoadWidened(kWords, taps[1] + offset);
    sums.first += outer + inner * hn::Set(kWords, 3);

    const Ints pairs = hn::BitCast(kInts, sums.first);
    sums.secondEven += hn::ShiftRight<16>(hn::ShiftLeft<16>(pairs));
    sums.secondOdd += hn::ShiftRight<16>(pairs);
    sums.thirdEven += sums.secondEven;
    sums.thirdOdd += sums.secondOdd;

    const auto scales = hn::Set(kFloats, scale);
    const Ints even = simd::TruncateToInt(hn::ConvertTo(kFloats, sums.thirdEven) * scales);
    const Ints odd = simd::TruncateToInt(hn::ConvertTo(kFloats, sums.thirdOdd) * scales);
    return hn::BitCast(kWords, even | hn::ShiftLeft<16>(odd));
}

// Transposes a square of kBandRows bytes a side. The last row stands in for any that are missing.
HWY_INLINE void TransposeSquare(Plane<const uint8_t> src, Plane<uint8_t> dst) {
    const hn::FixedTag<uint8_t, kBandRows> bytes;
    using Square = std::array<hn::Vec<decltype(bytes)>, kBandRows>;
    constexpr int kHalf = kBandRows / 2;

    Square rows;
    for (int y = 0; y < kBandRows; ++y) {
        rows[y] = hn::LoadU(bytes, src.Row(std::min(y, src.height - 1)));
    }
    // Each perfect shuffle moves one bit of a byte's row number into its column number.
    for (int bit = 1; bit < kBandRows; bit *= 2) {
        Square shuffled;
        for (int y = 0; y < kHalf; ++y) {
            shuffled[2 * y] = hn::InterleaveLower(bytes, rows[y], rows[y + kHalf]);
            shuffled[2 * y + 1] = hn::InterleaveUpper(bytes, rows[y], rows[y + kHalf]);
        }
        rows = shuffled;
    }
    for (int y = 0; y < kBandRows; ++y) hn::StoreU(rows[y], bytes, dst.Row(y));
}

// Calls body(x) for squares that cover `width` columns. The last overlaps the one before it.
template <class Body>
HWY_INLINE void ForSquares(int width, Body body) {
    for (int x = 0; x < width; x += kBandRows) body(std::min(x, width - kBandRows));
}

// Blurs kLanes lines of a transposed band in place: each step leaves its mean where its oldest
// tap was.
void BlurLines(uint8_t* oldest, int steps, const RowPass& pass) {
    const ptrdiff_t pixel = pass.channels * kBandRows;
    const ptrdiff_t box = pass.cascade.BoxWidth() * pixel;
    const ColumnTaps taps = {oldest + 3 * box, oldest + 2 * box, oldest + box, oldest};
    const float* const scales = pass.scales;
    const Ints zero = hn::Zero(kInts);
    Sums sums{hn::Zero(kWords), zero, zero, zero, zero};
    for (int step = 0; step < steps; ++step) {
        simd::StoreNarrowed(Advance(sums, taps, step * pixel, scales[step]), oldest + step * pixel);
    }
}

void ENHANCE_GaussBlurSseRows(Plane<const uint8_t> src, Plane<uint8_t> dst, const RowPass& pass) {
    const int before = pass.cascade.History() * pass.channels;
    const int after = pass.cascade.Lead() * pass.channels;
    const auto columns = Plane<uint8_t>::Dense(pass.lines, {kBandRows, before + src.width + after});

    std::fill(columns.Row(0), columns.Row(before), 0);
    std::fill(columns.Row(before + src.width), columns.Row(columns.height), 0);
    ForSquares(src.width, [&](int x) HWY_ATTR {
        TransposeSquare(src.Crop({x, 0, kBandRows, src.height}),
                        columns.Rows(before + x, kBandRows));
    });
    for (int line = 0; line < pass.channels * kBandRows; line += kLanes) {
        BlurLines(pass.lines + line, (src.width + after) / pass.channels, pass);
    }
    ForSquares(src.width, [&](int x) HWY_ATTR {
        TransposeSquare(columns.Rows(after + x, kBandRows), dst.Crop({x, 0, kBandRows, kBandRows}));
    });
}

void ENHANCE_GaussBlurSseCols(ColumnTaps taps, ColumnSums stored, float scale, uint16_t* means,
                              int count) {
    const hn::RebindToUnsigned<decltype(kWords)> unsignedWords;
    for (int x = 0; x < count; x += kLanes) {
        const int odd = x + kLanes / 2;
        Sums sums{hn::Load(kWords, stored.first + x), hn::Load(kInts, stored.second + x),
                  hn::Load(kInts, stored.second + odd), hn::Load(kInts, stored.third + x),
                  hn::Load(kInts, stored.third + odd)};
        const Words mean = hn::Min(Advance(sums, taps, x, scale), hn::Set(kWords, UINT8_MAX));
        hn::Store(hn::BitCast(unsignedWords, mean), unsignedWords, means + x);
        hn::Store(sums.first, kWords, stored.first + x);
        hn::Store(sums.secondEven, kInts, stored.second + x);
        hn::Store(sums.secondOdd, kInts, stored.second + odd);
        hn::Store(sums.thirdEven, kInts, stored.third + x);
        hn::Store(sums.thirdOdd, kInts, stored.third + odd);
    }
}

}  // namespace
}  // namespace pixtune::enhance::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace pixtune::enhance {

BlurKernels ENHANCE_GaussBlurSse(CpuPath path) {
    return {PIXTUNE_SIMD_KERNEL(path, ENHANCE_GaussBlurSseRows),
            PIXTUNE_SIMD_KERNEL(path, ENHANCE_GaussBlurSseCols)};
}

}  // namespace pixtune::enhance
#endif
