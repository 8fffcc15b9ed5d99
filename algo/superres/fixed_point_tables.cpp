// The distance table and the phase table of the fixed-point resamplers.
#include <algorithm>
#include <new>
#include <numeric>
#include <utility>

#include "fixed_point.h"
#include "runtime/memory_plan.h"

namespace pixtune::superres {
namespace {

constexpr int kDistances = 2 * kStepsPerPixel + 1;
constexpr int kMaxPhases = kStepsPerPixel / kPhaseTableScaleStep;

std::pair<SuperResFixedState*, int16_t*> PlanDistanceArea(MemoryPlan& plan) {
    return {plan.Take<SuperResFixedState>(1), plan.Take<int16_t>(kDistances)};
}

std::pair<SuperResQ11State*, FixedWeights*> PlanPhaseArea(MemoryPlan& plan) {
    return {plan.Take<SuperResQ11State>(1), plan.Take<FixedWeights>(kMaxPhases + 1)};
}

// The position of output `index` in the region, in steps.
int64_t PositionOf(int index, int32_t scale) {
    return ((2 * int64_t{index} + 1) * scale - kStepsPerPixel) / 2;
}

// The distance of the first tap from a sample at `phase`, in pixels.
float FirstTapAt(int phase) {
    return static_cast<float>(-phase - kStepsPerPixel) / kStepsPerPixel;
}

int16_t ToFixed(float weight) {
    return static_cast<int16_t>(weight * (1 << kWeightBits));
}

FixedWeights FixedWeightsAt(int phase, Filter filter) {
    const TapWeights weights = PhaseWeights(FirstTapAt(phase), filter);
    FixedWeights fixed;
    std::transform(weights.begin(), weights.end(), fixed.begin(), ToFixed);
    return fixed;
}

// One entry of the distance table serves the outer taps of both sides. The Lanczos kernel does not
// sum to 1 and its last weight makes up the difference, so there each side must carry half.
float OuterWeight(float lastWeight, float firstTap, Filter filter) {
    if (filter.InterMethod != kLanczos) return lastWeight;
    const float mirroredFirstTap = -(firstTap + (kTaps - 1));
    return (lastWeight + PhaseWeights(mirroredFirstTap, filter)[0]) / 2;
}

}  // namespace

SourcePosition<int> LocateFixed(int index, int32_t scale, int side) {
    const int64_t position = PositionOf(index, scale);
    return KeepInside(position / kStepsPerPixel, static_cast<int>(position % kStepsPerPixel), side);
}

uint64_t SUPERRES_TablesFixedGetSize() {
    return MeasurePlan(PlanDistanceArea);
}

uint64_t SUPERRES_TablesQ11GetSize() {
    return MeasurePlan(PlanPhaseArea);
}

const SuperResFixedState* SUPERRES_InitTablesFixed(Filter filter, MemoryBlock area) {
    MemoryPlan plan(area);
    const auto [state, table] = PlanDistanceArea(plan);
    for (int distance = 0; distance <= kStepsPerPixel; ++distance) {
        const float firstTap = FirstTapAt(kStepsPerPixel - distance);
        const TapWeights weights = PhaseWeights(firstTap, filter);
        table[distance] = ToFixed(weights[2]);
        table[kStepsPerPixel + distance] = ToFixed(OuterWeight(weights[3], firstTap, filter));
    }
    return new (state) SuperResFixedState{table};
}

const SuperResQ11State* SUPERRES_InitTablesQ11(KRAISP_SIZE region, Filter filter,
                                               MemoryBlock area) {
    MemoryPlan plan(area);
    const auto [state, table] = PlanPhaseArea(plan);
    const int phaseCount = kMaxPhases / std::gcd(filter.Scale / kPhaseTableScaleStep, kMaxPhases);
    for (int index = 1; index <= phaseCount; ++index) {
        const auto phase = static_cast<int>(PositionOf(index, filter.Scale) % kStepsPerPixel);
        table[index - 1] = FixedWeightsAt(phase, filter);
    }
    table[phaseCount] = FixedWeightsAt(0, filter);
    return new (state) SuperResQ11State{.filter = filter,
                                        .output = ScaledSize(region, filter.Scale),
                                        .phaseCount = phaseCount,
                                        .phaseTable = std::span(table, phaseCount + 1)};
}

}  // namespace pixtune::superres
