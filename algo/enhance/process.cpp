// The process call: its routes, and the handlers that check the records and choose a kernel.
#include "runtime/process.h"
#include "context.h"
#include "contrast.h"
#include "kraisp_enhance.h"
#include "sharpen.h"
#include "tone_curve.h"
#include "tone_table.h"
#include "unchanged.h"

namespace pixtune {
namespace enhance {
namespace {

// Three channels pass only with 8-bit samples, while a single channel passes at any depth; the
// handlers' choice of kernel rests on this.
bool IsHandled(const DataTypeInfo& format) {
    return format.channels == 1 || (format.channels == 3 && format.depth == 8);
}

// Bytes of one sample; a code that no library processes counts as 8-bit.
int SampleBytes(const DataTypeInfo& format) {
    return format.depth > 8 ? 2 : 1;
}

// The two images of an operation and the region that it changes.
class Frame {
public:
    // Keeps references to both images, so the records must outlive the frame. The format is that
    // of the source, whatever the destination declares.
    Frame(const KRAISP_IMAGE& src, const KRAISP_ROI_RECT& region, KRAISP_IMAGE& dst)
        : src_(src), dst_(dst), region_(region), format_(DescribeDataType(src.enDataType)) {}

    [[nodiscard]] int Depth() const { return format_.depth; }
    [[nodiscard]] bool Is(SampleLayout layout) const { return format_.layout == layout; }

    // Checks the images and the region, and gives the destination the source's data type.
    // `requiredType` is that of a tone table; the other operations require the source's own.
    Status Accept(const EnhanceContext& context, KRAISP_DATA_TYPE requiredType) {
        PIXTUNE_TRY(ALG_CheckImage(&src_));
        PIXTUNE_TRY(ALG_CheckImage(&dst_));
        // With a tone table this also ties the table's depth to the image's, which the handler
        // relies on when it works out the expected length.
        if (src_.enDataType != requiredType) return kErrDataType;
        if (src_.Size() != dst_.Size() || std::min(src_.nWidth, src_.nHeight) < kMinImageSide) {
            return kErrImageSize;
        }
        if (!RegionFits(region_, 1, src_.Size())) return kErrArgument;
        // The region, not the whole image, is held to the context's largest size, because the
        // kernels see only the region and size their buffers by it.
        if (!SizeFits(region_.Size(), 1, context.MaxSize())) return kErrArgument;

        // Read before the next line overwrites the type, since the sample width that the caller
        // declared is compared below.
        const DataTypeInfo described = DescribeDataType(dst_.enDataType);
        dst_.enDataType = src_.enDataType;
        if (!IsHandled(format_)) return kErrDataType;
        // Strides count samples, so rows of 8-bit samples hold half of what a deep source writes.
        if (SampleBytes(format_) > SampleBytes(described)) return kErrDataType;
        return CheckDestinationPlanes();
    }

    // Runs a kernel on the region of each plane, and copies what lies around the region.
    template <class T, int Channels, class... Params, class... Arguments>
    Status Run(void (&kernel)(Plane<const T, Channels>, Plane<T, Channels>, Params...),
               const Arguments&... arguments) const {
        // A format with several planes runs the same kernel on each in turn. They can share one
        // work block, because each call ends before the next begins.
        for (int index = 0; index < format_.Planes(); ++index) {
            const auto src = PlaneOf<const T, Channels>(src_, index);
            const auto dst = PlaneOf<T, Channels>(dst_, index);
            // Copies the whole plane, and the kernel then overwrites the region. A region as large
            // as the plane has nothing around it, and in place there is nothing to copy.
            if (region_.Size() != src.Size()) PassUnchanged(src, dst);
            // Params and Arguments are deduced apart, so an argument may convert to the kernel's
            // parameter type here, as a context does to its settings.
            kernel(src.Crop(region_), dst.Crop(region_), arguments...);
        }
        return kOk;
    }

private:
    // Under the source's type the destination may need more planes or longer rows than it was
    // checked for.
    Status CheckDestinationPlanes() const {
        const auto check = Is(SampleLayout::kPacked) ? ALG_CheckPackedRGBPlane : ALG_CheckPlane;
        for (int index = 0; index < format_.Planes(); ++index) {
            PIXTUNE_TRY(check(dst_.pPlane[index], dst_.nStride[index], dst_.Size()));
        }
        return kOk;
    }

