// Tables and maps of noise levels.
#include "noise_filter/noise_level.h"

#include <algorithm>

namespace pixtune::noise_filter {
namespace {

template <class T>
void SigmaMap(const Workers& workers, Plane<const T> means, Plane<int16_t> levels,
              const NoiseLevels& table) {
    ForRows(workers, means.height, [&](int first, int count, int /*worker*/) {
        for (int y = first; y < first + count; ++y) {
            for (int x = 0; x < means.width; ++x) levels.Row(y)[x] = table[means.Row(y)[x]];
        }
    });
}

}  // namespace

NoiseLevels NoiseLevels::Scaled(NoiseCurve curve, int noiseCorrect) {
    NoiseLevels result;
    for (int i = 0; i < kCurvePoints; ++i) {
        const int64_t sigma = std::max(curve[i], 0) >> kCurveShift;
        result.levels_[i] = sigma * noiseCorrect >> kUnitShift;
    }
    return result;
}

NoiseLevels NoiseLevels::WholeMultiple(NoiseCurve curve, int noiseCorrect) {
    return Scaled(curve, noiseCorrect / kUnit * kUnit);
}

NoiseLevels NoiseLevels::WholeMultiple16(NoiseCurve curve, int noiseCorrect) {
    NoiseLevels result = WholeMultiple(curve, noiseCorrect);
    for (int64_t& level : result.levels_) level = std::min<int64_t>(level, INT16_MAX);
    return result;
}

int64_t NoiseLevels::Max() const {
    return *std::max_element(levels_.begin(), levels_.end());
}

void DENOISE_SigmaMap8(const Workers& workers, Plane<const uint8_t> means, Plane<int16_t> levels,
                       NoiseCurve curve, int noiseCorrect) {
    SigmaMap(workers, means, levels, NoiseLevels::WholeMultiple16(curve, noiseCorrect));
}

void DENOISE_SigmaMap16(const Workers& workers, Plane<const uint16_t> means, Plane<int16_t> levels,
                        NoiseCurve curve, int noiseCorrect) {
    SigmaMap(workers, means, levels, NoiseLevels::WholeMultiple16(curve, noiseCorrect));
}

}  // namespace pixtune::noise_filter
