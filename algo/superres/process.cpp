// The process call: the checks, and an init and a resampling handler for each of three resamplers.
#include <cstring>

#include "context.h"
#include "runtime/plane_copy.h"
#include "runtime/process.h"

namespace pixtune::superres {
namespace {

using In = KRAISP_SUPERRES_IN;
using Out = KRAISP_SUPERRES_OUT;

// A kernel in each of its forms.
template <class Kernel>
struct ByDataType {
    // The tables below fill these fields by position, so their order here is the order of every
    // initialiser: Mono8, Mono12, planar, packed. Kernels of one table share a signature, so two
    // swapped entries would still compile and would send samples to the wrong kernel.
    Kernel* mono8;
    Kernel* mono12;
    Kernel* planar;
    Kernel* packed;

    // Null for a data type that the library does not take.
    [[nodiscard]] Kernel* operator[](KRAISP_DATA_TYPE type) const {
        // The null answer for other types is what CheckFormat tests. Every later lookup depends on
        // that check having run, since the result is called without another test.
        switch (type) {
            case kMono8: return mono8;
            case kMono12: return mono12;
            case kRgb8Planar: return planar;
            case kRgb8: return packed;
            default: return nullptr;
        }
    }
};

// Each kernel receives its own kind of state, so a table can't be paired with the state of another
// resampler.
template <class State>
using Resamplers = ByDataType<void(const State&, const ResampleJob&)>;

constexpr Resamplers<SuperRes4TapState> k4TapResamplers{
    SUPERRES_Resample4Tap8u, SUPERRES_Resample4Tap16u, SUPERRES_Resample4TapPlanar3,
    SUPERRES_Resample4TapRGB8};
constexpr Resamplers<SuperResFixedState> kFixedResamplers{
    SUPERRES_ResampleFixed8u, SUPERRES_ResampleFixed16u, SUPERRES_ResampleFixedPlanar3,
    SUPERRES_ResampleFixedRGB8};
constexpr Resamplers<SuperResQ11State> kQ11Resamplers{
    SUPERRES_ResampleQ118u, SUPERRES_ResampleQ1116u, SUPERRES_ResampleQ11Planar3,
    SUPERRES_ResampleQ11RGB8};

// Serves both Mono8 and planar RGB8: ForPlanes calls the row copy once for each plane, with one
// sample per pixel.
void SUPERRES_Copy8u(const ResampleJob& job) {
    job.ForPlanes<uint8_t, 1>(ALG_CopyRows8u);
}

void SUPERRES_Copy16u(const ResampleJob& job) {
    job.ForPlanes<uint16_t, 1>(ALG_CopyRows16u);
}

// Packed RGB8 goes as a single plane of three samples per pixel, so the region is cropped in whole
// pixels and the channels stay together.
void SUPERRES_CopyRGB8(const ResampleJob& job) {
    job.ForPlanes<uint8_t, 3>(ALG_CopyRowsRGB8);
}

// Doubles as the list of accepted data types, because CheckFormat refuses a type that has no entry
// here. A new type needs an entry in this table and in the three resampler tables.
constexpr ByDataType<void(const ResampleJob&)> kCopies{SUPERRES_Copy8u, SUPERRES_Copy16u,
                                                       SUPERRES_Copy8u, SUPERRES_CopyRGB8};

// The type comes first, so an unknown one gives kErrDataType whatever its size. The size must lie
// between kMinSide and the largest size the context was made for.
Status CheckFormat(const SuperResContext& context, const KRAISP_IMAGE& image) {
    if (kCopies[image.enDataType] == nullptr) return kErrDataType;
    return SizeFits(image.Size(), kMinSide, context.MaxSize()) ? kOk : kErrImageSize;
}

Status CheckRegion(const In& in) {
    return RegionFits(in.roi, kMinSide, in.image.Size()) ? kOk : kErrRegion;
}

// Looks at the type, image size and region but not at the planes or the stride, so an init passes
// these checks before any image data exists. The region is measured against the image, hence the
// format check before it.
Status CheckInit(const SuperResContext& context, const In& in) {
    PIXTUNE_TRY(CheckFormat(context, in.image));
    return CheckRegion(in);
}

// The checks stop at the first failure, in the order format, stride, planes, region.
// DescribeDataType is reached only with a type that CheckFormat has accepted.
Status CheckResample(const SuperResContext& context, const In& in, const Out& out) {
    PIXTUNE_TRY(CheckFormat(context, in.image));
    const DataTypeInfo info = DescribeDataType(in.image.enDataType);
    // The kernels take rows as dense, so the stride must be exactly one row of samples: 1920 for
    // packed RGB8 that is 640 wide. The product is formed in 64 bits so that a large width can't
    // overflow it.
    if (in.image.nStride[0] != int64_t{in.image.nWidth} * info.SamplesPerPixel()) {
        return kErrImageStride;
    }
    // Only the planes that the type uses are tested; the other pointers may hold anything.
    for (int i = 0; i < info.Planes(); ++i) {
        if (in.image.pPlane[i] == nullptr || out.image.pPlane[i] == nullptr) return kErrImageNull;
    }
    return CheckRegion(in);
}

// Fills in all but the plane pointers, which stay as the caller set them. Only the strides of
// planes in use are written, each counting the samples of a row without padding.
void DescribeOutput(KRAISP_IMAGE& image, KRAISP_DATA_TYPE type, KRAISP_SIZE size) {
    const DataTypeInfo info = DescribeDataType(type);
    image.enDataType = type;
    image.nWidth = size.nWidth;
    image.nHeight = size.nHeight;
    std::fill_n(image.nStride, info.Planes(), size.nWidth * info.SamplesPerPixel());
}

// The answer when the resampler has no tables for the call: an empty result.
Status RefuseWithoutTables(const In& in, Out& out) {
    // A size of 0 x 0 replaces whatever the record held before, so a caller that reads it sees no
    // samples to use. The planes are not written.
    DescribeOutput(out.image, in.image.enDataType, {0, 0});
    return kErrNullPointer;
}

// The scale and output size that a resampling works to.
struct Scaling {
    // Kept apart from the context because the Q11 resampler works to the values of its init, while
    // the other two follow the current scale.
    int32_t scale;
    KRAISP_SIZE output;
};

// A region 101 wide at scale 1500 gives 101000 / 1500 = 67, which is lowered to the even 66.
Scaling CurrentScaling(const SuperResContext& context, const In& in) {
    return {context.Scale, ScaledSize(in.roi.Size(), context.Scale)};
}

// The common end of the three resampling handlers. It expects checked records and a state that
// suits the call, describes the output and then runs either the copy or the kernel for the data
// type.
template <class State>
void Resample(const Resamplers<State>& resamplers, const State& state, Scaling scaling,
              const SuperResContext& context, const In& in, Out& out) {
    const KRAISP_DATA_TYPE type = in.image.enDataType;
    const bool copy = scaling.scale == kUnitScale;
    // A copy must take the size of the region, as the scaled size is rounded to even: a region of
    // 101 x 51 would otherwise come out as 100 x 50. The output is described before the job is
    // built because the job holds its own copy of the image record.
    DescribeOutput(out.image, type, copy ? in.roi.Size() : scaling.output);
    const ResampleJob job{.src = in.image,
                          .region = in.roi,
                          .dst = out.image,
                          .scale = scaling.scale,
                          .workers = context.GetWorkers(),
                          .scratch = context.scratch};
    if (copy) {
        // At unit scale the state goes unused, though the handlers still ask for an init first.
        kCopies[type](job);
    } else {
        resamplers[type](state, job);
    }
}

Status Init4TapHandler(SuperResContext& context, const In& in) {
    PIXTUNE_TRY(CheckInit(context, in));
    // Callers may init before every frame, and the tables take thousands of sines.
    const SuperRes4TapState* const built = context.fourTapState;
    // Only the size of the region counts, so moving it keeps the tables. The whole filter is
    // compared, so a new interpolation method or scale leads to a rebuild. The null test has to
    // come first, as no state exists before the first init.
    if (built != nullptr && built->region == in.roi.Size() &&
        built->filter == context.GetFilter()) {
        return kOk;
    }
    context.fourTapState = SUPERRES_InitTables4Tap(in.roi.Size(), context.GetFilter(),
                                                   context.GetWorkers(), context.areas.fourTap);
    return kOk;
}

Status Resample4TapHandler(SuperResContext& context, const In& in, Out& out) {
    PIXTUNE_TRY(CheckResample(context, in, out));
    const SuperRes4TapState* const state = context.fourTapState;
    // The interpolation method is not compared: after a change of that key alone, resampling goes
    // on with the old weights until the next init. A change of scale or region size is refused
    // instead, since the tables were built for both.
    if (state == nullptr || state->region != in.roi.Size() ||
        state->filter.Scale != context.Scale) {
        return RefuseWithoutTables(in, out);
    }
    // The test above has made the current scale and region size equal to those of the tables, so
    // the scaling worked out here agrees with them.
    Resample(k4TapResamplers, *state, CurrentScaling(context, in), context, in, out);
    return kOk;
}

Status InitFixedHandler(SuperResContext& context, const In& in) {
    PIXTUNE_TRY(CheckInit(context, in));
    // The region is checked but takes no part in the tables, which is why resampling asks only
    // whether they exist. Unlike the 4-tap init, each successful call builds them again.
    context.fixedState = SUPERRES_InitTablesFixed(context.GetFilter(), context.areas.fixed);
    return kOk;
}

Status ResampleFixedHandler(SuperResContext& context, const In& in, Out& out) {
    PIXTUNE_TRY(CheckResample(context, in, out));
    if (context.fixedState == nullptr) return RefuseWithoutTables(in, out);
    Resample(kFixedResamplers, *context.fixedState, CurrentScaling(context, in), context, in, out);
    return kOk;
}

// Builds the phase table and reports it to the caller together with the output size that later
// calls will produce.
Status InitQ11Handler(SuperResContext& context, const In& in, KRAISP_SUPERRES_Q11_INFO& info) {
    PIXTUNE_TRY(CheckInit(context, in));
    // This test and the next come before the build, so a refused init leaves the state of an
    // earlier one in use. A scale of 1500 passes, while 1505 is refused.
    if (context.Scale % kPhaseTableScaleStep != 0) return kErrScaleStep;
    if (info.pTable == nullptr) return kErrNullPointer;
    context.q11State =
        SUPERRES_InitTablesQ11(in.roi.Size(), context.GetFilter(), context.areas.q11);

    // What is reported comes from the finished state rather than the context, so it is what
    // resampling will use.
    const SuperResQ11State& state = *context.q11State;
    info.InterMethod = state.filter.InterMethod;
    info.Scale = state.filter.Scale;
    // Copies the table as raw bytes into the caller's buffer, which must have room for all of it.
    std::memcpy(info.pTable, state.phaseTable.data(), state.phaseTable.size_bytes());
    info.nTableBytes = static_cast<int32_t>(state.phaseTable.size_bytes());
    info.nPhaseCount = state.phaseCount;
    info.nOutHeight = state.output.nHeight;
    info.nOutWidth = state.output.nWidth;
    info.nOutStride = state.output.nWidth;
    return kOk;
}

Status ResampleQ11Handler(SuperResContext& context, const In& in, Out& out) {
    PIXTUNE_TRY(CheckResample(context, in, out));
    const SuperResQ11State* const state = context.q11State;
    if (state == nullptr) return RefuseWithoutTables(in, out);
    // Scale and output size both come from the state, so a later change of the scale key has no
    // effect until the next init. Taking them from the context would set a size that the phase
    // table was not built for.
    Resample(kQ11Resamplers, *state, {state->filter.Scale, state->output}, context, in, out);
    return kOk;
}

// Ties each process type to its enable mask and handler. A handler declares the records it works
// with as parameters: the first two inits have no output record, and the Q11 init fills an info
// record instead of an image.
constexpr ProcessRoute<SuperResContext> kRoutes[] = {
    {kProcessInit4Tap, kEnableRescale, Typed<Init4TapHandler>},
    {kProcessResample4Tap, kEnableRescale, Typed<Resample4TapHandler>},
    {kProcessInitFixed, kEnableRescale, Typed<InitFixedHandler>},
    {kProcessResampleFixed, kEnableRescale, Typed<ResampleFixedHandler>},
    {kProcessInitQ11, kEnableRescale, Typed<InitQ11Handler>},
    {kProcessResampleQ11, kEnableRescale, Typed<ResampleQ11Handler>},
};

}  // namespace
}  // namespace pixtune::superres

namespace pixtune {

// All process types enter here and find their handler through kRoutes, so a new type needs a row
// there.
Status KRAISP_SUPERRES_Process(SuperResContext* handle, uint32_t type, const void* in,
                               uint64_t inSize, void* out, uint64_t outSize) {
    return RouteProcess(superres::kRoutes, kErrNotEnabled, handle, type,
                        {in, inSize, out, outSize});
}

}  // namespace pixtune
