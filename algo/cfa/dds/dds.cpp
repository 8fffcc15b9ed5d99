/*
 * Runs the CFA_NH pipeline with a noise filter in it, in one version for each pair of sample types
 * and CPU path. CFA_DispatchDds picks the version from a table; that kernel builds its filter from
 * the noise curve and the settings, then passes it to the steps that RunPipeline carries out.
 */
#include "dds/dds.h"

#include "cfa_nh/row_kernels.h"
#include "dds/denoise.h"
#include "pipeline/driver.h"

namespace pixtune::cfa {
namespace {

// The filter type brings its sample type and path along, so the filter and the pipeline around it
// cannot be set to different ones.
template <class Denoise, class Out>
void Dds(const DemosaicJob& job, DdsNoiseCurve curve, const DdsDenoiseParams& params) {
    using In = typename Denoise::Sample;
    // The steps get only a pointer to this local object, so the pipeline has to be done with it
    // before Dds returns.
    const Denoise denoise(job, curve, params);
    RunPipeline<In, Out>(job, Denoise::kPath, NhSteps<In>(job, Denoise::kPath, &denoise));
}

constexpr auto& CFA_Dds8uTo8uPlain = Dds<CFA_DdsDenoise8uPlain, uint8_t>;
constexpr auto& CFA_Dds16uTo8uPlain = Dds<CFA_DdsDenoise16uPlain, uint8_t>;
constexpr auto& CFA_Dds16uTo16uPlain = Dds<CFA_DdsDenoise16uPlain, uint16_t>;

constexpr auto& CFA_Dds8uTo8uSseMt = Dds<CFA_DdsDenoise8uSse, uint8_t>;
constexpr auto& CFA_Dds16uTo8uSseMt = Dds<CFA_DdsDenoise16uSse, uint8_t>;
constexpr auto& CFA_Dds16uTo16uSseMt = Dds<CFA_DdsDenoise16uSse, uint16_t>;

constexpr auto& CFA_Dds8uTo8uAvx2Mt = Dds<CFA_DdsDenoise8uAvx2, uint8_t>;
constexpr auto& CFA_Dds16uTo8uAvx2Mt = Dds<CFA_DdsDenoise16uAvx2, uint8_t>;
constexpr auto& CFA_Dds16uTo16uAvx2Mt = Dds<CFA_DdsDenoise16uAvx2, uint16_t>;

using DdsKernel = void(const DemosaicJob&, DdsNoiseCurve, const DdsDenoiseParams&);

// By sample types, then by CpuPath.
constexpr DdsKernel* kKernels[3][3] = {
    {CFA_Dds8uTo8uPlain, CFA_Dds8uTo8uSseMt, CFA_Dds8uTo8uAvx2Mt},
    {CFA_Dds16uTo8uPlain, CFA_Dds16uTo8uSseMt, CFA_Dds16uTo8uAvx2Mt},
    {CFA_Dds16uTo16uPlain, CFA_Dds16uTo16uSseMt, CFA_Dds16uTo16uAvx2Mt},
};

// The row of kKernels. Any depth but 8 counts as 16-bit input, so a depth of 12 with 8-bit output
// gives 1.
constexpr int SampleTypesOf(const Format& format) {
    if (format.depth == 8) return 0;
    return format.outputBits == 8 ? 1 : 2;
}

}  // namespace

void CFA_DispatchDds(const DemosaicJob& job, DdsNoiseCurve curve, const DdsDenoiseParams& params) {
    // The columns must stay in the numeric order of CpuPath, which serves as the index.
    DdsKernel* kernel = kKernels[SampleTypesOf(job.format)][static_cast<int>(CurrentCpuPath())];
    kernel(job.format.blueFirst ? job.WithRedAndBlueExchanged() : job, curve, params);
}

}  // namespace pixtune::cfa
