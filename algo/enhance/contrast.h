// Contrast about the mean of a region.
#pragma once

#include <algorithm>
#include <limits>

#include "region_mean.h"
#include "runtime/memory_plan.h"
#include "runtime/plane.h"
#include "tone_table.h"

namespace pixtune::enhance {

// Maps a region through a table that has an entry for every value of T, whatever the depth.
template <class T, int Channels>
void ENHANCE_ContrastApply(Plane<const T, Channels> src, Plane<T, Channels> dst, const T* table) {
    ENHANCE_LUTApply<std::numeric_limits<T>::digits>(src, dst, table);
}

// Moves each sample away from the mean by `gain` times its distance. Row 0 counts in the mean but
// is not changed, and packed channels share one mean.
template <int Depth, int Channels = 1>
void ENHANCE_Contrast(Plane<const SampleOf<Depth>, Channels> src,
                      Plane<SampleOf<Depth>, Channels> dst, float gain, MemoryBlock work) {
    using T = SampleOf<Depth>;
    constexpr int kWhite = MaxSample(Depth);
    constexpr int kEntries = std::numeric_limits<T>::max() + 1;

    const float mean = ENHANCE_Mean(src.Samples());
    T* const table = MemoryPlan(work).Take<T>(kEntries);
    for (int level = 0; level <= kWhite; ++level) {
        const auto value = static_cast<float>(level);
        table[level] = ClampSample<T>(value + (value - mean) * gain, kWhite);
    }
    // A sample above the depth becomes white, even when such samples lift the mean above white.
    std::fill(table + kWhite + 1, table + kEntries, T{kWhite});
    ENHANCE_ContrastApply(src, dst, table);
}

inline constexpr auto& ENHANCE_Contrast8u = ENHANCE_Contrast<8>;
inline constexpr auto& ENHANCE_ContrastRGB8 = ENHANCE_Contrast<8, 3>;
inline constexpr auto& ENHANCE_Contrast10u = ENHANCE_Contrast<10>;
inline constexpr auto& ENHANCE_Contrast12u = ENHANCE_Contrast<12>;
inline constexpr auto& ENHANCE_Contrast14u = ENHANCE_Contrast<14>;
inline constexpr auto& ENHANCE_Contrast16u = ENHANCE_Contrast<16>;

}  // namespace pixtune::enhance
