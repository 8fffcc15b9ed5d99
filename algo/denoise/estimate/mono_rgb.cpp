// The noise of full planes: a sample of local mean and local noise at every textured pixel.
#include <algorithm>
#include <cmath>

#include "estimate/curve_fit.h"
#include "estimate/estimators.h"
#include "runtime/memory_plan.h"

namespace pixtune::denoise {
namespace {

constexpr float kTextureThreshold = 0.255F;  // a thousandth of the 8-bit range
constexpr float kOneNinth = 0.11111111F;
constexpr float kResponseToDeviation = 0.20888568F;  // sqrt(pi / 2) / 6

struct Scratch {
    size_t capacity;  // in samples
    NoisePoint* samples;
    NoisePoint* spare;
    Plane<uint8_t> mask;
    ColorPlanes<float> channels;
};

Scratch PlanScratch(const EstimationJob& job) {
    MemoryPlan plan(job.scratch);
    // As many samples as one of the scratch's float planes holds, with its padding.
    const size_t pixels = static_cast<size_t>(job.maxSize.nWidth) * job.maxSize.nHeight;
    const size_t capacity = RoundUp(pixels, kMemAlignment / sizeof(float));
    return {.capacity = capacity,
            .samples = plan.Take<NoisePoint>(capacity),
            .spare = plan.Take<NoisePoint>(capacity),
            .mask = plan.TakePlane<uint8_t>(job.image.nWidth, job.image.nHeight),
            .channels = TakeColorPlanes(plan, job.image.Size())};
}

// Calls visit(y, first, end) for each row of the centres whose 3 x 3 window lies in a region.
template <class Visit>
void ForEachCentreRow(std::span<const KRAISP_ROI_RECT> regions, Visit visit) {
    for (const KRAISP_ROI_RECT& region : regions) {
        for (int y = region.nY + 1; y < region.nY + region.nHeight - 1; ++y) {
            visit(y, region.nX + 1, region.nX + region.nWidth - 1);
        }
    }
}

// Clipped and painted areas are dead flat, and would pull the estimate towards 0. This clears the
// marks where the 2 x 2 block of a pixel, its right neighbour and the two above them is flat.
template <class T>
void DENOISE_TextureMask(Plane<const T> plane, int y, int first, int end, uint8_t* marks) {
    const auto differ = [](float a, float b) { return std::abs(a - b) > kTextureThreshold; };
    const T* above = plane.Row(y - 1);
    const T* row = plane.Row(y);
    for (int x = first; x < end; ++x) {
        const int steps = differ(above[x], above[x + 1]) + differ(above[x + 1], row[x]) +
                          differ(row[x], row[x + 1]);
        marks[x] &= steps > 0 ? 1 : 0;
    }
}

// Marks the centres that are textured in every plane, and counts them.
template <class T, size_t Channels>
size_t MarkTexture(const std::array<Plane<const T>, Channels>& planes,
                   std::span<const KRAISP_ROI_RECT> regions, Plane<uint8_t> mask) {
    size_t marked = 0;
    ForEachCentreRow(regions, [&](int y, int first, int end) {
        uint8_t* marks = mask.Row(y);
        std::fill(marks + first, marks + end, 1);
        for (const Plane<const T>& plane : planes) DENOISE_TextureMask(plane, y, first, end, marks);
        marked += std::count(marks + first, marks + end, 1);
    });
    return marked;
}

// The mean of the 3 x 3 window, and the deviation that its response stands for.
template <class T>
NoisePoint SampleAt(const T* centre, ptrdiff_t stride) {
    constexpr int kWeights[] = {1, -2, 1};
    decltype(T{} + T{}) sum = 0;  // integers stay integers
    decltype(sum) response = 0;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            const T sample = centre[(i - 1) * stride + (j - 1)];
            sum += sample;
            response += kWeights[i] * kWeights[j] * sample;
        }
    }
    return {static_cast<float>(sum) * kOneNinth,
            static_cast<float>(std::abs(response)) * kResponseToDeviation};
}

template <class T>
void CollectSamples(Plane<const T> plane, std::span<const KRAISP_ROI_RECT> regions,
                    Plane<const uint8_t> mask, NoisePoint* samples) {
    ForEachCentreRow(regions, [&](int y, int first, int end) {
        for (int x = first; x < end; ++x) {
            if (mask.Row(y)[x] != 0) *samples++ = SampleAt(plane.Pixel(x, y), plane.stride);
        }
    });
}

template <class T, size_t Channels>
Status EstimatePlanes(const std::array<Plane<const T>, Channels>& planes, const EstimationJob& job,
                      const Scratch& scratch, ImageNoise& noise) {
    const size_t count = MarkTexture(planes, job.regions, scratch.mask);
    if (count > scratch.capacity) return kErrRoiSize;
    for (size_t c = 0; c < Channels; ++c) {
        CollectSamples(planes[c], job.regions, scratch.mask, scratch.samples);
        noise[c] =
            FitNoiseCurve({scratch.samples, count}, scratch.spare, job.depth, CurveOffset(c));
    }
    return kOk;
}

template <class T>
Status EstimateMono(const EstimationJob& job, ImageNoise& noise) {
    return EstimatePlanes(std::array{PlaneOf<const T>(job.image)}, job, PlanScratch(job), noise);
}

template <class Rgb>
Status EstimateRgb(const Rgb& rgb, const EstimationJob& job, ImageNoise& noise) {
    const Scratch scratch = PlanScratch(job);
    const ColorPlanes<float>& channels = scratch.channels;
    ConvertFromRgb(job.colorSpace, rgb, channels);
    return EstimatePlanes(std::array{channels[0].Const(), channels[1].Const(), channels[2].Const()},
                          job, scratch, noise);
}

}  // namespace

// Callers allocate eight float planes, the mask and eight curves, which covers PlanScratch.
uint64_t DENOISE_NoiseEstMonoRgbMemSize(KRAISP_SIZE maxSize) {
    constexpr int kFloatPlanes = 8;
    constexpr int kCurves = 8;
    MemoryPlan plan;
    for (int i = 0; i < kFloatPlanes; ++i) plan.Take<float>(maxSize.nWidth, maxSize.nHeight);
    plan.Take<uint8_t>(maxSize.nWidth, maxSize.nHeight);
    plan.Take<StoredCurve>(kCurves);
    return plan.Size();
}

Status DENOISE_NoiseEstMono8(const EstimationJob& job, ImageNoise& noise) {
    return EstimateMono<uint8_t>(job, noise);
}

Status DENOISE_NoiseEstMonoHiBit(const EstimationJob& job, ImageNoise& noise) {
    return EstimateMono<uint16_t>(job, noise);
}

Status DENOISE_NoiseEstRgbPlanar(const EstimationJob& job, ImageNoise& noise) {
    return EstimateRgb(ColorPlanesOf<const uint8_t>(job.image), job, noise);
}

Status DENOISE_NoiseEstRgbPacked(const EstimationJob& job, ImageNoise& noise) {
    return EstimateRgb(PlaneOf<const uint8_t, 3>(job.image), job, noise);
}

}  // namespace pixtune::denoise
