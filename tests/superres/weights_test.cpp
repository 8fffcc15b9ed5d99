// The phase rule.
#include <gmock/gmock.h>

#include "fixed_point.h"
#include "kraisp_superres.h"
#include "phase_weights.h"
#include "support/image.h"

namespace pixtune::superres {
namespace {

auto Near(const TapWeights& weights) {
    return testing::Pointwise(testing::FloatNear(1e-5F), weights);
}

TEST(SuperResWeights, HaveTheirClosedForms) {
    for (const Interpolation method : {kBicubic, kLanczos}) {
        EXPECT_THAT(PhaseWeights(-1, {method, 1000}), Near({0, 1, 0, 0}));
        EXPECT_THAT(PhaseWeights(-1, {method, 2000}), Near({1 / 6.0F, 2 / 3.0F, 1 / 6.0F, 0}));
    }
    // Half way between two pixels, halving is plain binning.
    EXPECT_THAT(PhaseWeights(-1.5F, {kBicubic, 2000}), Near({0, 0.5F, 0.5F, 0}));

    // Lanczos sums to 64 sqrt(2) / (9 pi^2) there. Its outer weight a solves
    // a^2 + (sum / 2 - a)^2 = 1 / 4, and the last tap takes the excess.
    const float sum = 1.018952F;
    const float outer = (sum - std::sqrt(2 - sum * sum)) / 4;
    EXPECT_THAT(PhaseWeights(-1.5F, {kLanczos, 2000}),
                Near({outer, sum / 2 - outer, sum / 2 - outer, outer + 1 - sum}));
}

TEST(SuperResWeights, BicubicOnesAreCentredAndHaveTheNoiseGainOfBinning) {
    for (int scale = 1000; scale <= 2400; scale += 100) {
        for (int step = 0; step < 50; ++step) {
            const float firstTap = -1 - step / 50.0F;
            const TapWeights weights = PhaseWeights(firstTap, {kBicubic, scale});
            double moment = 0;
            double noiseGain = 0;
            for (int tap = 0; tap < kTaps; ++tap) {
                moment += weights[tap] * (firstTap + tap);
                noiseGain += weights[tap] * weights[tap];
            }
            ASSERT_NEAR(moment, 0, 1e-5) << scale << ", " << firstTap;
            ASSERT_NEAR(noiseGain, 1000.0 / scale, 1e-5) << scale << ", " << firstTap;
        }
    }
}

TEST(SuperResWeights, BothFixedPointTablesHoldTheSameLastBicubicWeight) {
    const test::GuardedBuffer distanceArea(SUPERRES_TablesFixedGetSize());
    const test::GuardedBuffer phaseArea(SUPERRES_TablesQ11GetSize());
    constexpr int kSide = 1000;
    for (int scale = 1010; scale <= kMaxScale; scale += 20) {
        const Filter filter{kBicubic, scale};
        const SuperResFixedState* const byDistance =
            SUPERRES_InitTablesFixed(filter, {distanceArea.data(), distanceArea.size()});
        const SuperResQ11State* const byPhase =
            SUPERRES_InitTablesQ11({kSide, kSide}, filter, {phaseArea.data(), phaseArea.size()});
        for (int index = 1; index <= byPhase->phaseCount; ++index) {
            const int phase = LocateFixed(index, scale, kSide).phase;
            ASSERT_EQ(byDistance->Weights(index, phase)[3], byPhase->Weights(index, phase)[3])
                << scale << ", " << phase;
        }
    }
}

}  // namespace
}  // namespace pixtune::superres
