// Between 8-bit RGB and the spaces in which its noise is measured and removed. In each, channel 0
// is the brightness, and channels 1 and 2 are colour differences about 0.
#pragma once

#include <array>
#include <cstdint>

#include "kraisp_denoise.h"
#include "runtime/image.h"
#include "runtime/memory_plan.h"
#include "runtime/plane.h"

namespace pixtune::denoise {

inline constexpr int kColorChannels = 3;

// What a value of `channel` needs added to index a noise curve.
constexpr float CurveOffset(int channel) {
    return channel == 0 ? 0.0F : 127.5F;
}

template <class T>
using ColorPlanes = std::array<Plane<T>, kColorChannels>;

// The planes of a planar RGB image, all with its first stride.
template <class T>
ColorPlanes<T> ColorPlanesOf(const KRAISP_IMAGE& image) {
    ColorPlanes<T> planes;
    for (int c = 0; c < kColorChannels; ++c) {
        planes[c] = Plane<T>{static_cast<T*>(image.pPlane[c]), image.nStride[0], image.nWidth,
                             image.nHeight};
    }
    return planes;
}

inline ColorPlanes<float> TakeColorPlanes(MemoryPlan& plan, KRAISP_SIZE size) {
    ColorPlanes<float> planes;
    for (Plane<float>& plane : planes) plane = plan.TakePlane<float>(size.nWidth, size.nHeight);
    return planes;
}

// The RGB side gives the size.
void ConvertFromRgb(ColorSpace space, const ColorPlanes<const uint8_t>& rgb,
                    const ColorPlanes<float>& channels);
void ConvertFromRgb(ColorSpace space, Plane<const uint8_t, 3> rgb,
                    const ColorPlanes<float>& channels);

// Results are limited to 0..255 and truncated.
void ConvertToRgb(ColorSpace space, const ColorPlanes<float>& channels,
                  const ColorPlanes<uint8_t>& rgb);
void ConvertToRgb(ColorSpace space, const ColorPlanes<float>& channels, Plane<uint8_t, 3> rgb);

}  // namespace pixtune::denoise
