#include "fringe/purple_fringe.h"

#include "fringe/edge_flags.h"
#include "fringe/methods.h"
#include "rgb.h"
#include "runtime/memory_plan.h"
#include "runtime/mirror.h"

namespace pixtune::color {
namespace {

// The windows that have a fast path, with a border rule of its own.
bool IsCommonWindow(int side) {
    return side == 5 || side == 7;
}

// The inside of a copy that has a mirrored border.
Plane<uint8_t, 3> MirroredCopy(Plane<const uint8_t, 3> image, int border, MemoryPlan& plan) {
    const Plane<uint8_t, 3> padded =
        plan.TakePlane<uint8_t, 3>(image.width + 2 * border, image.height + 2 * border);
    PadImage(image, padded);
    return padded.Inset(border);
}

}  // namespace

// The flags, the edge mask, a copy with the widest border, and an allowance for window values.
uint64_t COLOR_PFCGetWorkSize(KRAISP_SIZE size) {
    constexpr uint64_t kWindowBytes = 81664;
    MemoryPlan plan;
    plan.Take<uint8_t>(size.nWidth, size.nHeight);
    plan.Take<uint8_t>(int64_t{size.nWidth} + 2, int64_t{size.nHeight} + 2);
    plan.Take<uint8_t>(int64_t{size.nWidth} + kMaxFringeWindow - 1,
                       int64_t{size.nHeight} + kMaxFringeWindow - 1, kChannels);
    plan.TakeBlock(kWindowBytes);
    return plan.Size();
}

void COLOR_PurpleFringeCorrect(Plane<const uint8_t, 3> src, Plane<uint8_t, 3> dst,
                               const FringeSettings& settings, MemoryBlock scratch,
                               const Workers& workers) {
    MemoryPlan plan(scratch);
    const Plane<uint8_t> flags = plan.TakePlane<uint8_t>(src.width, src.height);
    FlagEdges(src, settings.EdgeThreshold, flags, plan);

    const FringeJob job{dst, flags, settings.KernelSize / 2};
    if (settings.MethodType == kChromaDenoise) {
        ChromaDenoise(MirroredCopy(src, job.radius, plan), job);
    } else if (IsCommonWindow(settings.KernelSize)) {
        COLOR_PFCFastCorrect(src, job, workers);
    } else {
        DropSaturation(MirroredCopy(src, job.radius, plan), job);
    }
}

}  // namespace pixtune::color
