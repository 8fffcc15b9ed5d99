// Walks a plane in spans, so that box means and noise levels never leave the first-level cache.
#include "noise_filter/ray_filter.h"

#include <algorithm>

#include "box_mean_rows.h"
#include "ray_span.h"

namespace pixtune::noise_filter {
namespace {

// The box means of `count` pixels whose windows lie in memory.
template <class T>
void AverageSpan(const BoxMeanKernels<T>& kernels, const T* first, ptrdiff_t stride, int count,
                 int depth, T* means) {
    WindowRows<T> rows;
    for (int i = 0; i < kWindowSide; ++i) {
        // Each row starts two columns left of the span, so column sum x is the left edge of pixel
        // x's window. Nothing is mirrored here: the border must be readable.
        rows[i] = first + (i - kWindowRadius) * stride - kWindowRadius;
    }

    // `count` must not exceed kMaxSpan, or the sums overrun this array.
    WindowSum<T> columnSums[kMaxSpan + 2 * kWindowRadius];
    kernels.sumColumns(rows, count + 2 * kWindowRadius, columnSums);
    kernels.averageWindows(columnSums, count, depth, means);
}

template <RayShape Shape, class T>
void FilterPlane(Plane<const T> src, Plane<T> dst, int firstGreen, const RayFilter& filter) {
    const BoxMeanKernels<T> boxMean = ChooseBoxMeanKernels<T>();
    FilterSpanFn<T>* const filterSpan = ChooseFilterSpan<Shape, T>();
    const int floatColumns = std::min(filter.floatColumns, src.width);
    T boxMeans[kMaxSpan];

    for (int y = 0; y < src.height; ++y) {
        for (int x = 0; x < src.width;) {
            const bool inFloatColumns = x < floatColumns;
            // A span never crosses the end of the float columns, because it carries a single
            // `maxFloatLevel`. With 1200 columns, 600 of them float, the spans hold 512, 88, 512
            // and 88 pixels.
            const int count = std::min(kMaxSpan, (inFloatColumns ? floatColumns : src.width) - x);
            AverageSpan(boxMean, src.Pixel(x, y), src.stride, count, filter.depth, boxMeans);
            // `firstGreen` is recomputed relative to the span, as green changes column with each
            // row and a span may start at an odd column. If it is 1 for the plane, a span at
            // column 101 of row 0 gets 0.
            filterSpan({.src = src.Pixel(x, y),
                        .stride = src.stride,
                        .boxMeans = boxMeans,
                        .dst = dst.Pixel(x, y),
                        .count = count,
                        .firstGreen = (firstGreen ^ x ^ y) & 1,
                        .maxFloatLevel = inFloatColumns ? filter.maxFloatLevel : kNoFloatLevel},
                       filter);
            x += count;
        }
    }
}

}  // namespace

template <class T>
void FilterRays(Plane<const T> src, Plane<T> dst, const RayFilter& filter) {
    FilterPlane<RayShape::kLine>(src, dst, 0, filter);
}

// Reads up to four pixels out along each ray, hence the wider kBayerRayBorder.
template <class T>
void FilterBayerRays(Plane<const T> src, Plane<T> dst, int firstGreen, const RayFilter& filter) {
    FilterPlane<RayShape::kBayer>(src, dst, firstGreen, filter);
}

// The templates are defined in this source file, so other files can link only to the sample types
// instantiated here.
template void FilterRays(Plane<const uint8_t>, Plane<uint8_t>, const RayFilter&);
template void FilterRays(Plane<const uint16_t>, Plane<uint16_t>, const RayFilter&);
template void FilterBayerRays(Plane<const uint8_t>, Plane<uint8_t>, int, const RayFilter&);
template void FilterBayerRays(Plane<const uint16_t>, Plane<uint16_t>, int, const RayFilter&);

}  // namespace pixtune::noise_filter
