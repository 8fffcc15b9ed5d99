// The noise of a mosaic: integer responses of same-colour samples, in fixed bins of intensity.
#include <cstdlib>
#include <numeric>

#include "estimate/estimators.h"
#include "noise_filter/box_mean.h"

namespace pixtune::denoise {
namespace {

using noise_filter::kWindowArea;
using noise_filter::kWindowRadius;
using noise_filter::kWindowSide;

// The responses of one intensity.
struct Bin {
    uint64_t sum;
    uint64_t count;
};
using Bins = std::array<Bin, kCurvePoints>;

// 13 / 64 stands for sqrt(pi / 2) / 6 in Deviation, and for 1 / 5 in Smooth.
constexpr uint64_t AboutAFifth(uint64_t value) {
    return (value * 13) >> 6;
}

// Whole sample steps, in the unit of a curve.
int32_t Deviation(const Bin& bin) {
    return bin.count == 0 ? 0 : static_cast<int32_t>(AboutAFifth(bin.sum) / bin.count) * kCurveUnit;
}

// What one column of a window adds to the window's sum and to its response.
struct Column {
    int sum;
    int curvature;  // of the three samples of one colour
};

template <class T>
Column ColumnAt(const T* top, ptrdiff_t stride) {
    int sum = 0;
    for (int i = 0; i < kWindowSide; ++i) sum += top[i * stride];
    return {sum, top[0] - 2 * top[2 * stride] + top[4 * stride]};
}

// Adds every window of `region` whose response looks like noise: neither dead flat nor an edge.
template <class T>
void Collect(Plane<const T> region, const EstimationJob& job, Bins& bins) {
    const int shift = job.depth - kCurveIndexDepth;
    const int threshold = job.bayerThreshold;
    for (int y = 0; y + kWindowSide <= region.height; ++y) {
        // The window slides in from the left, and counts once it lies wholly in the region.
        std::array<Column, kWindowSide> window{};
        int sum = 0;
        for (int x = 0; x < region.width; ++x) {
            sum -= window[0].sum;
            window = {window[1], window[2], window[3], window[4],
                      ColumnAt(region.Pixel(x, y), region.stride)};
            sum += window[4].sum;
            const int response =
                std::abs(window[0].curvature - 2 * window[2].curvature + window[4].curvature);
            const bool accepted = x >= kWindowSide - 1 && response > 0 && response < threshold;
            Bin& bin = bins[std::min((sum / kWindowArea) >> shift, kCurvePoints - 1)];
            bin.sum += accepted ? response : 0;
            bin.count += accepted ? 1 : 0;
        }
    }
}

// A five-point mean; the two points at each end stay.
StoredCurve Smooth(const StoredCurve& curve) {
    StoredCurve smooth = curve;
    for (int i = kWindowRadius; i < kCurvePoints - kWindowRadius; ++i) {
        const int32_t* first = &curve[i - kWindowRadius];
        smooth[i] =
            static_cast<int32_t>(AboutAFifth(std::accumulate(first, first + kWindowSide, 0)));
    }
    return smooth;
}

template <class T>
ChannelNoise EstimateBayer(const EstimationJob& job) {
    Bins bins{};
    for (const KRAISP_ROI_RECT& region : job.regions) {
        Collect(PlaneOf<const T>(job.image).Crop(region), job, bins);
    }

    Bin all{};
    for (const Bin& bin : bins) all = {all.sum + bin.sum, all.count + bin.count};
    ChannelNoise noise{.level = Deviation(all)};
    for (int i = 0; i < kCurvePoints; ++i) {
        const bool filled = bins[i].count > 0;
        noise.bins[i] = filled ? i : 0;
        noise.curve[i] = filled ? Deviation(bins[i]) : noise.level;
    }
    noise.curve = Smooth(noise.curve);
    return noise;
}

}  // namespace

// Callers allocate this much, though the bins are small enough for the stack.
uint64_t DENOISE_NoiseEstBayerMemSize() {
    return 3 * sizeof(StoredCurve);
}

ChannelNoise DENOISE_NoiseEstBayer8(const EstimationJob& job) {
    return EstimateBayer<uint8_t>(job);
}

ChannelNoise DENOISE_NoiseEstBayerHiBit(const EstimationJob& job) {
    return EstimateBayer<uint16_t>(job);
}

}  // namespace pixtune::denoise
