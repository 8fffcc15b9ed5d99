#include "dds/denoise.h"

#include <array>
#include <cstring>

namespace pixtune::cfa {
namespace {

using noise_filter::NoiseLevels;

static_assert(kNoiseCurvePoints == noise_filter::kCurvePoints);

// The vector paths divide deep data in single precision, in whole vectors that leave at least the
// last four columns. The picture depends on this bound.
int FloatColumns(int width, CpuPath path) {
    constexpr int kFewestIntegerColumns = 4;
    const int lanes = path == CpuPath::kAvx2 ? 16 : 8;
    return (width - kFewestIntegerColumns) / lanes * lanes;
}

// They do so as long as the curve entry and the level fit 16 bits, and the weighted sum 31.
int64_t MaxFloatLevel(int maxSample, int noiseCorrect) {
    const int ofLargestEntry =
        (UINT16_MAX >> noise_filter::kCurveShift) * (noiseCorrect >> noise_filter::kUnitShift);
    return std::min({ofLargestEntry, UINT16_MAX, INT32_MAX / noise_filter::kRayCount / maxSample});
}

}  // namespace

noise_filter::RayFilter MakeRayFilter(const DemosaicJob& job, CpuPath path,
                                      DdsNoiseCurve noiseCurve, const DdsDenoiseParams& params) {
    // The portable path reads the entries as signed, the vector paths as unsigned: an entry from
    // 2^31 is no noise to the one and a vast level to the others.
    std::array<int32_t, kNoiseCurvePoints> signedCurve;
    std::memcpy(signedCurve.data(), noiseCurve.data(), sizeof(signedCurve));

    const bool portable = path == CpuPath::kPortable;
    noise_filter::RayFilter filter{
        .levels = portable ? NoiseLevels::Scaled(signedCurve, params.NoiseCorrect)
                           : NoiseLevels::WholeMultiple(noiseCurve, params.NoiseCorrect),
        .depth = job.format.depth,
        .strength = params.DenoiseStrength};
    if (!portable && job.format.depth > 8) {
        filter.floatColumns = FloatColumns(job.size.nWidth, path);
        filter.maxFloatLevel = MaxFloatLevel(job.format.Max(), params.NoiseCorrect);
    }
    return filter;
}

}  // namespace pixtune::cfa
