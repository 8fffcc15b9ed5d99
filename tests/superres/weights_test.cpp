// The phase rule.
#include <gmock/gmock.h>

#include "fixed_point.h"
#include "four_tap.h"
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
        // The squares add up to 1/36 + 16/36 + 1/36 = 1/2, the gain for scale 2000.
        EXPECT_THAT(PhaseWeights(-1, {method, 2000}), Near({1 / 6.0F, 2 / 3.0F, 1 / 6.0F, 0}));
    }
    // Half way between two pixels, halving is plain binning.
    EXPECT_THAT(PhaseWeights(-1.5F, {kBicubic, 2000}), Near({0, 0.5F, 0.5F, 0}));

    // Lanczos sums to 64 sqrt(2) / (9 pi^2) there. Its outer weight a solves
    // a^2 + (sum / 2 - a)^2 = 1 / 4, and the last tap takes the excess.
    const float sum = 1.018952F;
    // Of the two roots this is the smaller, about 0.00957, which leaves about 0.49991 for each
    // inner weight. The larger root would swap the two.
    const float outer = (sum - std::sqrt(2 - sum * sum)) / 4;
    EXPECT_THAT(PhaseWeights(-1.5F, {kLanczos, 2000}),
                Near({outer, sum / 2 - outer, sum / 2 - outer, outer + 1 - sum}));
}

// The phase rule at the first tap x0, worked step by step in single precision: the kernel, as
// much of the sine basis as cancels its first moment, the cosine basis with the coefficient that
// sets the noise gain to 1000 / Scale, and a last weight that makes the sum 1.
TapWeights PhaseRuleByHand(float x0, Interpolation method, int scale) {
    constexpr float kPi = 3.1415927F;
    constexpr float kEpsilon = 1.1920929e-7F;
    const auto kernel = [&](float x) -> float {
        const float m = std::abs(x);
        if (m >= 2) return 0;
        if (method == kLanczos) {
            const float a = kPi * x;
            // With epsilon in both parts this is 1 at x = 0 rather than 0 / 0.
            return (2 * std::sin(a) * std::sin(0.5F * a) + kEpsilon) / (a * a + kEpsilon);
        }
        const float cube = m * (m * m);
        // The pieces meet at 0 for m = 1, and the outer one returns to 0 at m = 2. Half way
        // between pixels they give 0.5625 and -0.0625.
        return m < 1 ? 1.5F * cube - 2.5F * (m * m) + 1 : -0.5F * cube + 2.5F * (m * m) - 4 * m + 2;
    };
    // Angles are formed in double and rounded once.
    const auto quarterWave = [](float x) { return static_cast<float>(1.5707963267948966 * x); };
    const auto halfWave = [](float x) { return static_cast<float>(3.141592653589793 * x); };
    // Over four taps one pixel apart, within two pixels of the position, this basis and the cosine
    // one each sum to 0. Adding them moves the first moment or the noise gain but leaves the sum
    // of the weights alone.
    const auto sine = [&](float x) {
        if (std::abs(x) >= 2) return 0.0F;
        return 0.6666667F * std::sin(quarterWave(x)) + 0.33333334F * std::sin(halfWave(x));
    };
    const auto cosine = [&](float x) {
        if (std::abs(x) >= 2) return 0.0F;
        return 0.5F * std::cos(quarterWave(x)) + 0.5F * std::cos(halfWave(x));
    };

    float kernelMoment = 0;
    float sineMoment = 0;
    float cosineMoment = 0;
    for (int j = 0; j < kTaps; ++j) {
        const float x = x0 + static_cast<float>(j);
        kernelMoment += kernel(x) * x;
        sineMoment += sine(x) * x;
        cosineMoment += cosine(x) * x;
    }
    const float c = sineMoment == 0 ? 0 : -(kernelMoment / sineMoment);
    // Removes the moment of the cosine basis too, so that b can be added in any amount without
    // moving the centre. A sine moment of 0 drops both corrections instead of dividing by it.
    const float d = sineMoment == 0 ? 0 : -(cosineMoment / sineMoment);
    TapWeights w{};
    TapWeights b{};
    for (int j = 0; j < kTaps; ++j) {
        const float x = x0 + static_cast<float>(j);
        w[j] = sine(x) * c + kernel(x);
        b[j] = sine(x) * d + cosine(x);
    }

    // The squares of w + lambda * b add up to a quadratic in lambda; less the target, its root is
    // the amount wanted.
    const float target = 1000.0F / static_cast<float>(scale);
    float quadratic = 0;
    float linear = 0;
    float constant = 0;
    for (int j = 0; j < kTaps; ++j) {
        quadratic += b[j] * b[j];
        linear += 2 * w[j] * b[j];
        constant += w[j] * w[j];
    }
    constant -= target;
    const float discriminant = linear * linear - 4 * quadratic * constant;
    // Bicubic at x0 = -1 and scale 2000 has w = {0, 1, 0, 0} and b = {-0.5, 1, -0.5, 0}, so the
    // coefficients are 1.5, 2 and 0.5 and lambda is (1 - 2) / 3 = -1/3: weights 1/6, 2/3, 1/6, 0.
    // Without a real root, lambda 0 leaves the centred kernel.
    const float lambda = discriminant >= 0 && quadratic > 0
                             ? (std::sqrt(discriminant) - linear) / (2 * quadratic)
                             : 0;
    TapWeights weights{};
    for (int j = 0; j < 3; ++j) weights[j] = b[j] * lambda + w[j];
    // The weights are compared exactly, so the order of these subtractions matters, as does the
    // grouping elsewhere in this function.
    weights[3] = ((1 - weights[0]) - weights[1]) - weights[2];
    return weights;
}

// Every entry of a table, bit for bit: its position, the phase there and the weights of that phase.
TEST(SuperResWeights, EveryEntryFollowsThePhaseRuleToTheLastBit) {
    constexpr int kSide = 997;
    for (const Interpolation method : {kBicubic, kLanczos}) {
        for (const int scale : {1001, 1193, 1370, 1500, 2000, 2457, 2800}) {
            const int outputs = ScaledSize({kSide, kSide}, scale).nWidth;
            for (int i = 0; i < outputs; ++i) {
                const float r =
                    (static_cast<float>(i) + 0.5F) * static_cast<float>(scale) * 0.001F - 0.5F;
                const int t = static_cast<int>(r);
                // Entry 3 at scale 1500 has r = 4.75, hence t = 4, phase 0.75 and taps 3 to 6.
                // Where t - 1 to t + 2 would leave the image, the taps are clamped and the phase
                // is 0.
                const float phase = t > 0 && t <= kSide - 3 ? r - static_cast<float>(t) : 0;
                const SourcePosition<float> position = Locate4Tap(i, scale, kSide);
                ASSERT_EQ(position.firstTap, std::clamp(t, 1, kSide - 3) - 1) << scale << ", " << i;
                ASSERT_EQ(position.phase, phase) << scale << ", " << i;
                ASSERT_EQ(PhaseWeights(-(phase + 1), {method, scale}),
                          PhaseRuleByHand(-(phase + 1), method, scale))
                    << "method " << method << ", " << scale << ", entry " << i;
            }
        }
    }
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
            // One phase serves both lookups, so a difference can only come from the tables.
            const int phase = LocateFixed(index, scale, kSide).phase;
            ASSERT_EQ(byDistance->Weights(index, phase)[3], byPhase->Weights(index, phase)[3])
                << scale << ", " << phase;
        }
    }
}

}  // namespace
}  // namespace pixtune::superres
