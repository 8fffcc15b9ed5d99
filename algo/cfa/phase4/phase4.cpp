#include "phase4/phase4.h"

#include "cfa_nh/site_rules.h"
#include "pipeline/driver.h"
#include "smoothing/smoothing_filter.h"

namespace pixtune::cfa {
namespace {

// Within the top row of a cell.
constexpr int kRedColumn = 0;
constexpr int kBlueColumn = 1;

// A red or blue site has no green beside it, so the four at its corners stand in for them.
template <class T>
void CFA_Phase4Green(const RowFrame& frame, int y, const T* mosaic, T* green) {
    if (!frame.cell.IsRedRow(y)) {
        std::copy_n(mosaic, frame.width, green);
        return;
    }
    const SiteRules<T> rules(frame.stride, frame.DepthOf<T>());
    const int max = MaxSample(frame.DepthOf<T>());
    const T* above = mosaic - frame.stride;
    const T* below = mosaic + frame.stride;
    for (int x = 0; x < frame.width; ++x) {
        const int corners = (above[x - 1] + above[x + 1] + below[x - 1] + below[x + 1]) >> 2;
        green[x] = rules.Green(mosaic + x, std::min(corners, max));
    }
}

// Every column holds one of the two colours, and the columns beside it the other.
template <class T>
void CFA_Phase4RedBlue(const RowFrame& frame, int y, GreenAndMosaic<const T> in, T* red, T* blue) {
    const SiteRules<T> rules(frame.stride, frame.DepthOf<T>());
    const bool greenRow = !frame.cell.IsRedRow(y);
    for (int x = 0; x < frame.width; ++x) {
        const T own = greenRow ? rules.ColorDown(in.At(x)) : in.mosaic[x];
        const T other = greenRow ? rules.ColorDiagonal(in.At(x)) : rules.ColorAcross(in.At(x));
        const bool redColumn = (x & 1) == frame.cell.nRedCol;
        red[x] = redColumn ? own : other;
        blue[x] = redColumn ? other : own;
    }
}

// What lies in `redColumn` is taken for red, and so goes to the first channel.
template <class T>
PipelineSteps<T> Phase4Steps(int redColumn, const GreenFilter<T>* filter) {
    return {.kernels = {CFA_Phase4Green<T>, CFA_Phase4RedBlue<T>},
            .cell = {.nRedRow = 0, .nRedCol = redColumn},
            .filter = filter,
            .overRange = OverRange::kKeep};
}

// A sample above `max` counts in full; only the mean is limited.
template <class T>
int CellMean(const T* top, const T* bottom, int x, int max) {
    return std::min((top[2 * x] + top[2 * x + 1] + bottom[2 * x] + bottom[2 * x + 1]) >> 2, max);
}

template <class T>
void HalfSize(const DemosaicJob& job, Plane<uint8_t, 3> output) {
    const int max = job.format.Max();
    MemoryPlan plan(job.workBuffer);
    RowPipeline<T> pipeline(plan, job, Phase4Steps<T>(kRedColumn, nullptr), 0);
    for (int y = 0; y < output.height; ++y) {
        pipeline.Advance(2 * y);
        pipeline.Advance(2 * y + 1);
        const RgbRow<T> top = pipeline.Row(2 * y);
        const RgbRow<T> bottom = pipeline.Row(2 * y + 1);
        for (int x = 0; x < output.width; ++x) {
            StorePixel<3>(
                CellMean(top.red, bottom.red, x, max), CellMean(top.green, bottom.green, x, max),
                CellMean(top.blue, bottom.blue, x, max), job.format.Shift(), output.Pixel(x, y));
        }
    }
}

constexpr auto& CFA_HalfSize8uToRgb8 = HalfSize<uint8_t>;
constexpr auto& CFA_HalfSize12uToRgb8 = HalfSize<uint16_t>;

}  // namespace

void CFA_DemosaicNH8uToRgb8Phase4(const DemosaicJob& job) {
    const SmoothingFilter<uint8_t> smoothing(CpuPath::kPortable);
    const int firstChannelColumn = job.format.blueFirst ? kBlueColumn : kRedColumn;
    RunPipeline<uint8_t, uint8_t>(job, CpuPath::kPortable,
                                  Phase4Steps(firstChannelColumn, smoothing.IfWanted(job)));
}

void CFA_DispatchHalfSize(const DemosaicJob& job, int32_t sourceStride, KRAISP_IMAGE& destination) {
    destination.nWidth = job.size.nWidth / 2;
    destination.nHeight = job.size.nHeight / 2;
    destination.nStride[0] = sourceStride / 2 * 3;
    const auto& halfSize = job.format.depth == 8 ? CFA_HalfSize8uToRgb8 : CFA_HalfSize12uToRgb8;
    halfSize(job, PlaneOf<uint8_t, 3>(destination));
}

}  // namespace pixtune::cfa
