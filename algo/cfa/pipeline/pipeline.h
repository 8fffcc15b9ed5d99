// The road of a row through CFA_H and CFA_NH: pad, green, an optional filter, colour. Each step
// runs just far enough ahead of the next, so a band of any height works in a few rows that stay in
// the cache.
//
// Outside the image, the mosaic and the green are the mirror images of those inside. To the left
// and right the green is copied. Above and below it is interpolated from the mirrored mosaic, which
// comes to the same because every green kernel treats up and down alike.
#pragma once

#include "job.h"
#include "padding.h"
#include "pipeline/pack.h"
#include "pipeline/rolling_rows.h"
#include "pipeline/steps.h"

namespace pixtune::cfa {

template <class T>
class RowPipeline {
public:
    // For the rows of `job` from `firstRow` on.
    RowPipeline(MemoryPlan& plan, const DemosaicJob& job, const PipelineSteps<T>& steps,
                int firstRow)
        : source_(job.Mosaic<T>()),
          steps_(steps),
          mosaic_(plan, source_.width, FirstGreenRow(firstRow) - kRowBorder),
          green_(plan, source_.width, FirstGreenRow(firstRow)),
          filteredMosaic_(plan, source_.width, firstRow - kColorReach),
          filteredGreen_(plan, source_.width, firstRow - kColorReach),
          red_(TakeRows<T>(plan, source_.width, 2)),
          blue_(TakeRows<T>(plan, source_.width, 2)),
          frame_{source_.width, source_.height, mosaic_.Stride(), job.format.depth, steps.cell} {}

    // Computes row y, which is the first row or follows the last one computed.
    void Advance(int y) {
        if (steps_.filter != nullptr) {
            FilterThrough(y + kColorReach);
        } else {
            InterpolateGreenThrough(y + kColorReach);
        }
        steps_.kernels.color(frame_, y, ColorInput(y), red_.Row(y & 1), blue_.Row(y & 1));
    }

    // The last row computed, or the one before it.
    [[nodiscard]] RgbRow<T> Row(int y) const {
        return {red_.Row(y & 1), ColorInput(y).green, blue_.Row(y & 1)};
    }

private:
    [[nodiscard]] int FirstGreenRow(int firstRow) const {
        return firstRow - kColorReach - (steps_.filter != nullptr ? kRowBorder : 0);
    }

    [[nodiscard]] GreenAndMosaic<const T> ColorInput(int y) const {
        if (steps_.filter != nullptr) return {filteredGreen_.Row(y), filteredMosaic_.Row(y)};
        return {green_.Row(y), mosaic_.Row(y)};
    }

    void PadThrough(int lastRow) {
        const int max = steps_.overRange == OverRange::kKeep ? UINT16_MAX : MaxSample(frame_.depth);
        for (int y = mosaic_.End(); y <= lastRow; ++y) {
            CFA_MirrorPad(source_, y, mosaic_.Add(), kRowBorder, max);
        }
    }

    void InterpolateGreenThrough(int lastRow) {
        for (int y = green_.End(); y <= lastRow; ++y) {
            PadThrough(y + kRowBorder);
            T* green = green_.Add();
            steps_.kernels.green(frame_, y, mosaic_.Row(y), green);
            CFA_MirrorBorder(green, frame_.width, kRowBorder);
        }
    }

    void FilterThrough(int lastRow) {
        for (int y = filteredGreen_.End(); y <= lastRow; ++y) {
            InterpolateGreenThrough(y + kRowBorder);
            steps_.filter->FilterRow(frame_, y, {green_.Row(y), mosaic_.Row(y)},
                                     {filteredGreen_.Add(), filteredMosaic_.Add()});
        }
    }

    Plane<const T> source_;
    PipelineSteps<T> steps_;
    RollingRows<T> mosaic_;
    RollingRows<T> green_;
    RollingRows<T> filteredMosaic_;
    RollingRows<T> filteredGreen_;
    Plane<T> red_;  // an even row and an odd one
    Plane<T> blue_;
    RowFrame frame_;
};

}  // namespace pixtune::cfa
