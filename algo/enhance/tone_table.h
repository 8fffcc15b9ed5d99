// Tone tables: their stored form, and mapping a region through one.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "runtime/arithmetic.h"
#include "runtime/byte_table.h"
#include "runtime/plane.h"
#include "unchanged.h"

namespace pixtune::enhance {

template <int Depth>
using SampleOf = std::conditional_t<Depth == 8, uint8_t, uint16_t>;

// A table has one entry for each sample value, as wide as a sample.
constexpr int32_t ToneTableBytes(int depth) {
    return (depth == 8 ? 1 : 2) << depth;
}

// Hosts store tables as files, so 10-bit entries stay scaled by 4.
template <int Depth>
inline constexpr int kEntryShift = Depth == 10 ? 2 : 0;

// Stores outputOf(level) for every level. A table may lie at any address.
template <int Depth, class OutputOf>
void FillToneTable(void* table, OutputOf outputOf) {
    for (int level = 0; level <= MaxSample(Depth); ++level) {
        const SampleOf<Depth> entry = outputOf(level) << kEntryShift<Depth>;
        std::memcpy(static_cast<std::byte*>(table) + level * sizeof(entry), &entry, sizeof(entry));
    }
}

// A sample above the depth's largest value takes the last entry.
template <int Depth>
SampleOf<Depth> LookUpTone(const void* table, SampleOf<Depth> sample) {
    const size_t level = std::min<int>(sample, MaxSample(Depth));
    SampleOf<Depth> entry = 0;
    std::memcpy(&entry, static_cast<const std::byte*>(table) + level * sizeof(entry),
                sizeof(entry));
    return entry >> kEntryShift<Depth>;
}

// Maps every row but the first. All channels share the table.
template <int Depth, int Channels = 1>
void ENHANCE_LUTApply(Plane<const SampleOf<Depth>, Channels> src,
                      Plane<SampleOf<Depth>, Channels> dst, const void* table) {
    PassUnchanged(src.Rows(0, 1), dst);
    const auto in = src.Rows(1, src.height - 1).Samples();
    const auto out = dst.Rows(1, src.height - 1).Samples();
    if constexpr (Depth == 8) {
        ByteTable entries;
        std::memcpy(entries.data(), table, entries.size());
        LookUpBytes(in, out, entries);
    } else {
        for (int y = 0; y < in.height; ++y) {
#pragma GCC unroll 8
            for (int x = 0; x < in.width; ++x) {
                out.Row(y)[x] = LookUpTone<Depth>(table, in.Row(y)[x]);
            }
        }
    }
}

inline constexpr auto& ENHANCE_LUTApply8u = ENHANCE_LUTApply<8>;
inline constexpr auto& ENHANCE_LUTApplyRGB8 = ENHANCE_LUTApply<8, 3>;
inline constexpr auto& ENHANCE_LUTApply10u = ENHANCE_LUTApply<10>;
inline constexpr auto& ENHANCE_LUTApply12u = ENHANCE_LUTApply<12>;
inline constexpr auto& ENHANCE_LUTApply14u = ENHANCE_LUTApply<14>;
inline constexpr auto& ENHANCE_LUTApply16u = ENHANCE_LUTApply<16>;

}  // namespace pixtune::enhance
