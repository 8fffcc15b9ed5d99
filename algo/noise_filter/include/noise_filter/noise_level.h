// From a noise curve and a correction factor to the noise level at each brightness.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "runtime/plane.h"
#include "runtime/row_split.h"

namespace pixtune::noise_filter {

inline constexpr int kCurvePoints = 256;

// Strengths and correction factors count in 128ths.
inline constexpr int kUnitShift = 7;
inline constexpr int kUnit = 1 << kUnitShift;

// The noise's standard deviation in 16ths of a sample step, at each 8-bit brightness. Entries come
// from files: one that is negative counts as 0.
using NoiseCurve = std::span<const int32_t, kCurvePoints>;
// The same curve where every entry counts as unsigned.
using UnsignedNoiseCurve = std::span<const uint32_t, kCurvePoints>;
inline constexpr int kCurveShift = 4;

// Noise levels in sample steps, by 8-bit brightness.
class NoiseLevels {
public:
    // The curve times the correction factor.
    static NoiseLevels Scaled(NoiseCurve curve, int noiseCorrect);

    // The curve times the whole part of the correction factor: below 128 every level is 0.
    static NoiseLevels WholeMultiple(NoiseCurve curve, int noiseCorrect);
    static NoiseLevels WholeMultiple(UnsignedNoiseCurve curve, int noiseCorrect);

    // The same, limited to what a signed 16-bit level holds.
    static NoiseLevels WholeMultiple16(NoiseCurve curve, int noiseCorrect);

    [[nodiscard]] int64_t operator[](int brightness) const { return levels_[brightness]; }
    [[nodiscard]] int64_t Max() const { return max_; }

    // The level at each of `count` box means. A `Level` must hold Max().
    template <class T, class Level>
    void LookUp(const T* means, int count, Level* levels) const {
        for (int x = 0; x < count; ++x) levels[x] = static_cast<Level>(levels_[means[x]]);
    }

private:
    template <class Entry>
    NoiseLevels(std::span<const Entry, kCurvePoints> curve, int noiseCorrect, int64_t limit);

    std::array<int64_t, kCurvePoints> levels_{};
    int64_t max_ = 0;
};

// The level of NoiseLevels::WholeMultiple16 at every pixel of a plane of box means.
void DENOISE_SigmaMap8(const Workers& workers, Plane<const uint8_t> means, Plane<int16_t> levels,
                       NoiseCurve curve, int noiseCorrect);
void DENOISE_SigmaMap16(const Workers& workers, Plane<const uint16_t> means, Plane<int16_t> levels,
                        NoiseCurve curve, int noiseCorrect);

}  // namespace pixtune::noise_filter
