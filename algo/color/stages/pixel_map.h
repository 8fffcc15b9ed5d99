// Mapping an image colour by colour. A pixel is read whole before it is written, so the destination
// may be the source.
#pragma once

#include <cstddef>
#include <cstdint>

#include "rgb.h"
#include "runtime/plane.h"
#include "runtime/row_split.h"

namespace pixtune::color {

// Packed pixels that follow each other, and where their results go.
template <class T>
struct PixelRun {
    const T* src;
    T* dst;
    int count;
    bool blueFirst;

    [[nodiscard]] PixelRun After(int pixels) const {
        const ptrdiff_t samples = ptrdiff_t{pixels} * kChannels;
        return {src + samples, dst + samples, count - pixels, blueFirst};
    }
};

template <class T>
struct PackedFrames {
    Plane<const T, 3> src;
    Plane<T, 3> dst;
    bool blueFirst;

    [[nodiscard]] PixelRun<T> Row(int y) const {
        return {src.Row(y), dst.Row(y), src.width, blueFirst};
    }
};

using ByteRun = PixelRun<uint8_t>;
using ByteFrames = PackedFrames<uint8_t>;

// Replaces each colour by map(Rgb<T>). Both arguments are copies because a store through a byte
// pointer would make the compiler read anything else again.
template <class T, class Map>
void MapPixels(PixelRun<T> run, Map map) {
    const int red = run.blueFirst ? kBlue : kRed;
    const int blue = kBlue - red;
    for (int x = 0; x < run.count; ++x, run.src += kChannels, run.dst += kChannels) {
        const Rgb<T> result = map(Rgb<T>{run.src[red], run.src[kGreen], run.src[blue]});
        run.dst[red] = result[kRed];
        run.dst[kGreen] = result[kGreen];
        run.dst[blue] = result[kBlue];
    }
}

// Small bands, since the cost of a row depends on its colours.
inline int ColorBandRows(const Workers& workers, int rows) {
    constexpr int kBandsPerWorker = 8;
    return DivideUp(rows, kBandsPerWorker * workers.Count());
}

// Calls mapRun(PixelRun<T>) for every row.
template <class T, class MapRun>
void MapRows(const PackedFrames<T>& frames, const Workers& workers, const MapRun& mapRun) {
    const int rows = frames.src.height;
    ForRows(workers, rows, ColorBandRows(workers, rows), [&](int first, int count, int) {
        for (int y = first; y < first + count; ++y) mapRun(frames.Row(y));
    });
}

}  // namespace pixtune::color
