// The green smoothing as a step of the pipeline.
#pragma once

#include "job.h"
#include "pipeline/steps.h"
#include "smoothing/green_smoothing.h"

namespace pixtune::cfa {

template <class T>
class SmoothingFilter final : public GreenFilter<T> {
public:
    explicit SmoothingFilter(CpuPath path) : smooth_(SmoothGreenFor<T>(path)) {}

    // This filter if `job` asks for it, else null.
    [[nodiscard]] const GreenFilter<T>* IfWanted(const DemosaicJob& job) const {
        return job.filter == kFilterSmoothGreen ? this : nullptr;
    }

    // The border is smoothed with the image.
    void FilterRow(const RowFrame& frame, int /*y*/, GreenAndMosaic<const T> in,
                   GreenAndMosaic<T> out) const override {
        const GreenAndMosaic<const T> padded = in.At(-kRowBorder);
        smooth_(padded.green - frame.stride, padded, out.At(-kRowBorder),
                frame.width + 2 * kRowBorder, MaxSample(frame.depth));
    }

private:
    SmoothGreenFn<T>* smooth_;
};

}  // namespace pixtune::cfa
