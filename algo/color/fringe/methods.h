// The ways to correct a flagged pixel. Each also copies the pixels without a flag.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "runtime/plane.h"
#include "runtime/row_split.h"

namespace pixtune::color {

struct FringeJob {
    Plane<uint8_t, 3> dst;
    Plane<const uint8_t> flags;
    int radius;

    // Calls visit(x) for each flagged pixel of row y from `first` up to `end`.
    template <class Visit>
    void ForEachFlag(int y, int first, int end, Visit visit) const {
        const uint8_t* row = flags.Row(y);
        for (int x = first; x < end; ++x) {
            const void* next = row[x] != 0 ? row + x : std::memchr(row + x, 1, end - x);
            if (next == nullptr) return;
            x = static_cast<int>(static_cast<const uint8_t*>(next) - row);
            visit(x);
        }
    }
};

// Red and blue become green plus the window's median difference from green. `image` has a border of
// the radius, and is corrected as the work proceeds: later windows see earlier results.
void ChromaDenoise(Plane<uint8_t, 3> image, const FringeJob& job);

// The pixel takes the window's mean colour, scaled to its own green. `image` has a border of the
// radius.
void DropSaturation(Plane<const uint8_t, 3> image, const FringeJob& job);

// The same on the pool and without a border: windows are cut at the sides of the image.
void COLOR_PFCFastCorrect(Plane<const uint8_t, 3> image, const FringeJob& job,
                          const Workers& workers);

}  // namespace pixtune::color
