// CFA_H gives one of two pictures. The mirrored one interpolates every pixel. The framed one has a
// replicated frame, settles a tie of the greens its own way, and limits samples above the depth
// only after interpolating. The vector paths give it for 8-bit outputs, within the bounds below;
// everything else is mirrored.
#include "cfa_h/cfa_h.h"

#include "cfa_h/row_kernels.h"
#include "pipeline/driver.h"
#include "replicate.h"
#include "smoothing/smoothing_filter.h"

namespace pixtune::cfa {
namespace {

// These choose the picture that a host gets; the kernels themselves take any width and depth.
constexpr int kMinFramedWidth = 20;
constexpr int kMaxFramedDepth = 12;

template <class In, class Out>
void RunH(DemosaicJob job, GreenTie tie, OverRange overRange) {
    const CpuPath path = CurrentCpuPath();
    const SmoothingFilter<In> smoothing(path);
    job.workers = Workers();  // the calling thread alone
    RunPipeline<In, Out>(job, path,
                         {.kernels = path == CpuPath::kPortable ? PortableHKernels<In>()
                                                                : VectorHKernels<In>(path, tie),
                          .cell = CFA_GetPhaseLayout(job.phase),
                          .filter = smoothing.IfWanted(job),
                          .overRange = overRange});
}

// Every pixel is interpolated, those at the edges from the image's mirror. Serves three channels
// and four, and gives the same samples on every path.
template <class In, class Out>
void DemosaicHMirrored(const DemosaicJob& job) {
    RunH<In, Out>(job, GreenTie::kExact, OverRange::kLimit);
}

// The pixels at the edges are replicated from their cells.
template <class In, int Channels>
void DemosaicHFramed(const DemosaicJob& job) {
    if (job.size.nWidth < kMinFramedWidth || job.format.depth > kMaxFramedDepth) {
        DemosaicHMirrored<In, uint8_t>(job);
        return;
    }
    RunH<In, uint8_t>(job, GreenTie::kHalvedFirst, OverRange::kKeep);
    CFA_FillBorder<In, uint8_t, Channels>(job);
}

constexpr auto& CFA_DemosaicH8uToRgb8Plain = DemosaicHMirrored<uint8_t, uint8_t>;
constexpr auto& CFA_DemosaicH16uToRgb8Plain = DemosaicHMirrored<uint16_t, uint8_t>;
constexpr auto& CFA_DemosaicH16uToRgb16Plain = DemosaicHMirrored<uint16_t, uint16_t>;
constexpr auto& CFA_DemosaicH8uToRgba8Plain = DemosaicHMirrored<uint8_t, uint8_t>;
constexpr auto& CFA_DemosaicH16uToRgba8Plain = DemosaicHMirrored<uint16_t, uint8_t>;
constexpr auto& CFA_DemosaicH16uToRgba16Plain = DemosaicHMirrored<uint16_t, uint16_t>;

constexpr auto& CFA_DemosaicH8uToRgb8Sse = DemosaicHFramed<uint8_t, 3>;
constexpr auto& CFA_DemosaicH16uToRgb8Sse = DemosaicHFramed<uint16_t, 3>;
constexpr auto& CFA_DemosaicH8uToRgba8Sse = DemosaicHFramed<uint8_t, 4>;
constexpr auto& CFA_DemosaicH16uToRgba8Sse = DemosaicHFramed<uint16_t, 4>;

}  // namespace

const MethodKernels kHKernels = {{
    {CFA_DemosaicH8uToRgb8Plain, CFA_DemosaicH8uToRgb8Sse, CFA_DemosaicH8uToRgb8Sse},
    {CFA_DemosaicH16uToRgb8Plain, CFA_DemosaicH16uToRgb8Sse, CFA_DemosaicH16uToRgb8Sse},
    {CFA_DemosaicH16uToRgb16Plain, CFA_DemosaicH16uToRgb16Plain, CFA_DemosaicH16uToRgb16Plain},
    {CFA_DemosaicH8uToRgba8Plain, CFA_DemosaicH8uToRgba8Sse, CFA_DemosaicH8uToRgba8Sse},
    {CFA_DemosaicH16uToRgba8Plain, CFA_DemosaicH16uToRgba8Sse, CFA_DemosaicH16uToRgba8Sse},
    {CFA_DemosaicH16uToRgba16Plain, CFA_DemosaicH16uToRgba16Plain, CFA_DemosaicH16uToRgba16Plain},
}};

}  // namespace pixtune::cfa
