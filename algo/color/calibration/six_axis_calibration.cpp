/*
 * Fits six-axis settings so that a list of source colours lands near its targets. The byte lists
 * become floats in 0..1, conflicting pairs are repaired in both directions, and the references are
 * converted to Lab once, ahead of the search. The descent then tries settings, maps the sources
 * with each and scores them by the mean chroma difference.
 */
#include "calibration/six_axis_calibration.h"

#include <algorithm>
#include <array>
#include <bit>
#include <span>

#include "calibration/color_pairs.h"
#include "calibration/descent.h"
#include "calibration/lab.h"
#include "stages/six_axis.h"

namespace pixtune::color {
namespace {

using Parameters = std::array<float, 2 * kAxes>;  // the settings as the descent sees them

SixAxisSettings COLOR_SixAxisFit(std::span<const Rgb<float>> sources, const Lab* targets) {
    std::array<Rgb<float>, kMaxPairs> mapped{};
    const auto meanDifference = [&](const Parameters& parameters) {
        // Settings that the stage would refuse score as if they made everything black.
        const auto axes = std::bit_cast<SixAxisSettings>(parameters);
        // The map is built only for settings in range. The others still get a finite score, so the
        // descent can compare them and move on.
        if (AxesInRange(axes)) {
            COLOR_BuildSixAxisMap(sources, axes, mapped.data());
        } else {
            std::fill_n(mapped.begin(), sources.size(), Rgb<float>{});
        }
        float sum = 0;
        for (size_t j = 0; j < sources.size(); ++j) {
            sum += COLOR_CIEDE2000Chroma(COLOR_LinearRgbToLab(mapped[j]), targets[j]);
        }
        return sum / sources.size();
    };

    // The search starts from settings that change nothing: no tonal shift and a saturation factor
    // of 1.
    SixAxisSettings neutral{};
    neutral.fill({.Tonal = 0, .Saturation = 1});
    return std::bit_cast<SixAxisSettings>(
        Descend<double>(std::bit_cast<Parameters>(neutral), meanDifference));
}

}  // namespace

SixAxisSettings COLOR_SixAxisCalib(const uint8_t* sources, const uint8_t* targets, int count) {
    std::array<Rgb<float>, kMaxPairs> measured{};
    std::array<Rgb<float>, kMaxPairs> reference{};
    const auto toUnit = [](uint8_t level) { return level * kByteStep; };
    for (int j = 0; j < count; ++j) {
        measured[j] = ListedColor(sources, j, toUnit);
        reference[j] = ListedColor(targets, j, toUnit);
    }

    // Nor can the adjustment bring distant colours together, hence the second pass.
    const ColorPairs pairs{measured.data(), reference.data(), count};
    // The pairs point into the two local arrays, so both passes have to finish before the
    // references are converted to Lab below.
    RepairConflicts(pairs);
    RepairConflicts(pairs.Swapped());

    std::array<Lab, kMaxPairs> referenceLab{};
    std::transform(reference.begin(), reference.begin() + count, referenceLab.begin(),
                   COLOR_LinearRgbToLab);
    return COLOR_SixAxisFit(std::span(measured).first(count), referenceLab.data());
}

}  // namespace pixtune::color
