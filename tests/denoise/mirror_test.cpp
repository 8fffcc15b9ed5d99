/*
 * Pads a small RGB image and checks each output sample against hand-written tables of source
 * columns and rows.
 */
#include "mirror.h"

#include <gtest/gtest.h>

#include "support/image.h"

namespace pixtune::denoise {
namespace {

TEST(Mirror, ReflectsWholePixelsWithoutRepeatingTheEdge) {
    using Rgb = test::Image<uint8_t, 3>;
    const auto image =
        Rgb::Generate(4, 3, [](int x, int y, int c) { return 100 * c + 10 * y + x; });
    const Rgb padded(8, 7);
    DENOISE_PadImageRgb8(image.View(), padded.View());

    // The padding splits evenly, two on each side: column -1 takes source column 1, and column 4
    // takes column 2.
    const int columns[] = {2, 1, 0, 1, 2, 3, 2, 1};
    const int rows[] = {2, 1, 0, 1, 2, 1, 0};
    EXPECT_TRUE(SameSamples(padded, Rgb::Generate(8, 7, [&](int x, int y, int c) {
                                return image.At(columns[x], rows[y], c);
                            })));
}

}  // namespace
}  // namespace pixtune::denoise
