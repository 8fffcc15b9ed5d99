// The weight tables of the floating-point resampler.
#include <new>

#include "four_tap.h"
#include "runtime/memory_plan.h"

namespace pixtune::superres {
namespace {

// Lays out, fills and measures the area that holds the state and one set of four weights for each
// output column and row. Locate4Tap gives the phase for the tables here and the first tap for the
// resampling loop, so weights and samples match only while both use the same scale and side.
struct Area {
    SuperRes4TapState* state;
    TapWeights* columnWeights;
    TapWeights* rowWeights;
};

Area PlanArea(MemoryPlan& plan, KRAISP_SIZE output) {
    return {.state = plan.Take<SuperRes4TapState>(1),
            .columnWeights = plan.Take<TapWeights>(output.nWidth),
            .rowWeights = plan.Take<TapWeights>(output.nHeight)};
}

// Fills the table of one side.
void SUPERRES_BuildWeights4Tap(std::span<TapWeights> table, int side, Filter filter,
                               const Workers& workers) {
    const int entries = static_cast<int>(table.size());
    // An entry depends on its own index alone, so the pool can fill the table in any order.
    ForRows(workers, entries, Grain4Tap(workers, entries), [&](int first, int count, int) {
        for (int index = first; index < first + count; ++index) {
            // The first tap lies one pixel before the located one: phase 0.5 puts it at -1.5.
            table[index] = PhaseWeights(-(Locate4Tap(index, filter.Scale, side).phase + 1), filter);
        }
    });
}

}  // namespace

SourcePosition<float> Locate4Tap(int index, int32_t scale, int side) {
    // Pixel centres are aligned: those of the output fall in the middle of the area they stand for.
    const float position =
        (static_cast<float>(index) + 0.5F) * static_cast<float>(scale) * 0.001F - 0.5F;
    // The cast drops the fraction, which then becomes the phase. At scale 2000, output 3 lies at
    // 3.5 * 2 - 0.5 = 6.5, so pixel 6 and phase 0.5.
    const auto pixel = static_cast<int64_t>(position);
    return KeepInside(pixel, position - static_cast<float>(pixel), side);
}

uint64_t SUPERRES_Tables4TapGetSize(KRAISP_SIZE maxSize) {
    // Measured at unit scale, where the output is as large as the region; larger scales shrink it
    // and need less.
    return MeasurePlan(PlanArea, ScaledSize(maxSize, kUnitScale));
}

const SuperRes4TapState* SUPERRES_InitTables4Tap(KRAISP_SIZE region, Filter filter,
                                                 const Workers& workers, MemoryBlock area) {
    const KRAISP_SIZE output = ScaledSize(region, filter.Scale);
    MemoryPlan plan(area);
    const auto [state, columnWeights, rowWeights] = PlanArea(plan, output);
    SUPERRES_BuildWeights4Tap(std::span(columnWeights, output.nWidth), region.nWidth, filter,
                              workers);
    SUPERRES_BuildWeights4Tap(std::span(rowWeights, output.nHeight), region.nHeight, filter,
                              workers);
    return new (state) SuperRes4TapState{region, filter, columnWeights, rowWeights};
}

}  // namespace pixtune::superres
