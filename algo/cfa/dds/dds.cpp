#include "dds/dds.h"

#include "cfa_nh/row_kernels.h"
#include "dds/denoise.h"
#include "pipeline/driver.h"

namespace pixtune::cfa {
namespace {

using enum CpuPath;

template <class In, class Out, CpuPath Path>
void Dds(const DemosaicJob& job, const DdsDenoiseParams& params) {
    const CFA_DdsDenoise<In> denoise(job, Path, params);
    RunPipeline<In, Out>(job, Path, NhSteps<In>(job, Path, &denoise));
}

constexpr auto& CFA_Dds8uTo8uPlain = Dds<uint8_t, uint8_t, kPortable>;
constexpr auto& CFA_Dds16uTo8uPlain = Dds<uint16_t, uint8_t, kPortable>;
constexpr auto& CFA_Dds16uTo16uPlain = Dds<uint16_t, uint16_t, kPortable>;

constexpr auto& CFA_Dds8uTo8uSseMt = Dds<uint8_t, uint8_t, kSse>;
constexpr auto& CFA_Dds16uTo8uSseMt = Dds<uint16_t, uint8_t, kSse>;
constexpr auto& CFA_Dds16uTo16uSseMt = Dds<uint16_t, uint16_t, kSse>;

constexpr auto& CFA_Dds8uTo8uAvx2Mt = Dds<uint8_t, uint8_t, kAvx2>;
constexpr auto& CFA_Dds16uTo8uAvx2Mt = Dds<uint16_t, uint8_t, kAvx2>;
constexpr auto& CFA_Dds16uTo16uAvx2Mt = Dds<uint16_t, uint16_t, kAvx2>;

using DdsKernel = void(const DemosaicJob&, const DdsDenoiseParams&);

// By sample types, then by CpuPath.
constexpr DdsKernel* kKernels[3][3] = {
    {CFA_Dds8uTo8uPlain, CFA_Dds8uTo8uSseMt, CFA_Dds8uTo8uAvx2Mt},
    {CFA_Dds16uTo8uPlain, CFA_Dds16uTo8uSseMt, CFA_Dds16uTo8uAvx2Mt},
    {CFA_Dds16uTo16uPlain, CFA_Dds16uTo16uSseMt, CFA_Dds16uTo16uAvx2Mt},
};

constexpr int SampleTypesOf(const Format& format) {
    if (format.depth == 8) return 0;
    return format.outputBits == 8 ? 1 : 2;
}

}  // namespace

void CFA_DispatchDds(const DemosaicJob& job, const DdsDenoiseParams& params) {
    DdsKernel* kernel = kKernels[SampleTypesOf(job.format)][static_cast<int>(CurrentCpuPath())];
    kernel(job.format.blueFirst ? job.WithRedAndBlueExchanged() : job, params);
}

}  // namespace pixtune::cfa
