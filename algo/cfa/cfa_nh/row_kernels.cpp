// The portable row kernels of CFA_NH.
#include "cfa_nh/row_kernels.h"

#include "cfa_nh/site_rules.h"

namespace pixtune::cfa {
namespace {

template <class T>
void CFA_NhPassGreen(const RowFrame& frame, int y, const T* mosaic, T* green) {
    const SiteRules<T> rules(frame.stride, frame.DepthOf<T>());
    std::copy_n(mosaic, frame.width, green);
    for (int x = frame.cell.ColorCol(y); x < frame.width; x += 2) {
        green[x] = rules.Green(mosaic + x);
    }
}

// A row holds green and one colour; the other colour lies in the rows above and below. Seen from a
// site of the row's colour it is at the corners, and from a green site straight up and down.
template <class T>
void CFA_NhPassRB(const RowFrame& frame, int y, GreenAndMosaic<const T> in, T* red, T* blue) {
    const SiteRules<T> rules(frame.stride, frame.DepthOf<T>());
    T* rowColor = frame.cell.IsRedRow(y) ? red : blue;
    T* otherColor = frame.cell.IsRedRow(y) ? blue : red;
    for (int x = frame.cell.ColorCol(y); x < frame.width; x += 2) {
        rowColor[x] = in.mosaic[x];
        otherColor[x] = rules.ColorDiagonal(in.At(x));
    }
    for (int x = 1 - frame.cell.ColorCol(y); x < frame.width; x += 2) {
        rowColor[x] = rules.ColorAcross(in.At(x));
        otherColor[x] = rules.ColorDown(in.At(x));
    }
}

}  // namespace

template <class T>
RowKernels<T> PortableNhKernels() {
    return {CFA_NhPassGreen<T>, CFA_NhPassRB<T>};
}

template RowKernels<uint8_t> PortableNhKernels();
template RowKernels<uint16_t> PortableNhKernels();

}  // namespace pixtune::cfa
