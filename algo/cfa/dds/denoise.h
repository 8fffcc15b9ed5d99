// The denoise of DDS as a step of the CFA_NH pipeline: the ray filter, on the green.
#pragma once

#include <algorithm>

#include "dds/dds.h"
#include "noise_filter/ray_filter.h"
#include "pipeline/pipeline.h"

namespace pixtune::cfa {

static_assert(noise_filter::kRayBorder <= kRowBorder);

// The ray filter of a path. The paths scale the curve differently, and round deep data differently.
noise_filter::RayFilter MakeRayFilter(const DemosaicJob& job, CpuPath path,
                                      const DdsDenoiseParams& params);

template <class T>
class CFA_DdsDenoise final : public GreenFilter<T> {
public:
    CFA_DdsDenoise(const DemosaicJob& job, CpuPath path, const DdsDenoiseParams& params)
        : rays_(MakeRayFilter(job, path, params)), addDiff_(AddDiffFor<T>(path)) {}

    // Only the image is denoised; the border keeps its values.
    void FilterRow(const RowFrame& frame, int y, GreenAndMosaic<const T> in,
                   GreenAndMosaic<T> out) const override {
        std::copy_n(in.green - 1, frame.width + 2, out.green - 1);
        if (InRange(y, 0, frame.height - 1)) {
            noise_filter::FilterRays<T>({in.green, frame.stride, frame.width, 1},
                                        {out.green, frame.stride, frame.width, 1}, rays_);
        }
        addDiff_(in.At(-1), out.At(-1), frame.width + 2, MaxSample(frame.depth));
    }

private:
    noise_filter::RayFilter rays_;
    AddDiffFn<T>* addDiff_;
};

}  // namespace pixtune::cfa
