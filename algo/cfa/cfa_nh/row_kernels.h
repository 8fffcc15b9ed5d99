// The two steps of CFA_NH, a row at a time: green first, then red and blue.
#pragma once

#include "job.h"
#include "pipeline/steps.h"
#include "runtime/cpu_level.h"

namespace pixtune::cfa {

// The kernels of the four Bayer phases. Each path gives a picture of its own: see Weights in
// row_kernels_simd.cpp.
template <class T>
RowKernels<T> PortableNhKernels();
template <class T>
RowKernels<T> VectorNhKernels(CpuPath path);

// The steps for a mosaic of one of the four Bayer phases.
template <class T>
PipelineSteps<T> NhSteps(const DemosaicJob& job, CpuPath path, const GreenFilter<T>* filter) {
    return {path == CpuPath::kPortable ? PortableNhKernels<T>() : VectorNhKernels<T>(path),
            CFA_GetPhaseLayout(job.phase), filter};
}

}  // namespace pixtune::cfa
