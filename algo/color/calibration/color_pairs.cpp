/*
 * Compares every pair once, in index order, and later comparisons see the colours already
 * replaced.
 */
#include "calibration/color_pairs.h"

namespace pixtune::color {

void RepairConflicts(const ColorPairs& pairs) {
    constexpr float kMaxStretch = 10;
    Rgb<float>* measured = pairs.measured;
    Rgb<float>* reference = pairs.reference;
    const auto correction = [&](int i) { return SquaredDistance(measured[i], reference[i]); };
    for (int i = 0; i < pairs.count; ++i) {
        for (int j = i + 1; j < pairs.count; ++j) {
            // References 0.5 apart over measurements 0.04 apart give 12.5, a conflict. The epsilon
            // keeps equal measurements from dividing by zero.
            const float stretch = Distance(reference[i], reference[j]) /
                                  (Distance(measured[i], measured[j]) + kFloatEpsilon);
            if (stretch <= kMaxStretch) continue;
            // On a tie the later pair is kept.
            const int kept = correction(j) > correction(i) ? i : j;
            measured[i] = measured[j] = measured[kept];
            reference[i] = reference[j] = reference[kept];
        }
    }
}

}  // namespace pixtune::color
