// The vector form of a row of Walsh blocks. Each lane works on a block of its own.
#include "runtime/simd_targets.h"
#include "swwalsh/blocks.h"

// Highway's foreach_target.h includes this file again by this path, so that the code down to
// HWY_AFTER_NAMESPACE is compiled for each instruction set, in a namespace of its own.
#define HWY_TARGET_INCLUDE "swwalsh/blocks_simd.cpp"
#include <hwy/foreach_target.h>

#include "runtime/simd_ops.h"

HWY_BEFORE_NAMESPACE();
namespace pixtune::denoise::HWY_NAMESPACE {
namespace {

namespace hn = hwy::HWY_NAMESPACE;
namespace simd = pixtune::HWY_NAMESPACE;

constexpr hn::ScalableTag<int32_t> kInts;
// Vectors are kept in arrays and classes below, so their size has to be known at compile time.
constexpr int kLanes = hn::MaxLanes(kInts);
using Ints = hn::Vec<hn::ScalableTag<int32_t>>;

// Entry k holds coefficient k of kLanes blocks, which start in neighbouring columns.
struct Blocks {
    Ints at[kWalshArea];
};

template <int Shift>
HWY_INLINE void WalshLine(Ints* line, int step) {
    const Ints firstSum = hn::Add(line[0], line[step]);
    const Ints firstDiff = hn::Sub(line[0], line[step]);
    const Ints lastSum = hn::Add(line[2 * step], line[3 * step]);
    const Ints lastDiff = hn::Sub(line[2 * step], line[3 * step]);
    line[0] = hn::ShiftRight<Shift>(hn::Add(firstSum, lastSum));
    line[step] = hn::ShiftRight<Shift>(hn::Sub(firstSum, lastSum));
    line[2 * step] = hn::ShiftRight<Shift>(hn::Sub(firstDiff, lastDiff));
    line[3 * step] = hn::ShiftRight<Shift>(hn::Add(firstDiff, lastDiff));
}

template <int Shift>
HWY_INLINE void DENOISE_Walsh4x4(Blocks& blocks) {
    for (int y = 0; y < kWalshSide; ++y) WalshLine<Shift>(&blocks.at[y * kWalshSide], 1);
    for (int x = 0; x < kWalshSide; ++x) WalshLine<Shift>(&blocks.at[x], kWalshSide);
}

// The steps of the soft threshold, as bounds on a coefficient's magnitude.
class Shrinker {
public:
    // Turns the scalar form's tests of the excess into tests of the magnitude, by adding half the
    // limit to each step. For a limit of 32 the removal bound is 18, and the halving bounds are
    // 32, 26 and 22.
    explicit Shrinker(Ints limit) {
        const Ints half = hn::ShiftRight<1>(limit);
        const Ints sixteenth = hn::ShiftRight<4>(limit);
        const Ints eighth = hn::ShiftRight<3>(limit);
        // No excess lies below a step of 0, however small the magnitude.
        const auto boundOf = [&](Ints step) HWY_ATTR {
            return hn::IfThenZeroElse(hn::Eq(step, hn::Zero(kInts)), hn::Add(half, step));
        };
        removal_ = boundOf(sixteenth);
        halvings_[0] = boundOf(half);
        halvings_[1] = boundOf(hn::Add(sixteenth, hn::Add(eighth, eighth)));
        halvings_[2] = boundOf(hn::Add(sixteenth, eighth));
    }

