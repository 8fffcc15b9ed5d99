/*
 * Interpolates one colour in a CLUT, separately for each output channel: four steps along red, two
 * along green and one along blue, then a change from node units to the caller's full scale.
 */
#include "stages/clut.h"

#include <algorithm>

namespace pixtune::color {
namespace {

float Lerp(float from, float to, float fraction) {
    return from + (to - from) * fraction;
}

}  // namespace

Rgb<float> COLOR_CLUTLookupFloat(const Clut& clut, const Rgb<float>& color, float factor) {
    const int last = clut.size - 1;
    const Rgb<float> position = Scaled(color, static_cast<float>(last));
    const Rgb<int> low = RgbCast<int>(position);
    // On the last node there is no upper neighbour, so it stands in for its own. With 17 nodes,
    // 1.0 gives position 16, low and high 16, and fraction 0.
    const Rgb<int> high = PerChannel([&](int c) { return std::min(low[c] + 1, last); });
    const Rgb<float> fraction = PerChannel([&](int c) { return position[c] - low[c]; });
    const float perUnit = 1.0F / clut.scale;
    return PerChannel([&](int c) {
        const auto alongRed = [&](int green, int blue) {
            return Lerp(clut.Node(c, low[kRed], green, blue), clut.Node(c, high[kRed], green, blue),
                        fraction[kRed]);
        };
        const auto alongGreen = [&](int blue) {
            return Lerp(alongRed(low[kGreen], blue), alongRed(high[kGreen], blue),
                        fraction[kGreen]);
        };
        return Lerp(alongGreen(low[kBlue]), alongGreen(high[kBlue]), fraction[kBlue]) * perUnit *
               factor;
    });
}

}  // namespace pixtune::color
