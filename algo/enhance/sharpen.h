// Sharpening a region by an unsharp mask: each sample moves away from the mean around it. For Mono8
// and colour that mean is a Gaussian-like blur; for deeper and Bayer images it is a plain box over
// the samples of one colour. Both cost the same at every radius.
#pragma once

#include <cstdint>

#include "box_mean.h"
#include "runtime/memory_table.h"
#include "runtime/plane.h"
#include "settings.h"

namespace pixtune::enhance {

// The work block that any region up to `largest` needs, at any radius.
uint64_t SharpenWorkSize(KRAISP_SIZE largest);

// Sharpens every row but the first, each channel on its own.
template <int Channels>
void SharpenByBlur(Plane<const uint8_t, Channels> src, Plane<uint8_t, Channels> dst,
                   const EnhanceSettings& settings, MemoryBlock work);

// Sharpens the samples whose whole box lies inside the region.
template <class T>
void SharpenByBox(Plane<const T> src, Plane<T> dst, int depth, int step,
                  const EnhanceSettings& settings, MemoryBlock work);

template <class T, int Depth, int Step>
void ENHANCE_Sharpen(Plane<const T> src, Plane<T> dst, const EnhanceSettings& settings,
                     MemoryBlock work) {
    SharpenByBox(src, dst, Depth, Step, settings, work);
}

inline constexpr auto& ENHANCE_Sharpen8u = SharpenByBlur<1>;
inline constexpr auto& ENHANCE_SharpenPlane8u = SharpenByBlur<3>;  // one plane of packed pixels
inline constexpr auto& ENHANCE_Sharpen10u = ENHANCE_Sharpen<uint16_t, 10, kMonoStep>;
inline constexpr auto& ENHANCE_Sharpen12u = ENHANCE_Sharpen<uint16_t, 12, kMonoStep>;
inline constexpr auto& ENHANCE_Sharpen14u = ENHANCE_Sharpen<uint16_t, 14, kMonoStep>;
inline constexpr auto& ENHANCE_Sharpen16u = ENHANCE_Sharpen<uint16_t, 16, kMonoStep>;
inline constexpr auto& ENHANCE_SharpenBayer8 = ENHANCE_Sharpen<uint8_t, 8, kBayerStep>;
inline constexpr auto& ENHANCE_SharpenBayer10 = ENHANCE_Sharpen<uint16_t, 10, kBayerStep>;
inline constexpr auto& ENHANCE_SharpenBayer12 = ENHANCE_Sharpen<uint16_t, 12, kBayerStep>;
inline constexpr auto& ENHANCE_SharpenBayer14 = ENHANCE_Sharpen<uint16_t, 14, kBayerStep>;
inline constexpr auto& ENHANCE_SharpenBayer16 = ENHANCE_Sharpen<uint16_t, 16, kBayerStep>;

}  // namespace pixtune::enhance
