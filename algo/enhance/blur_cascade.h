// The blur along one line: three boxes in a row, which together come close to a Gaussian.
//
// A box is the running sum of a difference, so the cascade is three running sums of a third
// difference and costs the same at every radius. Step i feeds it sample i, with zeros beyond both
// ends of the line, and completes output i - Lead().
#pragma once

#include <array>

#include "settings.h"

namespace pixtune::enhance {

class BlurCascade {
public:
    static constexpr int kBoxes = 3;

    // The taps cover about 2 x radius + 1 samples. They grow in threes, so the radii 1 and 2, 4 and
    // 5, 7 and 8 and so on share a cascade.
    explicit BlurCascade(int radius);

    [[nodiscard]] int BoxWidth() const { return boxWidth_; }

    // Samples that an output's taps cover after it; as many or one fewer lie before it.
    [[nodiscard]] int Lead() const { return Taps() / 2; }

    // How far back the third difference reaches.
    [[nodiscard]] int History() const { return kBoxes * boxWidth_; }

    // What turns the sum of step `step` into a mean, on a line of `length` samples. It makes up for
    // the taps that fall outside the line, and is 0 for the steps before the first output.
    [[nodiscard]] float Scale(int step, int length) const;

private:
    [[nodiscard]] int Taps() const { return kBoxes * (boxWidth_ - 1) + 1; }
    [[nodiscard]] int TotalWeight() const { return boxWidth_ * boxWidth_ * boxWidth_; }
    [[nodiscard]] int WeightUpTo(int tap) const;
    void WeighBorder();

    int boxWidth_;

    // Entry k: the Gaussian's mass over one whole side of the taps and k samples of the other.
    std::array<float, kMaxRadius + 1> borderMass_{};
};

}  // namespace pixtune::enhance