    const KRAISP_IMAGE& src_;
    KRAISP_IMAGE& dst_;
    KRAISP_ROI_RECT region_;
    DataTypeInfo format_;
};

// Sharpens with the settings and the work block of the context. 8-bit images other than Bayer go
// to the blur, Bayer and deeper ones to the box.
Status ENHANCE_SharpenProcess(EnhanceContext& context, const KRAISP_ENHANCE_IMAGE_IN& in,
                              KRAISP_ENHANCE_IMAGE_OUT& out) {
    Frame frame(in.image, in.roi, out.image);
    PIXTUNE_TRY(frame.Accept(context, in.image.enDataType));

    const auto run = [&](auto& kernel) { return frame.Run(kernel, context, context.work); };
    // Tested before the depth, because packed pixels are 8-bit too and the switch would take them
    // for one-channel rows.
    if (frame.Is(SampleLayout::kPacked)) return run(ENHANCE_SharpenPlane8u);
    const bool bayer = frame.Is(SampleLayout::kBayer);
    switch (frame.Depth()) {
        case 8: return run(bayer ? ENHANCE_SharpenBayer8 : ENHANCE_Sharpen8u);
        case 10: return run(bayer ? ENHANCE_SharpenBayer10 : ENHANCE_Sharpen10u);
        case 12: return run(bayer ? ENHANCE_SharpenBayer12 : ENHANCE_Sharpen12u);
        case 14: return run(bayer ? ENHANCE_SharpenBayer14 : ENHANCE_Sharpen14u);
        default: return run(bayer ? ENHANCE_SharpenBayer16 : ENHANCE_Sharpen16u);
    }
}

Status ENHANCE_ContrastProcess(EnhanceContext& context, const KRAISP_ENHANCE_IMAGE_IN& in,
                               KRAISP_ENHANCE_IMAGE_OUT& out) {
    Frame frame(in.image, in.roi, out.image);
    PIXTUNE_TRY(frame.Accept(context, in.image.enDataType));

    // Factor is a percentage: 150 becomes a gain of about 1.5.
    const float gain = static_cast<float>(context.Factor) * (1.0F / kPercent);
    const auto run = [&](auto& kernel) { return frame.Run(kernel, gain, context.work); };
    if (frame.Is(SampleLayout::kPacked)) return run(ENHANCE_ContrastRGB8);
    switch (frame.Depth()) {
        case 8: return run(ENHANCE_Contrast8u);
        case 10: return run(ENHANCE_Contrast10u);
        case 12: return run(ENHANCE_Contrast12u);
        case 14: return run(ENHANCE_Contrast14u);
        default: return run(ENHANCE_Contrast16u);
    }
}

Status ENHANCE_LUTApplyProcess(EnhanceContext& context, const KRAISP_ENHANCE_LUTAPPLY_IN& in,
                               KRAISP_ENHANCE_IMAGE_OUT& out) {
    Frame frame(in.image, in.roi, out.image);
    PIXTUNE_TRY(frame.Accept(context, in.lut_type));
    // The length must match exactly: 256 bytes for 8-bit samples, and 2048 for 10-bit ones, two
    // for each of 1024 values. A wrong length gives the same code as a missing table.
    if (in.lut_data == nullptr || in.lut_len != ToneTableBytes(frame.Depth())) {
        return kErrNullPointer;
    }

    const auto run = [&](auto& kernel) { return frame.Run(kernel, in.lut_data); };
    if (frame.Is(SampleLayout::kPacked)) return run(ENHANCE_LUTApplyRGB8);
    switch (frame.Depth()) {
        case 8: return run(ENHANCE_LUTApply8u);
        case 10: return run(ENHANCE_LUTApply10u);
        case 12: return run(ENHANCE_LUTApply12u);
        case 14: return run(ENHANCE_LUTApply14u);
        default: return run(ENHANCE_LUTApply16u);
    }
}

Status ENHANCE_LUTGenProcess(EnhanceContext& /*context*/, const KRAISP_ENHANCE_LUTGEN_IN& in,
                             KRAISP_ENHANCE_LUTGEN_OUT& out) {
    out.lut_type = in.lut_type;
    const DataTypeInfo format = DescribeDataType(in.lut_type);
    if (!IsHandled(format)) return kErrArgument;
    // Type and length are written before the table pointer is tested, so a call with a null
    // lut_data fails but still tells the caller how many bytes a table takes.
    out.nLutLen = ToneTableBytes(format.depth);
    if (out.lut_data == nullptr) return kErrNullPointer;
    const ToneCurve curve{.contrast = in.fContrast, .gamma = in.fGamma, .brightness = in.fLum};
    if (!curve.IsValid()) return kErrArgument;

    switch (format.depth) {
        case 8: ENHANCE_LUTGen8u(curve, out.lut_data); break;
        case 10: ENHANCE_LUTGen10u(curve, out.lut_data); break;
        case 12: ENHANCE_LUTGen12u(curve, out.lut_data); break;
        case 14: ENHANCE_LUTGen14u(curve, out.lut_data); break;
        default: ENHANCE_LUTGen16u(curve, out.lut_data); break;
    }
    return kOk;
}

// Generating and applying tables share one enable bit, so they are switched on together.
constexpr ProcessRoute<EnhanceContext> kRoutes[] = {
    {kProcessSharpen, kEnableSharpen, Typed<ENHANCE_SharpenProcess>},
    {kProcessContrast, kEnableContrast, Typed<ENHANCE_ContrastProcess>},
    {kProcessLutGen, kEnableLut, Typed<ENHANCE_LUTGenProcess>},
    {kProcessLutApply, kEnableLut, Typed<ENHANCE_LUTApplyProcess>},
};

}  // namespace
}  // namespace enhance

Status KRAISP_ENHANCE_Process(EnhanceContext* handle, uint32_t type, const void* in,
                              uint64_t inSize, void* out, uint64_t outSize) {
    // A missing record is reported before the handle or the type is looked at; those and the two
    // sizes go to RouteProcess with the routes.
    if (in == nullptr || out == nullptr) return kErrNullPointer;
    return RouteProcess(enhance::kRoutes, kErrProcessType, handle, type,
                        {in, inSize, out, outSize});
}

}  // namespace pixtune
