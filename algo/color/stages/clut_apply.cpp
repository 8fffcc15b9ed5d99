/*
 * Maps packed images through a CLUT. Bytes use one polynomial per grid cell, either directly on
 * the image or to fill the full table, with RunEvaluator supplying the same row function to both.
 * Deeper samples are interpolated between nodes on the calling thread. Each route has a portable
 * and a vector form, chosen by CPU path.
 */
#include "stages/clut_apply.h"

#include <algorithm>

#include "stages/full_table.h"

namespace pixtune::color {
namespace {

// The order of the operations decides the last bit, and with it a level now and then.
Rgb<uint8_t> Evaluate(const ClutPolynomials& clut, const Rgb<uint8_t>& color) {
    using enum ClutCell::Term;
    const ClutCell& cell = clut.CellOf(color[kRed], color[kGreen], color[kBlue]);
    // The polynomial takes whole levels from 0 to 255, not the place inside the cell.
    const float r = color[kRed];
    const float g = color[kGreen];
    const float b = color[kBlue];
    return PerChannel([&](int c) {
        const auto of = [&](ClutCell::Term term) { return cell.Of(term)[c]; };
        // Eight terms, factored by blue and then green. EvaluateClutVectors repeats this
        // expression step for step, so the two must be changed together.
        const float withBlue = ((of(kRGB) * r + of(kGB)) * g + of(kRB) * r + of(kB)) * b;
        const float value = withBlue + (of(kRG) * r + of(kG)) * g + of(kR) * r + of(k1);
        return ClampSample<uint8_t>(value * clut.levelsPerUnit, kByteMax);
    });
}

auto RunEvaluator(const ClutPolynomials& clut, CpuPath path) {
    // The polynomials are held by reference and must outlive the returned function.
    return [&clut, path](const ByteRun& run) {
        if (path == CpuPath::kPortable) {
            MapPixels(run, [&](const Rgb<uint8_t>& color) { return Evaluate(clut, color); });
        } else {
            EvaluateClutVectors(path, run, clut);
        }
    };
}

}  // namespace

void COLOR_CLUTCalcApplyScalar(const ByteFrames& frames, const ClutPolynomials& clut,
                               const Workers& /*workers*/) {
    // A default Workers takes the place of the caller's, whereas the scalar table build below does
    // use the pool.
    MapRows(frames, Workers(), RunEvaluator(clut, CpuPath::kPortable));
}

void COLOR_CLUTCalcApplyPacked(const ByteFrames& frames, const ClutPolynomials& clut,
                               const Workers& workers) {
    MapRows(frames, workers, RunEvaluator(clut, CurrentCpuPath()));
}

void COLOR_BuildFullLutScalar(const ClutPolynomials& clut, uint8_t* table, const Workers& workers) {
    BuildFullTable(table, workers, RunEvaluator(clut, CpuPath::kPortable));
}

void COLOR_BuildFullLutPacked(const ClutPolynomials& clut, uint8_t* table, const Workers& workers) {
    BuildFullTable(table, workers, RunEvaluator(clut, CurrentCpuPath()));
}

void COLOR_CLUTLookupList16u(const PackedFrames<uint16_t>& frames, const Clut& clut,
                             const PreparedClut& prepared, int max) {
    // Samples are brought to 0..1 and, with max as the factor, results come back in levels. The
    // vector path reads `prepared` instead of `clut`, so both must describe the same map.
    const auto interpolate = [clut, max, step = 1.0F / max](const Rgb<uint16_t>& color) {
        const Rgb<float> unit =
            PerChannel([&](int c) { return std::min<int>(color[c], max) * step; });
        const Rgb<float> result = COLOR_CLUTLookupFloat(clut, unit, max);
        return PerChannel([&](int c) { return ClampSample<uint16_t>(result[c], max); });
    };
    const CpuPath path = CurrentCpuPath();
    for (int y = 0; y < frames.src.height; ++y) {
        if (path == CpuPath::kPortable) {
            MapPixels(frames.Row(y), interpolate);
        } else {
            InterpolateClutVectors(path, frames.Row(y), prepared, max);
        }
    }
}

}  // namespace pixtune::color
