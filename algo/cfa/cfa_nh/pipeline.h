// The road of a row through CFA_NH: pad, green, an optional filter, colour. Each step runs just far
// enough ahead of the next, so a band of any height works in a few rows that stay in the cache.
//
// Rows above and below the image come from the mirrored mosaic. The kernels treat up and down
// alike, so the green that they give there is the mirror image of the green inside.
#pragma once

#include "cfa_nh/pack.h"
#include "cfa_nh/rolling_rows.h"
#include "cfa_nh/row_kernels.h"
#include "job.h"
#include "padding.h"

namespace pixtune::cfa {

// A step between green and colour, which changes the green and moves the mosaic with it.
template <class T>
class GreenFilter {
public:
    virtual ~GreenFilter() = default;

    // Writes columns -1 to width of row y, which runs from -1 to height. May read the green up to
    // kNhBorder rows away, and both inputs up to kNhBorder columns outside the image.
    virtual void FilterRow(const NhFrame& frame, int y, GreenAndMosaic<const T> in,
                           GreenAndMosaic<T> out) const = 0;
};

template <class T>
struct NhSteps {
    NhKernels<T> kernels;
    CfaPhaseLayout cell;
    const GreenFilter<T>* filter = nullptr;
};

template <class T>
class NhPipeline {
public:
    // For the rows of `job` from `firstRow` on.
    NhPipeline(MemoryPlan& plan, const DemosaicJob& job, const NhSteps<T>& steps, int firstRow)
        : source_(job.Mosaic<T>()),
          steps_(steps),
          mosaic_(plan, source_.width, FirstGreenRow(firstRow) - kNhBorder),
          green_(plan, source_.width, FirstGreenRow(firstRow)),
          filteredMosaic_(plan, source_.width, firstRow - 1),
          filteredGreen_(plan, source_.width, firstRow - 1),
          red_(TakeNhRows<T>(plan, source_.width, 2)),
          blue_(TakeNhRows<T>(plan, source_.width, 2)),
          frame_{source_.width, source_.height, mosaic_.Stride(), job.format.depth, steps.cell} {}

    // Computes row y, which is the first row or follows the last one computed.
    void Advance(int y) {
        if (steps_.filter != nullptr) {
            FilterThrough(y + 1);
        } else {
            InterpolateGreenThrough(y + 1);
        }
        steps_.kernels.color(frame_, y, ColorInput(y), red_.Row(y & 1), blue_.Row(y & 1));
    }

    // The last row computed, or the one before it.
    [[nodiscard]] RgbRow<T> Row(int y) const {
        return {red_.Row(y & 1), ColorInput(y).green, blue_.Row(y & 1)};
    }

private:
    [[nodiscard]] int FirstGreenRow(int firstRow) const {
        return firstRow - 1 - (steps_.filter != nullptr ? kNhBorder : 0);
    }

    [[nodiscard]] GreenAndMosaic<const T> ColorInput(int y) const {
        if (steps_.filter != nullptr) return {filteredGreen_.Row(y), filteredMosaic_.Row(y)};
        return {green_.Row(y), mosaic_.Row(y)};
    }

    void PadThrough(int lastRow) {
        for (int y = mosaic_.End(); y <= lastRow; ++y) {
            MirrorPadRow(source_, y, mosaic_.Add(), kNhBorder, MaxSample(frame_.depth));
        }
    }

    void InterpolateGreenThrough(int lastRow) {
        for (int y = green_.End(); y <= lastRow; ++y) {
            PadThrough(y + kNhBorder);
            T* green = green_.Add();
            steps_.kernels.green(frame_, y, mosaic_.Row(y), green);
            MirrorRowEnds(green, frame_.width, kNhBorder);
        }
    }

    void FilterThrough(int lastRow) {
        for (int y = filteredGreen_.End(); y <= lastRow; ++y) {
            InterpolateGreenThrough(y + kNhBorder);
            steps_.filter->FilterRow(frame_, y, {green_.Row(y), mosaic_.Row(y)},
                                     {filteredGreen_.Add(), filteredMosaic_.Add()});
        }
    }

    Plane<const T> source_;
    NhSteps<T> steps_;
    RollingRows<T> mosaic_;
    RollingRows<T> green_;
    RollingRows<T> filteredMosaic_;
    RollingRows<T> filteredGreen_;
    Plane<T> red_;
    Plane<T> blue_;
    NhFrame frame_;
};

}  // namespace pixtune::cfa
