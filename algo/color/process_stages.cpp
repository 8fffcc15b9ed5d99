// The CCM, CLUT and six-axis stages. Each is a matrix, a colour map and a gamma curve in that
// order; the CCM stage is the one without a map.
#include <algorithm>
#include <cmath>

#include "handlers.h"
#include "runtime/plane_copy.h"
#include "stages/ccm.h"

namespace pixtune::color {
namespace {

// kCalculate evaluates the map for every pixel; kLookup reads a table with an entry for every
// 8-bit colour, built when it is first needed and kept in the context.
enum class Mode { kCalculate, kLookup };

// The layout of a three-channel image; kOther for anything else.
DataTypeInfo DescribeRgbType(KRAISP_DATA_TYPE type) {
    if (type == kRgb16Planar || type == kBgr16Planar) {
        return {SampleLayout::kPlanar, 16, kChannels, type == kBgr16Planar};
    }
    const DataTypeInfo info = DescribeDataType(type);
    return info.channels == kChannels ? info : DataTypeInfo{};
}

// Depth 8 goes only with a byte type and greater depths only with a wider one. This pairing is
// what lets the stages choose uint8_t or uint16_t from ImageBit alone.
bool DepthSuits(const DataTypeInfo& type, int depth) {
    return type.layout != SampleLayout::kOther && IsStageDepth(depth) &&
           (depth == kByteDepth) == (type.depth == kByteDepth);
}

// What all three stages ask of their values.
template <class In>
bool StageValuesInRange(const In& in) {
    const KRAISP_IMAGE& image = in.stImage;
    // The gamma value counts only for the user curve, and a NaN fails there too because it does
    // not compare greater than zero.
    return DepthSuits(DescribeRgbType(image.enDataType), in.ImageBit) && image.nWidth >= 1 &&
           image.nHeight >= 1 &&
           (in.stGamma.enGammaType != kGammaUserValue || in.stGamma.fGammaValue > 0);
}

// A matrix that is not applied may go without a scale.
bool OptionalMatrixInRange(const KRAISP_COLOR_CCM& ccm) {
    // An integer matrix needs a power of two: 1024 passes, 1000 fails. A type that is neither none
    // nor integer also passes with a scale of zero or less, which is harmless to RunMapStage
    // because it applies integer matrices alone.
    if (ccm.enCCMType == kCcmNone || IsPowerOfTwo(ccm.nCCMScale)) return true;
    return ccm.enCCMType != kCcmInteger && ccm.nCCMScale <= 0;
}

// The checks of a stage with a map, whose data type is known to be packed.
template <class In>
Status CheckMapStage(const In& in, const KRAISP_IMAGE& out) {
    if (LacksPlane(in.stImage, 1) || LacksPlane(out, 1) || LacksCurve(in.stGamma)) {
        return kErrNullPointer;
    }
    // Only 8-bit output is walked with its own width, so only there can a narrow destination make
    // rows overlap. Deeper output is walked with the source's width.
    const bool rowsFit = in.ImageBit != kByteDepth || out.nWidth >= in.stImage.nWidth;
    return OptionalMatrixInRange(in.stCCM) && StageValuesInRange(in) && rowsFit ? kOk : kErrRange;
}

template <class T>
PackedFrames<T> PackedFramesOf(const KRAISP_IMAGE& source, const KRAISP_IMAGE& destination) {
    // Both views take their size from the source. The channel order travels along as a flag, and
    // the kernels swap the outer channels as they read and write.
    return {Plane<const T, 3>::Dense(static_cast<const T*>(source.pPlane[0]), source.Size()),
            Plane<T, 3>::Dense(static_cast<T*>(destination.pPlane[0]), source.Size()),
            DescribeRgbType(source.enDataType).blueFirst};
}

// The red, green and blue planes of `image`, with the type and size of `source`.
template <class T>
Rgb<Plane<T>> PlanesOf(const KRAISP_IMAGE& image, const KRAISP_IMAGE& source) {
    const bool blueFirst = DescribeRgbType(source.enDataType).blueFirst;
    return PerChannel([&](int c) {
        // For blue-first images kBlue - c turns channels 0, 1, 2 into planes 2, 1, 0, so the
        // caller sees red, green and blue either way.
        return Plane<T>::Dense(static_cast<T*>(image.pPlane[blueFirst ? kBlue - c : c]),
                               source.Size());
    });
}

template <class T>
void RunCcmStage(ColorContext& context, const KRAISP_COLOR_CCM_IN& in, const KRAISP_IMAGE& out) {
    const FixedMatrix matrix(in.stCCM, in.ImageBit);
    // Prepared once per call, before any pixel is touched; a null table means that there is no
    // curve to apply.
    const uint16_t* gamma = context.ccmGamma.Prepare(in.stGamma, in.ImageBit);
    if (DescribeRgbType(in.stImage.enDataType).layout == SampleLayout::kPlanar) {
        const PlanarFrames<T> frames{PlanesOf<const T>(in.stImage, in.stImage),
                                     PlanesOf<T>(out, in.stImage)};
        COLOR_CCMGammaApply(frames, matrix, gamma);
    } else {
        COLOR_CCMGammaApply(PackedFramesOf<T>(in.stImage, out), matrix, gamma);
    }
}

// The first step writes the destination and the rest continue there, so the source is only read.
template <class T, class In, class Map>
void RunMapStage(ColorContext& context, const In& in, const KRAISP_IMAGE& out, Map map) {
    PackedFrames<T> frames = PackedFramesOf<T>(in.stImage, out);
    // An 8-bit destination may be wider than the source.
    if (in.ImageBit == kByteDepth) frames.dst.stride = ptrdiff_t{out.nWidth} * kChannels;

    if (in.stCCM.enCCMType == kCcmInteger) {
        // No curve is passed here because gamma has to follow the map, not precede it.
        COLOR_CCMGammaApply(frames, FixedMatrix(in.stCCM, in.ImageBit), nullptr);
        // The destination now holds the corrected picture, stride included, so the map must be
        // able to work in place.
        frames.src = frames.dst;
    }
    map(frames);
    // This reads only the destination, so the map has to have filled every pixel of it, even when
    // it changes nothing.
    ApplyGamma(frames.dst, context.mapGamma.Prepare(in.stGamma, in.ImageBit));
}

void MapThroughClut(ColorContext& context, Mode mode, const ByteFrames& frames) {
    // The polynomials come from context.clut, which ProcessClut must have updated first.
    const ClutPolynomials polynomials(context.clut);
    if (mode == Mode::kCalculate) {
        context.applyClut(frames, polynomials, context.GetWorkers());
        return;
    }
    FullTable& table = context.fullTable;
    // The table is shared with the six-axis stage. The owner mark tells whose cells it holds, and
    // ProcessClut clears the mark when the CLUT changes, so a matching owner means a current
    // table.
    if (table.owner != TableOwner::kClut) {
        context.buildClutTable(polynomials, table.cells, context.GetWorkers());
        table.owner = TableOwner::kClut;
    }
    COLOR_ApplyFullLut(frames, table.cells, context.GetWorkers());
}

Status ProcessClut(ColorContext& context, const KRAISP_COLOR_CLUT_IN& in, const KRAISP_IMAGE& out,
                   Mode mode) {
    if (in.pCLUT == nullptr) return kErrNullPointer;
    if (DescribeRgbType(in.stImage.enDataType).layout != SampleLayout::kPacked) return kErrRange;
    PIXTUNE_TRY(CheckMapStage(in, out));
    if (!IsPowerOfTwo(in.nCLUTScale) || !InRange(in.nCLUTSize, kMinGrid, kMaxStageGrid)) {
        return kErrRange;
    }

    const Clut clut{in.pCLUT, in.nCLUTSize, in.nCLUTScale};
    // A new CLUT makes a table built from the old one stale, while a six-axis table is left to its
    // owner. Update stands to the left of && so that it runs whoever owns the table.
    if (context.clut.Update(clut) && context.fullTable.owner == TableOwner::kClut) {
        context.fullTable.owner = TableOwner::kNobody;
    }
    if (in.ImageBit == kByteDepth) {
        RunMapStage<uint8_t>(context, in, out, [&](const ByteFrames& frames) {
            MapThroughClut(context, mode, frames);
        });
    } else {
        RunMapStage<uint16_t>(context, in, out, [&](const PackedFrames<uint16_t>& frames) {
            // Above 8 bits the mode has no effect: each pixel is interpolated, and the full table
            // is neither read nor built.
            COLOR_CLUTLookupList16u(frames, clut, context.clut, MaxSample(in.ImageBit));
        });
    }
    return kOk;
}

bool NearlyEqual(const AxisSetting& a, const AxisSetting& b) {
    // The tolerance is absolute, about 1.2e-7. A NaN is equal to nothing, so it leads to a
    // rebuild.
    return std::abs(a.Tonal - b.Tonal) <= kFloatEpsilon &&
           std::abs(a.Saturation - b.Saturation) <= kFloatEpsilon;
}

void MapThroughAxes(ColorContext& context, const SixAxisSettings& axes, Mode mode,
                    const ByteFrames& frames) {
    if (mode == Mode::kCalculate) {
        context.applySixAxis(frames, axes, context.GetWorkers());
        return;
    }
    FullTable& table = context.fullTable;
    // The comparison is with the settings the table was built from, not those of the last call, so
    // a series of tiny changes cannot add up unnoticed.
    if (table.owner != TableOwner::kSixAxis ||
        !std::equal(axes.begin(), axes.end(), context.tabledAxes.begin(), NearlyEqual)) {
        COLOR_BuildSixAxisLut(axes, table.cells, context.GetWorkers());
        table.owner = TableOwner::kSixAxis;
        context.tabledAxes = axes;
    }
    COLOR_ApplySixAxisLut(frames, table.cells, context.GetWorkers());
}

Status ProcessSixAxis(ColorContext& context, const KRAISP_COLOR_SIXAXIS_IN& in,
                      const KRAISP_IMAGE& out, Mode mode) {
    // With only these two types, DepthSuits leaves 8 as the one possible depth, which is why the
    // byte form can be used below without a choice.
    if (in.stImage.enDataType != kRgb8 && in.stImage.enDataType != kBgr8) return kErrDataType;
    PIXTUNE_TRY(CheckMapStage(in, out));
    // Any value other than 1 turns the axes off, and their settings are then not checked.
    const bool enabled = in.SixAxisEnable == 1;
    if (enabled && !AxesInRange(in.stAxes)) return kErrRange;

    RunMapStage<uint8_t>(context, in, out, [&](const ByteFrames& frames) {
        if (enabled) {
            MapThroughAxes(context, in.stAxes, mode, frames);
        } else if (frames.src.data != frames.dst.data) {
            // With the axes off the picture must still reach the destination for the gamma step.
            // It is already there if the matrix ran or the call is in place.
            ALG_CopyRowsRGB8(frames.src, frames.dst);
        }
    });
    return kOk;
}

}  // namespace

Status COLOR_CCMProcess(ColorContext& context, const KRAISP_COLOR_CCM_IN& in, KRAISP_IMAGE& out) {
    const DataTypeInfo type = DescribeRgbType(in.stImage.enDataType);
    // An unsupported type counts as having no planes, so it is reported as kErrRange below and not
    // as a missing pointer.
    const int planes = type.layout == SampleLayout::kOther ? 0 : type.Planes();
    if (LacksPlane(in.stImage, planes) || LacksCurve(in.stGamma)) return kErrNullPointer;
    // The scale must be a power of two here even without a matrix, because the identity that
    // stands in for it is built from the scale.
    if (!IsPowerOfTwo(in.stCCM.nCCMScale) || !InRange(in.stCCM.enCCMType, kCcmNone, kCcmInteger) ||
        !InRange(in.stGamma.enGammaType, kGammaNone, kGammaLinearToSrgb) ||
        !StageValuesInRange(in)) {
        return kErrRange;
    }
    if (LacksPlane(out, planes)) return kErrNullPointer;

    // The identity in fixed point: with a scale of 1024, a sample of 200 becomes 200 * 1024 >> 10,
    // which is 200 again. Clamping and gamma then need no separate path.
    if (in.stCCM.enCCMType == kCcmNone) in.stCCM.nCCMat = DiagonalMatrix(in.stCCM.nCCMScale);
    (in.ImageBit == kByteDepth ? RunCcmStage<uint8_t> : RunCcmStage<uint16_t>)(context, in, out);
    return kOk;
}

Status COLOR_CLUTCalcProcess(ColorContext& context, const KRAISP_COLOR_CLUT_IN& in,
                             KRAISP_IMAGE& out) {
    return ProcessClut(context, in, out, Mode::kCalculate);
}

Status COLOR_CLUTLookupProcess(ColorContext& context, const KRAISP_COLOR_CLUT_IN& in,
                               KRAISP_IMAGE& out) {
    // For depths above 8 this gives the same result as COLOR_CLUTCalcProcess, as ProcessClut uses
    // the mode for bytes only.
    return ProcessClut(context, in, out, Mode::kLookup);
}

Status COLOR_SixAxisCalcProcess(ColorContext& context, const KRAISP_COLOR_SIXAXIS_IN& in,
                                KRAISP_IMAGE& out) {
    return ProcessSixAxis(context, in, out, Mode::kCalculate);
}

Status COLOR_SixAxisLookupProcess(ColorContext& context, const KRAISP_COLOR_SIXAXIS_IN& in,
                                  KRAISP_IMAGE& out) {
    return ProcessSixAxis(context, in, out, Mode::kLookup);
}

}  // namespace pixtune::color
