/*
 * Binds the gradient-weighted method to each combination of sample types and CPU path, and lists
 * the results by pixel layout. Each kernel sets up the smoothing filter, gathers the steps for its
 * path and leaves the work on the rows to RunPipeline.
 */
#include "cfa_nh/cfa_nh.h"

#include "cfa_nh/row_kernels.h"
#include "pipeline/driver.h"
#include "smoothing/smoothing_filter.h"

namespace pixtune::cfa {
namespace {

using enum CpuPath;

// Serves three channels and four.
template <class In, class Out, CpuPath Path>
void DemosaicNH(const DemosaicJob& job) {
    // Needs to be a named object that lives until RunPipeline returns, because the steps carry
    // what IfWanted gives out. The job is passed on unchanged, workers included, whereas CFA_H
    // replaces them.
    const SmoothingFilter<In> smoothing(Path);
    RunPipeline<In, Out>(job, Path, NhSteps(job, Path, smoothing.IfWanted(job)));
}

// The channel count is no template argument, so the Rgb and Rgba names with the same sample types
// refer to one and the same function.
constexpr auto& CFA_DemosaicNH8uToRgb8Plain = DemosaicNH<uint8_t, uint8_t, kPortable>;
constexpr auto& CFA_DemosaicNH16uToRgb8Plain = DemosaicNH<uint16_t, uint8_t, kPortable>;
constexpr auto& CFA_DemosaicNH16uToRgb16Plain = DemosaicNH<uint16_t, uint16_t, kPortable>;
constexpr auto& CFA_DemosaicNH8uToRgba8Plain = DemosaicNH<uint8_t, uint8_t, kPortable>;
constexpr auto& CFA_DemosaicNH16uToRgba8Plain = DemosaicNH<uint16_t, uint8_t, kPortable>;
constexpr auto& CFA_DemosaicNH16uToRgba16Plain = DemosaicNH<uint16_t, uint16_t, kPortable>;

constexpr auto& CFA_DemosaicNH8uToRgb8SseMt = DemosaicNH<uint8_t, uint8_t, kSse>;
constexpr auto& CFA_DemosaicNH16uToRgb8SseMt = DemosaicNH<uint16_t, uint8_t, kSse>;
constexpr auto& CFA_DemosaicNH16uToRgb16SseMt = DemosaicNH<uint16_t, uint16_t, kSse>;
constexpr auto& CFA_DemosaicNH8uToRgba8SseMt = DemosaicNH<uint8_t, uint8_t, kSse>;
constexpr auto& CFA_DemosaicNH16uToRgba8SseMt = DemosaicNH<uint16_t, uint8_t, kSse>;
constexpr auto& CFA_DemosaicNH16uToRgba16SseMt = DemosaicNH<uint16_t, uint16_t, kSse>;

constexpr auto& CFA_DemosaicNH8uToRgb8Avx2Mt = DemosaicNH<uint8_t, uint8_t, kAvx2>;
constexpr auto& CFA_DemosaicNH16uToRgb8Avx2Mt = DemosaicNH<uint16_t, uint8_t, kAvx2>;
constexpr auto& CFA_DemosaicNH16uToRgb16Avx2Mt = DemosaicNH<uint16_t, uint16_t, kAvx2>;
constexpr auto& CFA_DemosaicNH8uToRgba8Avx2Mt = DemosaicNH<uint8_t, uint8_t, kAvx2>;
constexpr auto& CFA_DemosaicNH16uToRgba8Avx2Mt = DemosaicNH<uint16_t, uint8_t, kAvx2>;
constexpr auto& CFA_DemosaicNH16uToRgba16Avx2Mt = DemosaicNH<uint16_t, uint16_t, kAvx2>;

}  // namespace

// The lines follow the layout order of kBilinearKernels, with portable, SSE and AVX2 in each. No
// blue-first kernel is given for this method.
const MethodKernels kNhKernels = {{
    {CFA_DemosaicNH8uToRgb8Plain, CFA_DemosaicNH8uToRgb8SseMt, CFA_DemosaicNH8uToRgb8Avx2Mt},
    {CFA_DemosaicNH16uToRgb8Plain, CFA_DemosaicNH16uToRgb8SseMt, CFA_DemosaicNH16uToRgb8Avx2Mt},
    {CFA_DemosaicNH16uToRgb16Plain, CFA_DemosaicNH16uToRgb16SseMt, CFA_DemosaicNH16uToRgb16Avx2Mt},
    {CFA_DemosaicNH8uToRgba8Plain, CFA_DemosaicNH8uToRgba8SseMt, CFA_DemosaicNH8uToRgba8Avx2Mt},
    {CFA_DemosaicNH16uToRgba8Plain, CFA_DemosaicNH16uToRgba8SseMt, CFA_DemosaicNH16uToRgba8Avx2Mt},
    {CFA_DemosaicNH16uToRgba16Plain, CFA_DemosaicNH16uToRgba16SseMt,
     CFA_DemosaicNH16uToRgba16Avx2Mt},
}};

}  // namespace pixtune::cfa
