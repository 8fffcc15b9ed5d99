// Looking bytes up by shuffles. A shuffle reads a slice of 16 entries, and gives 0 for a negative
// index. So an index that falls by 16 from slice to slice reads its own slice and all before it;
// with each slice held as its XOR with the one before, the earlier ones cancel. A signed index
// reaches half of the table, so each half is looked up on its own.
#include "byte_table_simd.h"

#include "runtime/simd_targets.h"

#define HWY_TARGET_INCLUDE "byte_table_simd.cpp"
#include <hwy/foreach_target.h>

#include "runtime/simd_ops.h"

HWY_BEFORE_NAMESPACE();
namespace pixtune::HWY_NAMESPACE {
namespace {

constexpr hn::ScalableTag<int8_t> kIndexes;
using Indexes = hn::Vec<decltype(kIndexes)>;

constexpr int kSlice = 16;
constexpr int kHalf = sizeof(ByteTable) / 2;

class HalfTable {
public:
    explicit HalfTable(const uint8_t* entries) {
        for (int i = 0; i < kSlice; ++i) slices_[i] = entries[i];
        for (int i = kSlice; i < kHalf; ++i) slices_[i] = entries[i] ^ entries[i - kSlice];
    }

    // A negative index gives 0.
    [[nodiscard]] HWY_INLINE Indexes LookUp(Indexes index) const {
        Indexes entry = hn::Zero(kIndexes);
        for (int i = 0; i < kHalf; i += kSlice) {
            const Indexes slice = hn::LoadDup128(kIndexes, slices_ + i);
            entry = hn::Xor(entry, hn::TableLookupBytesOr0(slice, index));
            index = hn::SaturatedSub(index, hn::Set(kIndexes, kSlice));
        }
        return entry;
    }

private:
    alignas(kSlice) int8_t slices_[kHalf];
};

int LookUpVectors(Plane<const uint8_t> src, Plane<uint8_t> dst, const ByteTable& table) {
    constexpr int kStep = hn::MaxLanes(kIndexes);
    const HalfTable dark(table.data());
    const HalfTable bright(table.data() + kHalf);
    const Indexes topBit = hn::Set(kIndexes, -kHalf);
    const int columns = src.width - src.width % kStep;
    for (int y = 0; y < src.height; ++y) {
        const uint8_t* in = src.Row(y);
        uint8_t* out = dst.Row(y);
        for (int x = 0; x < columns; x += kStep) {
            const Indexes levels = LoadWidened(kIndexes, in + x);
            StoreNarrowed(hn::Or(dark.LookUp(levels), bright.LookUp(hn::Xor(levels, topBit))),
                          out + x);
        }
    }
    return columns;
}

}  // namespace
}  // namespace pixtune::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace pixtune {

int LookUpVectors(CpuPath path, Plane<const uint8_t> src, Plane<uint8_t> dst,
                  const ByteTable& table) {
    return PIXTUNE_SIMD_KERNEL(path, LookUpVectors)(src, dst, table);
}

}  // namespace pixtune
#endif
