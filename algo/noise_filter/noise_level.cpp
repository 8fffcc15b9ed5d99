// Tables and maps of noise levels.
#include "noise_filter/noise_level.h"

#include <algorithm>

namespace pixtune::noise_filter {
namespace {

// Turns a noise curve into a table of 256 levels and maps planes of box means through it. The
// factories differ in how they round the correction factor and where they cap a level, and one
// private constructor does the arithmetic. The map functions build their table once, before the
// rows are split, and the workers only read it. Means index the table unchecked, so 16-bit means
// must not exceed 255.
constexpr int WholeUnits(int factor) {
    return factor / kUnit * kUnit;
}

template <class T>
void SigmaMap(const Workers& workers, Plane<const T> means, Plane<int16_t> levels,
              const NoiseLevels& table) {
    ForRows(workers, means.height, [&](int first, int count, int /*worker*/) {
        for (int y = first; y < first + count; ++y) {
            table.LookUp(means.Row(y), means.width, levels.Row(y));
        }
    });
}

}  // namespace

template <class Entry>
NoiseLevels::NoiseLevels(std::span<const Entry, kCurvePoints> curve, int noiseCorrect,
                         int64_t limit) {
    for (int i = 0; i < kCurvePoints; ++i) {
        // The fraction is dropped before the multiplication: an entry of 100 gives 6, and a factor
        // of 200 then gives 9, or 6 once rounded down to 128. 64 bits hold the product of any
        // entry and factor.
        const int64_t sigma = std::max<int64_t>(curve[i], 0) >> kCurveShift;
        levels_[i] = std::min(sigma * noiseCorrect >> kUnitShift, limit);
        max_ = std::max(max_, levels_[i]);
    }
}

NoiseLevels NoiseLevels::Scaled(NoiseCurve curve, int noiseCorrect) {
    return {curve, noiseCorrect, INT64_MAX};
}

NoiseLevels NoiseLevels::WholeMultiple(NoiseCurve curve, int noiseCorrect) {
    return {curve, WholeUnits(noiseCorrect), INT64_MAX};
}

NoiseLevels NoiseLevels::WholeMultiple(UnsignedNoiseCurve curve, int noiseCorrect) {
    return {curve, WholeUnits(noiseCorrect), INT64_MAX};
}

NoiseLevels NoiseLevels::WholeMultiple16(NoiseCurve curve, int noiseCorrect) {
    // The cap keeps the cast to int16_t in LookUp from changing a level.
    return {curve, WholeUnits(noiseCorrect), INT16_MAX};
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
