// The six-axis adjustment. Sorting a colour's channels puts it in one of six sectors, between a
// primary axis (its largest channel) and a secondary one (its two largest). It then holds
// max - mid of the primary and mid - min of the secondary, and each share is turned and faded by
// the setting of its axis.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "kraisp_color.h"
#include "runtime/cpu_level.h"
#include "stages/pixel_map.h"

namespace pixtune::color {

// False for NaN.
bool AxesInRange(const SixAxisSettings& axes);

// The Calculate mode works in fixed point and the table in floats: they may differ by one level.
void COLOR_SixAxisCalcApply(const ByteFrames& frames, const SixAxisSettings& axes,
                            const Workers& workers);
void COLOR_BuildSixAxisLut(const SixAxisSettings& axes, uint8_t* table, const Workers& workers);

// The adjustment of colours in 0..1, neither rounded nor limited.
void COLOR_BuildSixAxisMap(std::span<const Rgb<float>> colors, const SixAxisSettings& axes,
                           Rgb<float>* mapped);

// What the arithmetic needs of an axis: floats, or integers with kAxisFractionBits.
template <class T>
struct AxisTerms {
    T turn;
    T fade;  // 1 - Saturation
};
template <class T>
using SixAxisTerms = std::array<AxisTerms<T>, kAxes>;

inline constexpr int kAxisFractionBits = 20;

// The secondary axis that lies opposite a channel's own: cyan for red.
constexpr int OppositeAxis(int channel) {
    return kChannels + channel;
}

// The adjustment on the start of a run. Returns the pixels it has done.
template <class T>
int AdjustAxesVectors(CpuPath path, const ByteRun& run, const SixAxisTerms<T>& terms);

}  // namespace pixtune::color
