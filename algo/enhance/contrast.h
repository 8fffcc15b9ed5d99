// Contrast about the mean of a region.
#pragma once

#include "region_mean.h"
#include "runtime/memory_plan.h"
#include "runtime/plane.h"
#include "tone_table.h"

namespace pixtune::enhance {

// Moves each sample away from the mean by `gain` times its distance. Row 0 counts in the mean but
// is not changed, and packed channels share one mean.
template <int Depth, int Channels = 1>
void ENHANCE_Contrast(Plane<const SampleOf<Depth>, Channels> src,
                      Plane<SampleOf<Depth>, Channels> dst, float gain, MemoryBlock work) {
    const float mean = ENHANCE_Mean(src.Samples());
    void* const table = MemoryPlan(work).TakeBlock(ToneTableBytes(Depth)).data();
    FillToneTable<Depth>(table, [=](int level) {
        const auto value = static_cast<float>(level);
        return ClampSample<int>(value + (value - mean) * gain, MaxSample(Depth));
    });
    ENHANCE_LUTApply<Depth>(src, dst, table);
}

inline constexpr auto& ENHANCE_Contrast8u = ENHANCE_Contrast<8>;
inline constexpr auto& ENHANCE_ContrastRGB8 = ENHANCE_Contrast<8, 3>;
inline constexpr auto& ENHANCE_Contrast10u = ENHANCE_Contrast<10>;
inline constexpr auto& ENHANCE_Contrast12u = ENHANCE_Contrast<12>;
inline constexpr auto& ENHANCE_Contrast14u = ENHANCE_Contrast<14>;
inline constexpr auto& ENHANCE_Contrast16u = ENHANCE_Contrast<16>;

}  // namespace pixtune::enhance
