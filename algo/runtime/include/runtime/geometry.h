// Sizes and regions, in pixels.
#pragma once

#include <cstdint>

namespace pixtune {

struct KRAISP_SIZE {
    int32_t nWidth;
    int32_t nHeight;

    bool operator==(const KRAISP_SIZE&) const = default;
};

struct KRAISP_ROI_RECT {
    int32_t nX;
    int32_t nY;
    int32_t nWidth;
    int32_t nHeight;

    [[nodiscard]] constexpr KRAISP_SIZE Size() const { return {nWidth, nHeight}; }
    bool operator==(const KRAISP_ROI_RECT&) const = default;
};

// Whether both sides are at least `minSide` and neither passes that of `limit`.
constexpr bool SizeFits(KRAISP_SIZE size, int minSide, KRAISP_SIZE limit) {
    return size.nWidth >= minSide && size.nHeight >= minSide && size.nWidth <= limit.nWidth &&
           size.nHeight <= limit.nHeight;
}

// Whether `region` lies inside `image` and both its sides are at least `minSide`.
constexpr bool RegionFits(const KRAISP_ROI_RECT& region, int minSide, KRAISP_SIZE image) {
    return region.nX >= 0 && region.nY >= 0 && region.nWidth >= minSide &&
           region.nHeight >= minSide && int64_t{region.nX} + region.nWidth <= image.nWidth &&
           int64_t{region.nY} + region.nHeight <= image.nHeight;
}

}  // namespace pixtune
