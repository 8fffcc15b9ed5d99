// The vector form of a row of DCT blocks. Each lane works on a block of its own, so that nothing is
// ever transposed.
#include "runtime/simd_targets.h"
#include "swdct/blocks.h"

#define HWY_TARGET_INCLUDE "swdct/blocks_simd.cpp"
#include <hwy/foreach_target.h>

#include "runtime/simd_ops.h"

HWY_BEFORE_NAMESPACE();
namespace pixtune::denoise::HWY_NAMESPACE {
namespace {

namespace hn = hwy::HWY_NAMESPACE;

constexpr hn::ScalableTag<float> kFloats;
constexpr int kLanes = hn::MaxLanes(kFloats);
using Floats = hn::Vec<hn::ScalableTag<float>>;

// The transform takes the compiler's own vectors, which is what Floats wraps.
using RawFloats [[gnu::vector_size(sizeof(Floats))]] = float;
using Blocks = DctBlock<RawFloats>;

// Neighbouring blocks lie two columns apart: the even samples of a row are one column of all the
// blocks, and the odd samples the next.
static_assert(kDctStep == 2);

void Transform(Plane<const float> rows, int left, Blocks& blocks) {
    for (int y = 0; y < kDctSide; ++y) {
        for (int x = 0; x < kDctSide; x += kDctStep) {
            const Floats low = hn::LoadU(kFloats, rows.Pixel(left + x, y));
            const Floats high = hn::LoadU(kFloats, rows.Pixel(left + x + kLanes, y));
            blocks[y * kDctSide + x] = hn::ConcatEven(kFloats, high, low).raw;
            blocks[y * kDctSide + x + 1] = hn::ConcatOdd(kFloats, high, low).raw;
        }
    }
    DENOISE_Dct8x8FwdF32(blocks);
}

Floats SigmaOf(const Blocks& blocks, const SigmaTable& noise) {
    const hn::ScalableTag<int32_t> ints;
    const auto mean =
        hn::ConvertTo(ints, Floats{blocks[0] / float{kDctSide} + noise.offset + 0.5F});
    const auto index = hn::Clamp(hn::ShiftRightSame(mean, noise.shift), hn::Zero(ints),
                                 hn::Set(ints, kCurvePoints - 1));
    return hn::GatherIndex(kFloats, noise.sigmas.data(), index);
}

Floats ShrinkHard(Blocks& blocks, Floats sigma, float sharpen) {
    const Floats one = hn::Set(kFloats, 1);
    const Floats threshold = hn::Mul(hn::Set(kFloats, kHardThreshold), sigma);
    const hn::ScalableTag<int32_t> ints;
    auto kept = hn::Set(ints, 1);
    for (int k = 1; k < kDctArea; ++k) {
        const auto keep = hn::Gt(hn::Abs(Floats{blocks[k]}), threshold);
        blocks[k] = hn::IfThenElseZero(keep, Floats{blocks[k]}).raw * sharpen;
        kept = hn::Sub(kept, hn::BitCast(ints, hn::VecFromMask(kFloats, keep)));
    }
    return hn::Div(one, hn::ConvertTo(kFloats, kept));
}

Floats ShrinkWiener(Blocks& blocks, const Blocks& basic, Floats sigma, float sharpen) {
    RawFloats kept{};
    for (int k = 1; k < kDctArea; ++k) {
        const RawFloats signal = basic[k] * basic[k];
        const RawFloats share = signal / (sigma.raw * sigma.raw + signal + kWienerGuard);
        blocks[k] = blocks[k] * share * sharpen;
        kept += share;
    }
    const Floats one = hn::Set(kFloats, 1);
    return hn::Div(one, hn::Max(Floats{kept}, one));
}

// Adds the lanes of `even` and `odd` in turn to the two vectors at `row`.
HWY_INLINE void AddInterleaved(Floats even, Floats odd, float* row) {
    HWY_ALIGN float pairs[2 * kLanes];
    hn::StoreInterleaved2(even, odd, kFloats, pairs);
    for (int i = 0; i < 2 * kLanes; i += kLanes) {
        hn::StoreU(hn::Add(hn::LoadU(kFloats, row + i), hn::Load(kFloats, pairs + i)), kFloats,
                   row + i);
    }
}

// From the blocks' last columns to their first, so that a pixel gets its blocks from left to right,
// as in the portable form.
void Accumulate(const DctRow& row, int left, const Blocks& blocks, Floats weight) {
    for (int x = kDctSide - kDctStep; x >= 0; x -= kDctStep) {
        for (int y = 0; y < kDctSide; ++y) {
            const RawFloats* pair = &blocks[y * kDctSide + x];
            AddInterleaved(hn::Mul(weight, Floats{pair[0]}), hn::Mul(weight, Floats{pair[1]}),
                           row.sums[y] + left + x);
            AddInterleaved(weight, weight, row.weights[y] + left + x);
        }
    }
}

}  // namespace

void AddDctBlocks(const DctRow& row, DctStage stage, int first, int end) {
    int x = first;
    for (; x + (kLanes - 1) * kDctStep < end; x += kLanes * kDctStep) {
        Blocks blocks;
        Transform(row.source, x, blocks);
        const Floats sigma = SigmaOf(blocks, *row.noise);
        Floats weight;
        if (stage == DctStage::kHard) {
            weight = ShrinkHard(blocks, sigma, row.sharpen);
        } else {
            Blocks basic;
            Transform(row.basic, x, basic);
            weight = ShrinkWiener(blocks, basic, sigma, row.sharpen);
        }
        DENOISE_Dct8x8Inv(blocks);
        Accumulate(row, x, blocks, weight);
    }
    denoise::AddDctBlocks(row, stage, x, end);
}

}  // namespace pixtune::denoise::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace pixtune::denoise {

DctRowFn* ChooseAddDctBlocks() {
    const CpuPath path = CurrentCpuPath();
    return path == CpuPath::kPortable ? AddDctBlocks : PIXTUNE_SIMD_KERNEL(path, AddDctBlocks);
}

}  // namespace pixtune::denoise
#endif
