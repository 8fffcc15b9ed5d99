// For tests that go through the exports. Each of them runs in a TemporaryHome of its own.
#pragma once

#include <gmock/gmock.h>

#include "Tools/ApiStatus.h"
#include "host/camera_file.h"
#include "host/handle.h"
#include "host/home.h"
#include "host/scene.h"
#include "support/image.h"
#include "support/status.h"

namespace pixtune::test {

// Nothing here ties pixelType to T and Channels, so the caller has to pass the one that describes
// the samples.
template <class T, int Channels>
host::Frame ToFrame(const Image<T, Channels>& image, uint32_t pixelType) {
    const auto* const bytes = reinterpret_cast<const uint8_t*>(image.Data());
    return {static_cast<uint32_t>(image.Width()),
            static_cast<uint32_t>(image.Height()),
            pixelType,
            {bytes, bytes + image.Bytes()}};
}

// The result points into the frame's bytes, so the frame must outlive it.
template <class T, int Channels = 1>
Plane<const T, Channels> ViewOf(const host::Frame& frame) {
    // An image of 4 x 2 pixels with three 16-bit channels must hold 48 bytes. A mismatch fails the
    // test, but the view is still returned.
    EXPECT_EQ(frame.bytes.size(), sizeof(T) * Channels * frame.width * frame.height);
    return Plane<const T, Channels>::Dense(
        reinterpret_cast<const T*>(frame.bytes.data()),
        {static_cast<int32_t>(frame.width), static_cast<int32_t>(frame.height)});
}

}  // namespace pixtune::test
