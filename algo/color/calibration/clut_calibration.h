// Fitting a CLUT to a chart: a thin-plate spline through the patches, held to the identity by
// anchors wherever no patch is near, and sampled at the nodes.
#pragma once

#include <cstdint>

#include "calibration/color_pairs.h"
#include "runtime/memory_table.h"

namespace pixtune::color {

struct ClutCalibSettings {
    float smoothFactor;  // the larger, the farther anchors keep from the patches
    int size;
    int scale;
};

struct ClutCalibResult {
    int32_t* nodes;
    Rgb<float>* fitted;  // each measured colour through the finished table
    float* errors;       // and its distance from the reference
};

// The control points to plan for: one for each node, or all that a small grid can get.
int ControlPointCapacity(int gridSize, int patches);

uint64_t COLOR_CLUTCalibGetWorkSize(int points);

// Repairs conflicts among `patches` in place. kErrRange, with no result written, when no spline is
// found.
Status COLOR_CLUTCalib(const ColorPairs& patches, const ClutCalibSettings& settings,
                       const ClutCalibResult& result, MemoryBlock scratch);

}  // namespace pixtune::color
