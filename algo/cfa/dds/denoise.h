// The denoise of DDS as a step of the CFA_NH pipeline: the ray filter, on the green.
#pragma once

#include <algorithm>

#include "dds/dds.h"
#include "noise_filter/ray_filter.h"
#include "pipeline/steps.h"
#include "smoothing/green_smoothing.h"

namespace pixtune::cfa {

static_assert(noise_filter::kRayBorder <= kRowBorder);

// The ray filter of a path. The paths scale the curve differently, and round deep data differently.
noise_filter::RayFilter MakeRayFilter(const DemosaicJob& job, CpuPath path, DdsNoiseCurve curve,
                                      const DdsDenoiseParams& params);

template <class T, CpuPath Path>
class DdsDenoise final : public GreenFilter<T> {
public:
    using Sample = T;
    static constexpr CpuPath kPath = Path;

    DdsDenoise(const DemosaicJob& job, DdsNoiseCurve curve, const DdsDenoiseParams& params)
        : rays_(MakeRayFilter(job, Path, curve, params)), addDiff_(AddDiffFor<T>(Path)) {}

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

using CFA_DdsDenoise8uPlain = DdsDenoise<uint8_t, CpuPath::kPortable>;
using CFA_DdsDenoise8uSse = DdsDenoise<uint8_t, CpuPath::kSse>;
using CFA_DdsDenoise8uAvx2 = DdsDenoise<uint8_t, CpuPath::kAvx2>;
using CFA_DdsDenoise16uPlain = DdsDenoise<uint16_t, CpuPath::kPortable>;
using CFA_DdsDenoise16uSse = DdsDenoise<uint16_t, CpuPath::kSse>;
using CFA_DdsDenoise16uAvx2 = DdsDenoise<uint16_t, CpuPath::kAvx2>;

}  // namespace pixtune::cfa
