// The two steps of CFA_H, a row at a time. A missing colour is the mean of two opposite neighbours,
// corrected by the curvature of a colour that is known all along that line. Where there are two
// such lines, the one along which the picture changes less decides.
#pragma once

#include "pipeline/steps.h"
#include "runtime/cpu_level.h"

namespace pixtune::cfa {

// How the green across and the green down are averaged when neither line is the smoother.
enum class GreenTie {
    kExact,
    kHalvedFirst,  // each loses its lowest bit before the sum, which now and then gives 1 less
};

// What one line through a site suggests for it.
template <class Value>
struct Line {
    Value sum;  // a multiple of the estimate, with the half that rounds it
    Value cost;
};

// The portable kernels settle a tie exactly.
template <class T>
RowKernels<T> PortableHKernels();
template <class T>
RowKernels<T> VectorHKernels(CpuPath path, GreenTie tie);

}  // namespace pixtune::cfa
