// The process call: its routes, and the handlers that check each type's records.
#include "runtime/process.h"

#include "context.h"
#include "dispatch.h"

namespace pixtune {
namespace cfa {
namespace {

// The smallest width and height that a method's neighbourhoods allow.
constexpr int MinSideOf(int32_t method) {
    switch (method) {
        case kMethodNearest: return kMinSide;
        case kMethodBilinear: return 6;
        case kMethodH: return 8;
        default: return 12;
    }
}

Status CheckSize(const KRACFA_HANDLE& handle, const KRAISP_IMAGE& image, int minSide) {
    return SizeFits(image.Size(), minSide, handle.MaxSize()) ? kOk : kErrImageSize;
}

// Whether `image` is a mosaic that this instance can demosaic with `method`.
Status CheckMosaic(const KRACFA_HANDLE& handle, const KRAISP_IMAGE* image, int32_t method) {
    PIXTUNE_TRY(ALG_CheckImage(image));
    const bool isBayer = DescribeDataType(image->enDataType).layout == SampleLayout::kBayer;
    if (!isBayer && image->enDataType != kMono8) return kErrDataType;
    return CheckSize(handle, *image, MinSideOf(method));
}

Status CFA_ProcDemosaic(KRACFA_HANDLE& handle, const KRACFA_IMAGE_PARAM& in,
                        KRACFA_IMAGE_PARAM& out) {
    PIXTUNE_TRY(CheckMosaic(handle, in.pImage, handle.Method));
    return CFA_Demosaic(*in.pImage, out.pImage, handle.RunParam(), handle.pWorkBuffer);
}

constexpr ProcessRoute<KRACFA_HANDLE> kRoutes[] = {
    {kProcessDemosaic, kEnableDemosaic, Typed<CFA_ProcDemosaic>},
};

}  // namespace
}  // namespace cfa

Status KRACFA_Process(KRACFA_HANDLE* handle, uint32_t type, const void* in, uint64_t inSize,
                      void* out, uint64_t outSize) {
    if (in == nullptr || out == nullptr) return kErrNullPointer;
    return RouteProcess(cfa::kRoutes, kErrProcessType, handle, type, {in, inSize, out, outSize});
}

}  // namespace pixtune
