// Purple-fringing correction of a region of a planar or packed image.
#include <algorithm>
#include <array>

#include "fringe/purple_fringe.h"
#include "handlers.h"
#include "runtime/plane_copy.h"

namespace pixtune::color {
namespace {

// The checks build on each other, so their order matters. The data type comes first because it
// gives the number of planes to test for null, the image size is settled before the region is held
// against it, and the window is held against the region last. Of the output only the plane
// pointers are looked at, since its type, size and strides are results.
Status CheckFringeCall(const ColorContext& context, const KRAISP_COLOR_PFC_IN& in,
                       const KRAISP_COLOR_PFC_OUT& out) {
    const KRAISP_IMAGE& image = in.stImage;
    const DataTypeInfo type = DescribeDataType(image.enDataType);
    if (type.channels != kChannels || type.depth != kByteDepth) return kErrDataType;
    if (LacksPlane(image, type.Planes()) || LacksPlane(out.stImage, type.Planes())) {
        return kErrImageNull;
    }
    if (!SizeFits(image.Size(), kMinImageSide, context.MaxSize())) return kErrImageSize;
    // Rows must follow each other without padding, because the views below are built by Dense from
    // the width alone. The product is formed in 64 bits so that it cannot overflow.
    if (image.nStride[0] != int64_t{image.nWidth} * type.SamplesPerPixel()) return kErrImageStride;
    if (!RegionFits(in.stROI, kMinImageSide, image.Size())) return kErrRegion;
    const int window = context.KernelSize;
    // The window needs a centre pixel, so its side is odd, and it may not be larger than the
    // region: a side of 5 fails in a region 4 rows high. A negative odd side already fails the
    // first test, as -3 % 2 is -1.
    return window % 2 == 1 && SizeFits({window, window}, 1, in.stROI.Size()) ? kOk : kErrKernelSize;
}

template <int Channels>
struct RegionViews {
    Plane<const uint8_t, Channels> src;
    Plane<uint8_t, Channels> dst;
};

// Copies what lies around the region in one plane, and returns the region.
template <int Channels>
RegionViews<Channels> PassSurroundings(const KRAISP_COLOR_PFC_IN& in,
                                       const KRAISP_COLOR_PFC_OUT& out, int plane) {
    const KRAISP_SIZE size = in.stImage.Size();
    const auto src = Plane<const uint8_t, Channels>::Dense(
        static_cast<const uint8_t*>(in.stImage.pPlane[plane]), size);
    const auto dst =
        Plane<uint8_t, Channels>::Dense(static_cast<uint8_t*>(out.stImage.pPlane[plane]), size);

    const KRAISP_ROI_RECT& region = in.stROI;
    const int right = region.nX + region.nWidth;
    const int bottom = region.nY + region.nHeight;
    // Full-width strips above and below, and strips of the region's height at its sides, cover
    // each outside pixel once. For a 100x80 image with a 30x40 region at (10, 20) they are 100x20,
    // 10x40, 60x40 and 100x20. A strip is empty where the region touches that edge.
    const KRAISP_ROI_RECT surroundings[] = {
        {0, 0, size.nWidth, region.nY},
        {0, region.nY, region.nX, region.nHeight},
        {right, region.nY, size.nWidth - right, region.nHeight},
        {0, bottom, size.nWidth, size.nHeight - bottom},
    };
    // An in-place call already has the surroundings in its destination.
    if (src.data != dst.data) {
        for (const KRAISP_ROI_RECT& part : surroundings) CopyRows(src.Crop(part), dst.Crop(part));
    }
    return {src.Crop(region), dst.Crop(region)};
}

void Correct(const ColorContext& context, Plane<const uint8_t, 3> src, Plane<uint8_t, 3> dst) {
    const FringeSettings settings{context.KernelSize, context.MethodType, context.EdgeThreshold};
    COLOR_PurpleFringeCorrect(src, dst, settings, context.scratch, context.GetWorkers());
}

void CorrectPacked(const ColorContext& context, const KRAISP_COLOR_PFC_IN& in,
                   const KRAISP_COLOR_PFC_OUT& out) {
    RegionViews<3> region = PassSurroundings<3>(in, out, 0);
    if (region.src.data == region.dst.data) {  // a window must not see corrected neighbours
        // The copy is dense and as large as the region, so regionSource must hold three bytes for
        // each of its pixels. Only the source view is replaced; results still go straight into the
        // image.
        const auto copy = Plane<uint8_t, 3>::Dense(context.regionSource, in.stROI.Size());
        ALG_CopyRowsRGB8(region.src, copy);
        region.src = copy;
    }
    Correct(context, region.src, region.dst);
}

void CorrectPlanar(const ColorContext& context, const KRAISP_COLOR_PFC_IN& in,
                   const KRAISP_COLOR_PFC_OUT& out) {
    // Each plane gets its surroundings here, as a side effect of asking for its views.
    const auto planes = PerChannel([&](int c) { return PassSurroundings<1>(in, out, c); });
    const auto source = Plane<uint8_t, 3>::Dense(context.regionSource, in.stROI.Size());
    const auto result = Plane<uint8_t, 3>::Dense(context.regionResult, in.stROI.Size());
    // The merge reads the whole region before the split writes any of it, so in-place calls need
    // no further copy.
    ALG_MergeRGB8(PerChannel([&](int c) { return planes[c].src; }), source);
    Correct(context, source, result);
    ALG_SplitRGB8(result, PerChannel([&](int c) { return planes[c].dst; }));
}

}  // namespace

Status COLOR_PurpleFringeProcess(ColorContext& context, const KRAISP_COLOR_PFC_IN& in,
                                 KRAISP_COLOR_PFC_OUT& out) {
    // A call that fails here leaves the output as it was.
    PIXTUNE_TRY(CheckFringeCall(context, in, out));
    const KRAISP_IMAGE& source = in.stImage;
    const bool planar = DescribeDataType(source.enDataType).layout == SampleLayout::kPlanar;
    (planar ? CorrectPlanar : CorrectPacked)(context, in, out);

    // The pixels were laid out with the source's size and strides, so the output header has to
    // repeat them.
    out.stImage.enDataType = source.enDataType;
    out.stImage.nWidth = source.nWidth;
    out.stImage.nHeight = source.nHeight;
    std::copy_n(source.nStride, kChannels, out.stImage.nStride);
    return kOk;
}

}  // namespace pixtune::color
