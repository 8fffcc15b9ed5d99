// What every resampler is given, and the geometry they share.
#pragma once

#include <cstdint>

#include "kraisp_superres.h"
#include "runtime/arithmetic.h"
#include "runtime/row_split.h"

namespace pixtune::superres {

// 16-bit samples are always Mono12.
template <class T>
inline constexpr int kMaxSample = MaxSample(sizeof(T) == 1 ? 8 : 12);

constexpr int32_t SUPERRES_EvenFloor(int32_t value) {
    return value & ~1;
}

constexpr KRAISP_SIZE ScaledSize(KRAISP_SIZE region, int32_t scale) {
    const auto scaled = [scale](int64_t side) {
        return SUPERRES_EvenFloor(static_cast<int32_t>(side * kUnitScale / scale));
    };
    return {scaled(region.nWidth), scaled(region.nHeight)};
}

// Where an output row or column takes its taps along one side of the region.
template <class Phase>
struct SourcePosition {
    int firstTap;
    Phase phase;  // how far the sample lies past the second tap
};

// The position `phase` past `pixel`. A sample whose taps would leave the side moves to the nearest
// pixel whose taps do not.
template <class Phase>
constexpr SourcePosition<Phase> KeepInside(int64_t pixel, Phase phase, int side) {
    const int64_t kept = std::clamp<int64_t>(pixel, 1, side - 3);
    return {static_cast<int>(kept - 1), kept == pixel ? phase : 0};
}

struct ResampleJob {
    KRAISP_IMAGE src;
    KRAISP_ROI_RECT region;
    KRAISP_IMAGE dst;
    int32_t scale;
    Workers workers;
    MemoryBlock scratch;  // at least kScratchPerColumn for each column of the largest image

    // Calls body(region of a source plane, destination plane).
    template <class T, int Channels, class Body>
    void ForPlanes(Body body) const {
        for (int index = 0; index < DescribeDataType(src.enDataType).Planes(); ++index) {
            const auto plane = Plane<const T, Channels>::Dense(
                static_cast<const T*>(src.pPlane[index]), src.Size());
            body(plane.Crop(region), PlaneOf<T, Channels>(dst, index));
        }
    }
};

// The work area has two bytes for each pixel of the largest image.
inline constexpr int kScratchPerPixel = 2;
inline constexpr int kScratchPerColumn = kScratchPerPixel * kMinSide;

}  // namespace pixtune::superres
