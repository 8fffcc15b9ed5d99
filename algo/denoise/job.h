// What a denoise kernel is given: checked images, and the profile's noise at the image's gain.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "color_space.h"
#include "profile/layout.h"
#include "runtime/image.h"
#include "runtime/memory_table.h"
#include "runtime/row_split.h"

namespace pixtune::denoise {

struct DenoiseJob {
    // Of one data type, size and stride, at least 8 x 8. They may be the same pixels.
    KRAISP_IMAGE source;
    KRAISP_IMAGE destination;
    int depth;

    // One for each channel of the image, with all of its points and none negative.
    std::array<StoredCurve, kColorChannels> curves;

    // From a profile of kKindLevels: its one standard deviation for all intensities.
    std::optional<int32_t> overallLevel;

    Workers workers;
    MemoryBlock scratch;

    template <class T, int Channels = 1>
    [[nodiscard]] Plane<const T, Channels> Source() const {
        return PlaneOf<const T, Channels>(source);
    }

    template <class T, int Channels = 1>
    [[nodiscard]] Plane<T, Channels> Destination() const {
        return PlaneOf<T, Channels>(destination);
    }
};

}  // namespace pixtune::denoise
