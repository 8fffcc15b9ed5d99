// Runs the pipeline over a whole image, for CFA_H, CFA_NH, DDS and the cell R B / G G alike.
#pragma once

#include <algorithm>

#include "pipeline/pipeline.h"

namespace pixtune::cfa {

// Calls body(first, count, scratch) for bands that cover `rows`, with `bytes` of `memory` that no
// other running band has. `memory` is enough for at least one band.
template <class Body>
void ForBands(const Workers& workers, int rows, MemoryBlock memory, uint64_t bytes, Body body) {
    // The memory grows with the image, so a flat one may not have a slot for every worker. It is
    // then cut into as many bands as there are slots.
    const int slots = static_cast<int>(std::min<uint64_t>(memory.size() / bytes, workers.Count()));
    const bool slotPerWorker = slots == workers.Count();
    const int grain = slotPerWorker ? BandRows(workers, rows) : DivideUp(rows, slots);
    ForRows(workers, rows, grain, [&](int first, int count, int worker) {
        const int slot = slotPerWorker ? worker : first / grain;
        body(first, count, memory.subspan(slot * bytes, bytes));
    });
}

// The vector paths share the rows among the workers; the portable path stays on the calling thread.
template <class In, class Out>
void RunPipeline(const DemosaicJob& job, CpuPath path, const PipelineSteps<In>& steps) {
    const int width = job.size.nWidth;
    const int channels = job.format.channels;
    const auto output =
        Plane<Out>::Dense(static_cast<Out*>(job.destination), {width * channels, job.size.nHeight});
    PackFn<In, Out>* const pack = PackerFor<In, Out>(path, channels);

    const auto layOut = [&](MemoryPlan& plan, int firstRow) {
        return RowPipeline<In>(plan, job, steps, firstRow);
    };
    const auto runBand = [&](int first, int count, MemoryBlock scratch) {
        MemoryPlan plan(scratch);
        RowPipeline<In> pipeline = layOut(plan, first);
        for (int y = first; y < first + count; ++y) {
            pipeline.Advance(y);
            pack(pipeline.Row(y), 0, width, job.format.Shift(), output.Row(y));
        }
    };
    ForBands(path == CpuPath::kPortable ? Workers() : job.workers, output.height, job.workBuffer,
             MeasurePlan(layOut, 0), runBand);
}

}  // namespace pixtune::cfa
