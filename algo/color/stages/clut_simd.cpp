// The vector form of a CLUT cell's polynomial. Neighbours may lie in different cells, so the lanes
// are the channels of one pixel.
#include "runtime/simd_targets.h"
#include "stages/clut.h"

#define HWY_TARGET_INCLUDE "stages/clut_simd.cpp"
#include <hwy/foreach_target.h>

#include "runtime/simd_ops.h"

HWY_BEFORE_NAMESPACE();
namespace pixtune::color::HWY_NAMESPACE {

namespace hn = hwy::HWY_NAMESPACE;

void EvaluateClutVectors(ByteRun run, const ClutPolynomials& polynomials) {
    using enum ClutCell::Term;
    const ClutPolynomials clut = polynomials;  // out of reach of the byte stores
    const hn::Full128<float> floats;
    const hn::Full128<int32_t> ints;
    const hn::Rebind<uint8_t, decltype(ints)> bytes;
    const auto levelsPerUnit = hn::Set(floats, clut.levelsPerUnit);
    const auto max = hn::Set(floats, kByteMax);
    const int red = run.blueFirst ? kBlue : kRed;
    const int blue = kBlue - red;

    float levels[kByteLevels];  // a load spreads over the lanes at no cost; a conversion does not
    for (int level = 0; level < kByteLevels; ++level) levels[level] = level;

    for (; run.count > 0; run = run.After(1)) {
        const ClutCell& cell = clut.CellOf(run.src[red], run.src[kGreen], run.src[blue]);
        const auto of = [&](ClutCell::Term term)
                            HWY_ATTR { return hn::LoadU(floats, cell.Of(term)); };
        const auto r = hn::Set(floats, levels[run.src[red]]);
        const auto g = hn::Set(floats, levels[run.src[kGreen]]);
        const auto b = hn::Set(floats, levels[run.src[blue]]);
        const auto withBlue = ((of(kRGB) * r + of(kGB)) * g + of(kRB) * r + of(kB)) * b;
        const auto value = withBlue + (of(kRG) * r + of(kG)) * g + of(kR) * r + of(k1);

        uint8_t result[4];
        const auto level = hn::ConvertTo(ints, hn::Min(value * levelsPerUnit, max));
        hn::StoreU(hn::DemoteTo(bytes, level), bytes, result);
        run.dst[red] = result[kRed];
        run.dst[kGreen] = result[kGreen];
        run.dst[blue] = result[kBlue];
    }
}

}  // namespace pixtune::color::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace pixtune::color {

void EvaluateClutVectors(CpuPath path, const ByteRun& run, const ClutPolynomials& clut) {
    PIXTUNE_SIMD_KERNEL(path, EvaluateClutVectors)(run, clut);
}

}  // namespace pixtune::color
#endif
