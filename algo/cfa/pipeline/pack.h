// The last step of the pipeline: a row of each colour becomes a row of output pixels.
#pragma once

#include <algorithm>
#include <cstdint>

#include "pixel_store.h"
#include "runtime/cpu_level.h"

namespace pixtune::cfa {

template <class T>
struct RgbRow {
    const T* red;
    const T* green;
    const T* blue;
};

// Writes columns `first` to `end` - 1 of the row `pixels`. `shift` is that of the Format. A sample
// that is narrowed to 8 bits saturates.
template <class In, class Out, int Channels>
void CFA_Pack(RgbRow<In> row, int first, int end, int shift, Out* pixels) {
    const auto narrow = [shift](In sample) {
        return sizeof(Out) < sizeof(In) ? std::min(sample >> shift, UINT8_MAX) : sample;
    };
    for (int x = first; x < end; ++x) {
        StorePixel<Channels>(narrow(row.red[x]), narrow(row.green[x]), narrow(row.blue[x]), 0,
                             pixels + x * Channels);
    }
}

template <class In, class Out>
using PackFn = void(RgbRow<In> row, int first, int end, int shift, Out* pixels);

// The form for a path. All give the same samples.
template <class In, class Out>
PackFn<In, Out>* PackerFor(CpuPath path, int channels);

}  // namespace pixtune::cfa