    HWY_INLINE Ints Shrink(Ints coefficient, Ints& removed) const {
        const Ints magnitude = hn::Abs(coefficient);
        // The magnitude stays that of the original coefficient, so the order of the bounds doesn't
        // matter. At a limit of 32, a coefficient of 20 is below all three and goes to 10, 5 and
        // 2, which is also 20 >> 3.
        for (const Ints& bound : halvings_) {
            coefficient = hn::IfThenElse(hn::Lt(magnitude, bound), hn::ShiftRight<1>(coefficient),
                                         coefficient);
        }
        const auto remove = hn::Lt(magnitude, removal_);
        // A true mask lane is -1 as an integer, so subtracting it counts one more.
        removed = hn::Sub(removed, hn::VecFromMask(kInts, remove));
        return hn::IfThenZeroElse(remove, coefficient);
    }

private:
    Ints removal_;
    Ints halvings_[3];  // a coefficient is halved once for each bound that it stays below
};

// Returns the blocks' weights.
HWY_INLINE Ints ShrinkDetail(Blocks& blocks, Ints levels) {
    // Detail coefficients have multiples of 1 or 2, so two sets of bounds serve them all.
    // Coefficient 0 has a multiple of 0 and would index before the array, so the loop must start
    // at 1.
    const Shrinker shrinkers[] = {Shrinker(levels), Shrinker(hn::Add(levels, levels))};
    Ints removed = hn::Zero(kInts);
    HWY_UNROLL(16)
    for (int k = 1; k < kWalshArea; ++k) {
        blocks.at[k] = shrinkers[kShrinkMultiples[k] - 1].Shrink(blocks.at[k], removed);
    }
    // The lookup works byte by byte. A count is at most 15, so its upper three bytes are 0 and
    // fetch the table's first entry, which the mask clears: 14 gives 0x01010108, and then 8.
    const auto table = hn::LoadDup128(hn::ScalableTag<uint8_t>(), kWeightByRemoved.data());
    return hn::And(hn::TableLookupBytes(table, removed), hn::Set(kInts, UINT8_MAX));
}

HWY_INLINE void Sharpen(Blocks& blocks, int factor) {
    for (int k = 1; k < kWalshArea; ++k) {
        blocks.at[k] = hn::ShiftRight<kSharpenShift>(hn::Mul(blocks.at[k], hn::Set(kInts, factor)));
    }
}

HWY_INLINE void AddTo(int32_t* row, Ints values) {
    hn::StoreU(hn::Add(hn::LoadU(kInts, row), values), kInts, row);
}

}  // namespace

template <class T>
void AddWalshBlocks(const WalshRow<T>& row, int first, int end) {
    const Ints maxSample = hn::Set(kInts, row.maxSample);
    int x = first;
    // Only whole vectors are taken. With 8 lanes and columns 0 to 20, this does 16 blocks and
    // leaves 5.
    for (; x + kLanes <= end; x += kLanes) {
        Blocks blocks;
        for (int k = 0; k < kWalshArea; ++k) {
            const T* samples = row.source.Pixel(x + k % kWalshSide * kSameColorStep,
                                                k / kWalshSide * kSameColorStep);
            blocks.at[k] = simd::LoadWidened(kInts, samples);
        }
        DENOISE_Walsh4x4<kWalshForwardShift<T>>(blocks);
        const Ints weight = ShrinkDetail(blocks, hn::LoadU(kInts, row.levels + x));
        // A factor of 16 would only multiply and shift back to the same value.
        if (row.sharpenFactor != 1 << kSharpenShift) Sharpen(blocks, row.sharpenFactor);
        DENOISE_Walsh4x4<0>(blocks);

        // Column by column, so that a store has landed before the load that overlaps it.
        for (int j = 0; j < kWalshSide; ++j) {
            for (int i = 0; i < kWalshSide; ++i) {
                const Ints sample =
                    hn::ShiftRight<kWalshInverseShift<T>>(blocks.at[i * kWalshSide + j]);
                const int column = x + j * kSameColorStep;
                // The lanes write to different columns, so no block's share is lost within one
                // store.
                AddTo(row.sums[i] + column,
                      hn::Mul(hn::Clamp(sample, hn::Zero(kInts), maxSample), weight));
                AddTo(row.weights[i] + column, weight);
            }
        }
    }
    // The qualified name means the scalar form. It takes the columns left over, or all of them if
    // there are fewer than kLanes.
    denoise::AddWalshBlocks(row, x, end);
}

}  // namespace pixtune::denoise::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace pixtune::denoise {

template <class T>
decltype(&AddWalshBlocks<T>) ChooseAddWalshBlocks() {
    const CpuPath path = CurrentCpuPath();
    if (path == CpuPath::kPortable) return AddWalshBlocks<T>;
    return PIXTUNE_SIMD_KERNEL(path, AddWalshBlocks<T>);
}

// Swwalsh sees only the declaration, so both sample types are instantiated here.
template decltype(&AddWalshBlocks<uint8_t>) ChooseAddWalshBlocks<uint8_t>();
template decltype(&AddWalshBlocks<uint16_t>) ChooseAddWalshBlocks<uint16_t>();

}  // namespace pixtune::denoise
#endif
