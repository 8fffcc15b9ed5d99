// Mirrored margins.
#include "padding.h"

#include "fixture.h"

namespace pixtune::cfa {
namespace {

constexpr int kMargin = 2;

// Sample (x, y) of the 4 x 4 interior is 10 y + x, up to `max`.
Mosaic Expected(int max) {
    static constexpr int kSource[] = {2, 1, 0, 1, 2, 3, 2, 1};
    return Mosaic::Generate(
        8, 8, [&](int x, int y) { return std::min(10 * kSource[y] + kSource[x], max); });
}

TEST(Padding, MirrorsWithoutRepeatingTheEdgeAndLimitsSamples) {
    const Mosaic source = Mosaic::Generate(4, 4, [](int x, int y) { return 10 * y + x; });
    const Mosaic padded(8, 8);
    for (int y = 0; y < padded.Height(); ++y) {
        CFA_MirrorPad(source.ConstView(), y - kMargin, &padded.At(kMargin, y), kMargin, 31);
    }
    EXPECT_TRUE(SameSamples(padded, Expected(31)));
}

}  // namespace
}  // namespace pixtune::cfa
