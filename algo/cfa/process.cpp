// The process call: its routes, and the handlers that check each type's records.
#include "runtime/process.h"

#include <algorithm>

#include "color_stage/color_stage.h"
#include "context.h"
#include "convert/convert.h"
#include "dds/dds.h"
#include "dispatch.h"
#include "phase4/phase4.h"

namespace pixtune {
namespace cfa {
namespace {

// The smallest width and height that a method's neighbourhoods allow.
constexpr int MinSideOf(int32_t method) {
    // A method's limit is used by CheckMosaic on the source alone; the same number therefore holds
    // for width and height.
    switch (method) {
        case kMethodNearest: return kMinSide;
        case kMethodBilinear: return 6;
        case kMethodH: return 8;
        // kMethodNH lands here, and so does a value that no case names. The DDS and half-size
        // handlers pass kMethodNH, so they ask for a side of 12 whatever method the handle is set
        // to.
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
    // A kMono8 image has no Bayer layout of its own and is still taken as a mosaic. Other types
    // without that layout are refused before the size is looked at.
    if (!isBayer && image->enDataType != kMono8) return kErrDataType;
    return CheckSize(handle, *image, MinSideOf(method));
}

Status CFA_ProcDemosaic(KRACFA_HANDLE& handle, const KRACFA_IMAGE_PARAM& in,
                        KRACFA_IMAGE_PARAM& out) {
    PIXTUNE_TRY(CheckMosaic(handle, in.pImage, handle.Method));
    return CFA_Demosaic(*in.pImage, out.pImage, handle.RunParam(), handle.pWorkBuffer);
}

Status CFA_ProcDemosaicColor(KRACFA_HANDLE& handle, const KRACFA_COLOR_STAGE_PARAM& in,
                             KRACFA_IMAGE_PARAM& out) {
    PIXTUNE_TRY(CheckMosaic(handle, in.pImage, handle.Method));
    // The stage's parameters are checked before the demosaic writes a pixel, so a bad record is
    // reported with the output still untouched.
    PIXTUNE_TRY(CheckColorStage(in, DecodeAlgrDataType(handle.AlgrDataType)));
    const CfaRunParam run = handle.RunParam();
    PIXTUNE_TRY(CFA_Demosaic(*in.pImage, out.pImage, run, handle.pWorkBuffer));
    // This has to follow a successful demosaic; a failure above returns first. Both steps get the
    // same `run` and work buffer, so they agree on the settings.
    RunColorStage(MakeJob(*in.pImage, *out.pImage, run, handle.pWorkBuffer), in, handle.pReserved);
    return kOk;
}

// Whether `source` is packed 8-bit colour, and `destination` has `planes` planes to convert it to.
Status CheckConversion(const KRACFA_HANDLE& handle, const KRAISP_IMAGE* source,
                       const KRAISP_IMAGE* destination, int planes) {
    PIXTUNE_TRY(ALG_CheckImage(source));
    if (destination == nullptr) return kErrNullPointer;
    // Just the first `planes` pointers are looked at. The destination's type, size and strides
    // need no check, because DescribeConverted overwrites them.
    if (std::count(destination->pPlane, destination->pPlane + planes, nullptr) != 0) {
        return kErrNullPointer;
    }
    if (source->enDataType != kRgb8 && source->enDataType != kBgr8) return kErrDataType;
    // A conversion does not depend on the handle's method, so the limit is kMinSide and not that
    // of MinSideOf.
    return CheckSize(handle, *source, kMinSide);
}

// Gives `destination` the size of `packed`, and planes with as many pixels from row to row.
void DescribeConverted(Plane<const uint8_t, 3> packed, KRAISP_DATA_TYPE type,
                       KRAISP_IMAGE& destination) {
    destination.enDataType = type;
    destination.nWidth = packed.width;
    destination.nHeight = packed.height;
    // The packed stride counts samples, three to a pixel: 1920 gives planes a stride of 640, and
    // 1000 gives 333, the remainder being dropped. The caller's own strides are replaced, so each
    // plane needs room for rows laid out this way.
    std::fill_n(destination.nStride, DescribeDataType(type).Planes(), packed.stride / 3);
}

Status CFA_ProcRgbToMono(KRACFA_HANDLE& handle, const KRACFA_IMAGE_PARAM& in,
                         KRACFA_IMAGE_PARAM& out) {
    PIXTUNE_TRY(CheckConversion(handle, in.pImage, out.pImage, 1));
    const auto packed = PlaneOf<const uint8_t, 3>(*in.pImage);
    const bool blueFirst = in.pImage->enDataType == kBgr8;
    // Must come before PlaneOf is called on the output, since that view is built from the fields
    // filled here.
    DescribeConverted(packed, kMono8, *out.pImage);
    CFA_RgbToMono(packed, blueFirst, PlaneOf<uint8_t>(*out.pImage), handle.GetWorkers());
    return kOk;
}

Status CFA_ProcPackedToPlanar(KRACFA_HANDLE& handle, const KRACFA_IMAGE_PARAM& in,
                              KRACFA_IMAGE_PARAM& out) {
    PIXTUNE_TRY(CheckConversion(handle, in.pImage, out.pImage, 3));
    const auto packed = PlaneOf<const uint8_t, 3>(*in.pImage);
    // The output type carries the source's channel order over to the planes, so the splitter need
    // not be told which colour comes first.
    DescribeConverted(packed, in.pImage->enDataType == kBgr8 ? kBgr8Planar : kRgb8Planar,
                      *out.pImage);
    const auto plane = [&](int index) { return PlaneOf<uint8_t>(*out.pImage, index); };
    CFA_PackedToPlanar(packed, {plane(0), plane(1), plane(2)}, handle.GetWorkers());
    return kOk;
}

Status CFA_ProcDds(KRACFA_HANDLE& handle, const KRACFA_DDS_PARAM& in, KRACFA_IMAGE_PARAM& out) {
    PIXTUNE_TRY(CheckMosaic(handle, in.pImage, kMethodNH));
    if (in.pNoiseCurve == nullptr) return kErrNullPointer;
    PIXTUNE_TRY(CheckDestination(out.pImage));

    const CfaRunParam run = handle.RunParam();
    const DemosaicJob job = MakeJob(*in.pImage, *out.pImage, run, handle.pWorkBuffer);
    // The phase and the depth are read from the job, hence the late check. kPhaseRbgg is refused
    // here, and is the one phase that CFA_ProcHalfSize accepts.
    if (job.phase == kPhaseRbgg || job.format.depth == 14) return kErrArgument;
    if (!InRange(in.PointNum, 1, kNoiseCurvePoints)) return kErrPointNum;
    CFA_DispatchDds(job, DdsNoiseCurve(in.pNoiseCurve, kNoiseCurvePoints),
                    {run.NoiseCorrect, run.DenoiseStrength});
    return kOk;
}

Status CFA_ProcHalfSize(KRACFA_HANDLE& handle, const KRACFA_IMAGE_PARAM& in,
                        KRACFA_IMAGE_PARAM& out) {
    PIXTUNE_TRY(ALG_CheckImage(in.pImage));
    PIXTUNE_TRY(CheckSize(handle, *in.pImage, MinSideOf(kMethodNH)));
    PIXTUNE_TRY(CheckDestination(out.pImage));

    const DemosaicJob job = MakeJob(*in.pImage, *out.pImage, handle.RunParam(), handle.pWorkBuffer);
    const bool formatServed = handle.AlgrDataType == EncodeAlgrDataType(8, kRgb8) ||
                              handle.AlgrDataType == EncodeAlgrDataType(12, kRgb8);
    // The method test relies on the order of the method constants: kMethodNH and those numbered
    // above it pass.
    if (job.phase != kPhaseRbgg || !formatServed || handle.Method < kMethodNH) return kErrArgument;

    // The output's stride, three bytes for each cell of a source row, has to fit its field.
    const int32_t sourceStride = in.pImage->nStride[0];
    // Dividing the limit, instead of multiplying the stride, keeps the test itself from
    // overflowing. The largest half stride that passes is 715827882, which gives 2147483646; one
    // more would give 2147483649, above INT32_MAX.
    if (sourceStride / 2 > INT32_MAX / 3) return kErrOverflow;
    CFA_DispatchHalfSize(job, sourceStride, *out.pImage);
    return kOk;
}

// Each row ties a process type to the feature flag it needs and to its handler. Typed brings
// handlers with different input records to one signature, so that they fit in one table. A new
// process type needs a row here.
constexpr ProcessRoute<KRACFA_HANDLE> kRoutes[] = {
    {kProcessDemosaic, kEnableDemosaic, Typed<CFA_ProcDemosaic>},
    {kProcessDemosaicColor, kEnableDemosaic, Typed<CFA_ProcDemosaicColor>},
    {kProcessDds, kEnableDds, Typed<CFA_ProcDds>},
    {kProcessRgbToMono, kEnableConvert, Typed<CFA_ProcRgbToMono>},
    {kProcessPackedToPlanar, kEnableConvert, Typed<CFA_ProcPackedToPlanar>},
    {kProcessHalfSize, kEnableDemosaic, Typed<CFA_ProcHalfSize>},
};

}  // namespace
}  // namespace cfa

Status KRACFA_Process(KRACFA_HANDLE* handle, uint32_t type, const void* in, uint64_t inSize,
                      void* out, uint64_t outSize) {
    // Tested before the routing, so a missing record gives kErrNullPointer whatever the type is.
    // The handle is left to RouteProcess.
    if (in == nullptr || out == nullptr) return kErrNullPointer;
    return RouteProcess(cfa::kRoutes, kErrProcessType, handle, type, {in, inSize, out, outSize});
}

}  // namespace pixtune
