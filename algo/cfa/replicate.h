// Colour without interpolation: a pixel takes the red and the blue of its 2 x 2 cell, and the green
// of its own row of that cell. It is the whole of the nearest method, and the frame round the
// interior that other methods interpolate.
#pragma once

#include <algorithm>

#include "job.h"
#include "pixel_store.h"

namespace pixtune::cfa {

// Member `parity` of the cell that holds row or column `index`, of `count`. The last cell of an odd
// size borrows its missing half from the cell before it.
constexpr int CellMember(int index, int parity, int count) {
    const int member = (index & ~1) + parity;
    return member < count ? member : member - 2;
}

// Where an output row finds one of its colours: a source row, and a column within each cell.
template <class In>
struct CellSite {
    const In* row;
    int column;
};

template <class In>
struct CellRows {
    CellSite<In> red;
    CellSite<In> green;
    CellSite<In> blue;
};

template <class In>
CellRows<In> FindCellRows(const DemosaicJob& job, int y) {
    const Plane<const In> mosaic = job.Mosaic<In>();
    const CfaPhaseLayout cell = CFA_GetPhaseLayout(job.phase);
    return {.red = {mosaic.Row(CellMember(y, cell.nRedRow, mosaic.height)), cell.nRedCol},
            .green = {mosaic.Row(y), 1 - cell.ColorCol(y)},
            .blue = {mosaic.Row(CellMember(y, cell.nGreenRow, mosaic.height)), 1 - cell.nGreenCol}};
}

// Writes columns `first` to `end` - 1 of output row `y`.
template <class In, class Out, int Channels>
void ReplicateCells(const DemosaicJob& job, int y, int first, int end) {
    const CellRows<In> rows = FindCellRows<In>(job, y);
    const int width = job.size.nWidth;
    const int max = job.format.Max();
    const int shift = job.format.Shift();
    Out* const output = job.Output<Out, Channels>().Row(y);

    // Writes `count` pixels of one cell, from column `x` on.
    const auto fill = [&](int x, int count) {
        const auto sample = [&](const CellSite<In>& site) {
            return std::min<int>(site.row[CellMember(x, site.column, width)], max);
        };
        const int red = sample(rows.red);
        const int green = sample(rows.green);
        const int blue = sample(rows.blue);
        for (int i = 0; i < count; ++i) {
            StorePixel<Channels>(red, green, blue, shift, output + (x + i) * Channels);
        }
    };
    int x = first;
    if (x % 2 != 0) fill(x++, 1);
    for (; x + 1 < end; x += 2) fill(x, 2);
    if (x < end) fill(x, 1);
}

// The width of the frame, in pixels.
inline constexpr int kFrame = 4;

constexpr bool IsFrameRow(int y, int height) {
    return y < kFrame || y >= height - kFrame;
}

// Writes the part of the frame that lies in output row `y`.
template <class In, class Out, int Channels>
void FillBorderRow(const DemosaicJob& job, int y) {
    const int width = job.size.nWidth;
    if (IsFrameRow(y, job.size.nHeight)) {
        ReplicateCells<In, Out, Channels>(job, y, 0, width);
    } else {
        ReplicateCells<In, Out, Channels>(job, y, 0, kFrame);
        ReplicateCells<In, Out, Channels>(job, y, width - kFrame, width);
    }
}

// Writes the frame, and leaves what it encloses as it is.
template <class In, class Out, int Channels>
void CFA_FillBorder(const DemosaicJob& job) {
    for (int y = 0; y < job.size.nHeight; ++y) FillBorderRow<In, Out, Channels>(job, y);
}

}  // namespace pixtune::cfa
