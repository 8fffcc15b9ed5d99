#include "calibration/clut_calibration.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <span>

#include "calibration/conjugate_gradients.h"
#include "runtime/memory_plan.h"
#include "stages/clut.h"

namespace pixtune::color {
namespace {

constexpr int kAffineTerms = 4;  // red, green, blue and a constant

// An anchor stands for a block of 3 x 3 x 3 nodes. Neighbouring blocks share a face.
constexpr int kBlockSide = 3;
constexpr int kBlockPitch = kBlockSide - 1;

int BlocksAcross(int gridSize) {
    return (gridSize - 1) / kBlockPitch;
}

float NodeSpacing(int gridSize) {
    return 1.0F / (gridSize - 1);
}

Rgb<float> NodeColor(const Rgb<int>& node, int gridSize) {
    return Scaled(RgbCast<float>(node), NodeSpacing(gridSize));
}

// Adds the centre of every block whose nodes are all far from the patches, mapped to itself.
void COLOR_CLUTCalibAddAnchors(ColorPairs& points, const ClutCalibSettings& settings) {
    const float spacing = NodeSpacing(settings.size);
    const float squaredReach = kChannels * spacing * spacing * settings.smoothFactor;
    const std::span patches(points.measured, points.count);

    ForEachInCube(BlocksAcross(settings.size), [&](const Rgb<int>& block) {
        bool free = true;
        Rgb<float> sum{};
        ForEachInCube(kBlockSide, [&](const Rgb<int>& offset) {
            const Rgb<float> color =
                NodeColor(PerChannel([&](int c) { return block[c] * kBlockPitch + offset[c]; }),
                          settings.size);
            free =
                free && std::all_of(patches.begin(), patches.end(), [&](const Rgb<float>& patch) {
                    return SquaredDistance(patch, color) >= squaredReach;
                });
            sum = PerChannel([&](int c) { return sum[c] + color[c]; });
        });
        if (!free) return;
        points.measured[points.count] = points.reference[points.count] =
            PerChannel([&](int c) { return sum[c] / Cube(kBlockSide); });
        ++points.count;
    });
}

// A channel of the spline at `color` is the weighted sum of these terms: a radial one for each
// control point, then the affine ones.
void FillTerms(const ColorPairs& points, const Rgb<float>& color, float* terms) {
    constexpr float kLeastSquaredDistance = 1e-8F;  // keeps the logarithm finite
    for (int j = 0; j < points.count; ++j) {
        const float squared = SquaredDistance(points.measured[j], color);
        terms[j] = squared * std::log(std::max(squared, kLeastSquaredDistance));
    }
    *std::copy(color.begin(), color.end(), terms + points.count) = 1;
}

// The spline passes through every control point, and the last rows leave all that is affine to the
// affine terms.
void FillSystem(const ColorPairs& points, Plane<float> system) {
    for (int i = 0; i < points.count; ++i) FillTerms(points, points.measured[i], system.Row(i));
    for (int i = points.count; i < system.height; ++i) {
        for (int j = 0; j < points.count; ++j) system.Row(i)[j] = system.Row(j)[i];
        std::fill_n(system.Pixel(points.count, i), kAffineTerms, 0);
    }
}

// Finds the weights of the terms, a row for each channel.
bool FitSpline(const ColorPairs& points, Plane<float> weights, MemoryPlan work) {
    const Plane<float> system = work.TakePlane<float>(weights.width, weights.width);
    auto* target = work.Take<float>(weights.width);
    FillSystem(points, system);
    std::fill_n(target + points.count, kAffineTerms, 0);
    for (int c = 0; c < kChannels; ++c) {
        for (int j = 0; j < points.count; ++j) target[j] = points.reference[j][c];
        if (!COLOR_CLUTCalibSolve(system, target, weights.Row(c), work)) return false;
    }
    return true;
}

void SampleSpline(const ColorPairs& points, Plane<const float> weights,
                  const ClutCalibSettings& settings, int32_t* nodes, MemoryPlan work) {
    auto* terms = work.Take<float>(weights.width);
    ForEachInCube(settings.size, [&](const Rgb<int>& node) {
        FillTerms(points, NodeColor(node, settings.size), terms);
        for (int c = 0; c < kChannels; ++c) {
            const float value =
                std::inner_product(terms, terms + weights.width, weights.Row(c), 0.0F);
            nodes[c * Cube(settings.size)] =
                static_cast<int32_t>(ClampSample<float>(value, 1) * settings.scale);
        }
        ++nodes;
    });
}

}  // namespace

int ControlPointCapacity(int gridSize, int patches) {
    if (gridSize < kMinGrid) return Cube(std::max(gridSize, 0));  // it will never be fitted
    return std::max(Cube(gridSize), patches + Cube(BlocksAcross(gridSize)));
}

// A generous bound. A call lays out only what its own points need, and touches nothing else.
uint64_t COLOR_CLUTCalibGetWorkSize(int points) {
    constexpr int kVectors = 7;
    const int order = points + kAffineTerms;
    MemoryPlan plan;
    plan.Take<Rgb<float>>(points);
    for (int i = 0; i < kVectors; ++i) plan.Take<float>(order);
    plan.Take<float>(order, order);
    plan.Take<double>(order, order + kVectors);
    return plan.Size();
}

Status COLOR_CLUTCalib(const ColorPairs& patches, const ClutCalibSettings& settings,
                       const ClutCalibResult& result, MemoryBlock scratch) {
    RepairConflicts(patches);

    MemoryPlan plan(scratch);
    const int mostPoints = patches.count + Cube(BlocksAcross(settings.size));
    ColorPairs points{plan.Take<Rgb<float>>(mostPoints), plan.Take<Rgb<float>>(mostPoints),
                      patches.count};
    std::copy_n(patches.measured, patches.count, points.measured);
    std::copy_n(patches.reference, patches.count, points.reference);
    COLOR_CLUTCalibAddAnchors(points, settings);

    const Plane<float> weights = plan.TakePlane<float>(points.count + kAffineTerms, kChannels);
    if (!FitSpline(points, weights, plan)) return kErrRange;
    SampleSpline(points, weights, settings, result.nodes, plan);

    const Clut clut{result.nodes, settings.size, settings.scale};
    for (int j = 0; j < patches.count; ++j) {
        result.fitted[j] = COLOR_CLUTLookupFloat(clut, patches.measured[j], 1);
        result.errors[j] = Distance(result.fitted[j], patches.reference[j]);
    }
    return kOk;
}

}  // namespace pixtune::color
