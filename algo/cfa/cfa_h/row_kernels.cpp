// The portable row kernels of CFA_H. A line is given as the step, in samples, from a site to its
// neighbour.
#include "cfa_h/row_kernels.h"

#include <algorithm>
#include <cstdlib>

#include "runtime/arithmetic.h"

namespace pixtune::cfa {
namespace {

// Four times the green of a red or blue site.
template <class T>
Line<int> GreenAlong(const T* site, ptrdiff_t step) {
    const int curvature = 2 * site[0] - site[-2 * step] - site[2 * step];
    return {.sum = 2 * (site[-step] + site[step]) + curvature + 2,
            .cost = std::abs(site[-step] - site[step]) + std::abs(curvature)};
}

// Twice the colour that the neighbours hold, for a site whose green is `green`.
template <class T>
Line<int> ColorAlong(GreenAndMosaic<const T> site, int green, ptrdiff_t step) {
    const int curvature = 2 * green - site.green[-step] - site.green[step];
    return {.sum = site.mosaic[-step] + site.mosaic[step] + curvature + 1,
            .cost = std::abs(site.mosaic[-step] - site.mosaic[step]) + std::abs(curvature)};
}

// Twice the sum of the cheaper line, or in a tie the two sums together.
int TwiceTheCheaper(Line<int> a, Line<int> b) {
    return (b.cost < a.cost ? b.sum : a.sum) + (a.cost < b.cost ? a.sum : b.sum);
}

template <class T>
void CFA_HGreen(const RowFrame& frame, int y, const T* mosaic, T* green) {
    const int width = frame.width;
    const ptrdiff_t down = frame.stride;
    const int max = MaxSample(frame.DepthOf<T>());
    std::copy_n(mosaic, width, green);
    for (int x = frame.cell.ColorCol(y); x < width; x += 2) {
        const int sum = TwiceTheCheaper(GreenAlong(mosaic + x, 1), GreenAlong(mosaic + x, down));
        green[x] = ClampSample<T>(sum >> 3, max);
    }
}

template <class T>
void CFA_HColor(const RowFrame& frame, int y, GreenAndMosaic<const T> in, T* red, T* blue) {
    const int width = frame.width;
    const ptrdiff_t down = frame.stride;
    const int max = MaxSample(frame.DepthOf<T>());
    T* rowColor = frame.cell.IsRedRow(y) ? red : blue;
    T* otherColor = frame.cell.IsRedRow(y) ? blue : red;
    for (int x = frame.cell.ColorCol(y); x < width; x += 2) {
        const int sum = TwiceTheCheaper(ColorAlong(in.At(x), in.green[x], down + 1),
                                        ColorAlong(in.At(x), in.green[x], down - 1));
        rowColor[x] = in.mosaic[x];
        otherColor[x] = ClampSample<T>(sum >> 2, max);
    }
    for (int x = 1 - frame.cell.ColorCol(y); x < width; x += 2) {
        const int green = in.mosaic[x];
        rowColor[x] = ClampSample<T>(ColorAlong(in.At(x), green, 1).sum >> 1, max);
        otherColor[x] = ClampSample<T>(ColorAlong(in.At(x), green, down).sum >> 1, max);
    }
}

}  // namespace

template <class T>
RowKernels<T> PortableHKernels() {
    return {CFA_HGreen<T>, CFA_HColor<T>};
}

template RowKernels<uint8_t> PortableHKernels();
template RowKernels<uint16_t> PortableHKernels();

}  // namespace pixtune::cfa
