#include "stages/six_axis.h"

#include <algorithm>

#include "stages/full_table.h"

namespace pixtune::color {
namespace {

constexpr int32_t kFixedOne = 1 << kAxisFractionBits;

struct Sector {
    Channel max;
    Channel mid;
    Channel min;
    int direction;  // +1 when mid follows max in the cycle red, green, blue
};

template <class T>
const Sector& SectorOf(const Rgb<T>& color) {
    // The bits of the index, from the highest: R >= G, R >= B, G >= B.
    static constexpr Sector kSectors[] = {
        {kBlue, kGreen, kRed, -1},  // B > G > R
        {kGreen, kBlue, kRed, +1},  // G >= B > R
        {},                         // cannot occur
        {kGreen, kRed, kBlue, -1},  // G > R >= B
        {kBlue, kRed, kGreen, +1},  // B > R >= G
        {},                         // cannot occur
        {kRed, kBlue, kGreen, -1},  // R >= B > G
        {kRed, kGreen, kBlue, +1},  // R >= G >= B
    };
    return kSectors[(color[kRed] >= color[kGreen]) << 2 | (color[kRed] >= color[kBlue]) << 1 |
                    (color[kGreen] >= color[kBlue])];
}

template <class T>
SixAxisTerms<T> TermsOf(const SixAxisSettings& axes, float one) {
    SixAxisTerms<T> terms{};
    for (int axis = 0; axis < kAxes; ++axis) {
        terms[axis] = {static_cast<T>(axes[axis].Tonal * one),
                       static_cast<T>((1 - axes[axis].Saturation) * one)};
    }
    return terms;
}

// How much of an axis a colour holds, and that axis's terms with the turn signed for the sector.
template <class T>
struct Share {
    T amount;
    T turn;
    T fade;
};

// The changes of the largest, middle and smallest channel. The two forms are one formula; in
// floats they round differently.
template <class T>
std::array<T, 3> SummedChanges(const Share<T>& primary, const Share<T>& secondary) {
    const T secondaryTurn = secondary.turn * secondary.amount;
    const T primaryTurn = primary.turn * primary.amount;
    const T primaryFade = primary.fade * primary.amount;
    return {secondaryTurn, primaryFade - secondaryTurn - primaryTurn,
            secondary.fade * secondary.amount + primaryFade + primaryTurn};
}

std::array<float, 3> FactoredChanges(const Share<float>& primary, const Share<float>& secondary) {
    const float secondaryTurn = secondary.turn * secondary.amount;
    return {secondaryTurn, (primary.fade - primary.turn) * primary.amount - secondaryTurn,
            (primary.fade + primary.turn) * primary.amount + secondary.fade * secondary.amount};
}

template <auto Formula, class T>
Rgb<T> ChangeOf(const Rgb<T>& color, const SixAxisTerms<T>& terms) {
    const Sector& sector = SectorOf(color);
    const auto share = [&](T amount, int axis) {
        return Share<T>{amount, sector.direction * terms[axis].turn, terms[axis].fade};
    };
    const std::array<T, 3> sorted =
        Formula(share(color[sector.max] - color[sector.mid], sector.max),
                share(color[sector.mid] - color[sector.min], OppositeAxis(sector.min)));
    Rgb<T> change{};
    change[sector.max] = sorted[0];
    change[sector.mid] = sorted[1];
    change[sector.min] = sorted[2];
    return change;
}

// Whole levels, cut toward zero.
int ToLevels(int32_t change) {
    return change / kFixedOne;
}
int ToLevels(float change) {
    return static_cast<int>(change);
}

template <class T>
auto RunAdjuster(const SixAxisTerms<T>& terms) {
    return [terms, path = CurrentCpuPath()](const ByteRun& run) {
        const int done = path == CpuPath::kPortable ? 0 : AdjustAxesVectors(path, run, terms);
        MapPixels(run.After(done), [&](const Rgb<uint8_t>& color) {
            const Rgb<T> change = ChangeOf<SummedChanges<T>>(RgbCast<T>(color), terms);
            return PerChannel([&](int c) {
                return ClampSample<uint8_t>(color[c] + ToLevels(change[c]), kByteMax);
            });
        });
    };
}

}  // namespace

bool AxesInRange(const SixAxisSettings& axes) {
    return std::all_of(axes.begin(), axes.end(), [](const AxisSetting& axis) {
        return InRange(axis.Tonal, -1, 1) && InRange(axis.Saturation, 0, 2);
    });
}

void COLOR_SixAxisCalcApply(const ByteFrames& frames, const SixAxisSettings& axes,
                            const Workers& workers) {
    MapRows(frames, workers, RunAdjuster(TermsOf<int32_t>(axes, kFixedOne)));
}

void COLOR_BuildSixAxisLut(const SixAxisSettings& axes, uint8_t* table, const Workers& workers) {
    BuildFullTable(table, workers, RunAdjuster(TermsOf<float>(axes, 1)));
}

void COLOR_BuildSixAxisMap(std::span<const Rgb<float>> colors, const SixAxisSettings& axes,
                           Rgb<float>* mapped) {
    const SixAxisTerms<float> terms = TermsOf<float>(axes, 1);
    std::transform(colors.begin(), colors.end(), mapped, [&](const Rgb<float>& color) {
        const Rgb<float> change = ChangeOf<FactoredChanges>(color, terms);
        return PerChannel([&](int c) { return color[c] + change[c]; });
    });
}

}  // namespace pixtune::color
