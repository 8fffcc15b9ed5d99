#include "blur_cascade.h"

#include <cmath>
#include <numbers>

namespace pixtune::enhance {

// A box adds its width less one to the taps, and should add a third of 2 x radius + 1.
BlurCascade::BlurCascade(int radius) : boxWidth_((2 * radius + 1) / kBoxes + 1) {
    WeighBorder();
}

float BlurCascade::Scale(int step, int length) const {
    const int position = step - Lead();
    if (position < 0) return 0;
    if (length < 2 * Lead()) {
        // Taps may overhang both ends, so count those inside. With the reciprocal rounded up, the
        // truncated product is the exact quotient.
        const int inside = WeightUpTo(step) - WeightUpTo(step - length);
        return std::nextafter(1 / static_cast<float>(inside), 2.0F);
    }
    // An even number of taps has its centre half a sample after the output.
    if (position < Lead()) return 1 / borderMass_[Taps() % 2 == 0 ? position + 1 : position];
    if (position >= length - Lead()) return 1 / borderMass_[length - 1 - position];
    return 1 / static_cast<float>(TotalWeight());
}

// The sum of taps 0 to `tap`: the cascade's answer to a step, as a third difference of the
// tetrahedral numbers.
int BlurCascade::WeightUpTo(int tap) const {
    const auto tetrahedral = [&](int boxesBack) {
        const int n = tap + 1 - boxesBack * boxWidth_;
        return n > 0 ? n * (n + 1) * (n + 2) / 6 : 0;
    };
    return tetrahedral(0) - 3 * tetrahedral(1) + 3 * tetrahedral(2) - tetrahedral(3);
}

// Samples the Gaussian that has the cascade's variance and total weight.
void BlurCascade::WeighBorder() {
    const float variance = static_cast<float>(kBoxes * (boxWidth_ * boxWidth_ - 1)) / 12;
    const float peak =
        static_cast<float>(TotalWeight()) / std::sqrt(2 * std::numbers::pi_v<float> * variance);
    const bool hasCentreTap = Taps() % 2 != 0;
    const auto weightAt = [&](int tapsFromCentre) {
        const float distance = static_cast<float>(tapsFromCentre) - (hasCentreTap ? 0 : 0.5F);
        return std::exp(-(distance * distance) * (0.5F / variance)) * peak;
    };

    for (int k = Lead(); k >= (hasCentreTap ? 0 : 1); --k) borderMass_[0] += weightAt(k);
    for (int k = 1; k <= Lead(); ++k) borderMass_[k] = borderMass_[k - 1] + weightAt(k);
}

}  // namespace pixtune::enhance
