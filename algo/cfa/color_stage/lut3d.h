// The 3-D colour lookup table, interpolated trilinearly in single precision.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "kracfa.h"
#include "runtime/arithmetic.h"

namespace pixtune::cfa {

// Three cubes of nCLUTSize points a side, one for each channel. Cubes and axes both follow the
// stored order of the channels, and the last axis runs fastest. An entry of nCLUTScale stands for
// `max`.
class Lut3d {
public:
    Lut3d(const KRACFA_COLOR_STAGE_PARAM& param, int max)
        : cubes_(param.pCLUT),
          size_(param.nCLUTSize),
          max_(max),
          perSample_(1.0F / static_cast<float>(max)),
          perEntry_(1.0F / static_cast<float>(param.nCLUTScale)) {}

    // Replaces the first three samples of `pixel`.
    template <class T>
    void CFA_Lut3dTrilinear(T* pixel) const {
        const Interval first = Locate(pixel[0], size_ * size_);
        const Interval second = Locate(pixel[1], size_);
        const Interval third = Locate(pixel[2], 1);
        for (size_t c = 0; c < 3; ++c) {
            const int32_t* cube = cubes_ + c * size_ * size_ * size_;
            const float entry = Interpolate(cube, third, second, first);
            pixel[c] = ClampSample<T>(entry * perEntry_ * static_cast<float>(max_) + 0.5F, max_);
        }
    }

private:
    // The two grid points of an axis that enclose a sample, as offsets into a cube.
    struct Interval {
        size_t lower;
        size_t upper;
        float fraction;
    };

    [[nodiscard]] Interval Locate(int sample, size_t pitch) const {
        const int last = static_cast<int>(size_) - 1;
        const float position = static_cast<float>(sample) * perSample_ * static_cast<float>(last);
        const int lower = ClampSample<int>(position, last);
        return {lower * pitch, std::min(lower + 1, last) * pitch,
                position - static_cast<float>(lower)};
    }

    static float Interpolate(const int32_t* point) { return static_cast<float>(*point); }

    // Along the inner axes first, then along `axis`.
    template <class... Inner>
    static float Interpolate(const int32_t* origin, const Interval& axis, const Inner&... inner) {
        const float lower = Interpolate(origin + axis.lower, inner...);
        const float upper = Interpolate(origin + axis.upper, inner...);
        return lower + (upper - lower) * axis.fraction;
    }

    const int32_t* cubes_;
    size_t size_;
    int max_;
    float perSample_;
    float perEntry_;
};

}  // namespace pixtune::cfa
