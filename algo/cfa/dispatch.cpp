/*
 * Turns a source, a destination and the settings of a run into a job and hands it to one demosaic
 * kernel. CFA_Demosaic checks the destination before MakeJob reads it. The phase kPhaseRbgg then
 * branches off to a few functions of its own, which can refuse a combination. The other phases
 * pass through DispatchBayer, which chooses by channel count and CPU path, and Dispatch, which
 * chooses by sample layout and colour order.
 */
#include "dispatch.h"

#include "bilinear/bilinear.h"
#include "cfa_h/cfa_h.h"
#include "cfa_nh/cfa_nh.h"
#include "nearest/nearest.h"
#include "phase4/phase4.h"

namespace pixtune::cfa {
namespace {

// A value without a case gets the NH kernels and no error, so a new method needs a line here.
const MethodKernels& KernelsOf(int32_t method) {
    switch (method) {
        case kMethodNearest: return kNearestKernels;
        case kMethodBilinear: return kBilinearKernels;
        case kMethodH: return kHKernels;
        default: return kNhKernels;
    }
}

// A red-first job goes straight to the kernel of its path. For blue first, the portable path
// prefers a kernel written for that order; where there is none, and on the vector paths, the
// red-first kernel runs on a job with the two colours exchanged.
template <int Channels, CpuPath Path>
void Dispatch(const MethodKernels& method, const DemosaicJob& job) {
    const PathKernels& kernels =
        method[LayoutOf(job.format.depth, job.format.outputBits, Channels)];
    if (!job.format.blueFirst) {
        kernels.For(Path)(job);
    } else if (Path == CpuPath::kPortable && kernels.portableBlueFirst != nullptr) {
        kernels.portableBlueFirst(job);
    } else {
        kernels.For(Path)(job.WithRedAndBlueExchanged());
    }
}

constexpr auto& CFA_DispatchRgbPlain = Dispatch<3, CpuPath::kPortable>;
constexpr auto& CFA_DispatchRgbSse = Dispatch<3, CpuPath::kSse>;
constexpr auto& CFA_DispatchRgbAvx2 = Dispatch<3, CpuPath::kAvx2>;
constexpr auto& CFA_DispatchRgbaPlain = Dispatch<4, CpuPath::kPortable>;
constexpr auto& CFA_DispatchRgbaSse = Dispatch<4, CpuPath::kSse>;
constexpr auto& CFA_DispatchRgbaAvx2 = Dispatch<4, CpuPath::kAvx2>;

void DispatchBayer(const MethodKernels& method, const DemosaicJob& job) {
    // Both arrays must keep the numeric order of CpuPath, which indexes them below.
    constexpr std::array kRgb{CFA_DispatchRgbPlain, CFA_DispatchRgbSse, CFA_DispatchRgbAvx2};
    constexpr std::array kRgba{CFA_DispatchRgbaPlain, CFA_DispatchRgbaSse, CFA_DispatchRgbaAvx2};
    const auto& byPath = job.format.channels == 3 ? kRgb : kRgba;
    byPath[static_cast<size_t>(CurrentCpuPath())](method, job);
}

// The cell R B / G G has kernels of its own, which serve every processor and only one layout.
Status DispatchRbgg(int32_t method, const DemosaicJob& job) {
    // The layout does not tell red first from blue first, which is why the nearest case still
    // looks at blueFirst.
    if (job.format.GetLayout() != k8uToRgb8) return kErrArgument;
    switch (method) {
        case kMethodNearest:
            (job.format.blueFirst ? CFA_DemosaicNearest8uToBgr8Phase4
                                  : CFA_DemosaicNearest8uToRgb8Phase4)(job);
            return kOk;
        case kMethodBilinear:
        case kMethodH: return kErrArgument;
        default: CFA_DemosaicNH8uToRgb8Phase4(job); return kOk;
    }
}

}  // namespace

// Tells a missing image from an image without data. Only plane 0 is checked, the one that MakeJob
// takes.
Status CheckDestination(const KRAISP_IMAGE* destination) {
    if (destination == nullptr) return kErrNullPointer;
    return destination->pPlane[0] == nullptr ? kErrImageNull : kOk;
}

// The size comes from the source alone, so the destination must have room for as many pixels. The
// casts rely on the ranges that the key table enforces.
DemosaicJob MakeJob(const KRAISP_IMAGE& source, const KRAISP_IMAGE& destination,
                    const CfaRunParam& run, MemoryBlock workBuffer) {
    return {.source = source.pPlane[0],
            .destination = destination.pPlane[0],
            .size = source.Size(),
            .format = DecodeAlgrDataType(run.AlgrDataType),
            .phase = static_cast<Phase>(run.BayerPhase),
            .filter = static_cast<Filter>(run.FilterType),
            .workers = run.workers,
            .workBuffer = workBuffer};
}

Status CFA_Demosaic(const KRAISP_IMAGE& source, const KRAISP_IMAGE* destination,
                    const CfaRunParam& run, MemoryBlock workBuffer) {
    PIXTUNE_TRY(CheckDestination(destination));

    const DemosaicJob job = MakeJob(source, *destination, run, workBuffer);
    // This phase has to leave before DispatchBayer, whose kernels are meant for the other cells.
    // Its status is passed on, while the Bayer route has no failure to report.
    if (job.phase == kPhaseRbgg) return DispatchRbgg(run.Method, job);
    DispatchBayer(KernelsOf(run.Method), job);
    return kOk;
}

}  // namespace pixtune::cfa
