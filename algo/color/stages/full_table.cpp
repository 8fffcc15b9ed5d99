/*
 * Looks each pixel's colour up in the table, with rows shared among the workers; MapPixels handles
 * blue-first order, so one table serves both.
 */
#include "stages/full_table.h"

namespace pixtune::color {

void COLOR_ApplyFullLut(const ByteFrames& frames, const uint8_t* cells, const Workers& workers) {
    MapRows(frames, workers, [&](const ByteRun& run) {
        MapPixels(run, [cells](const Rgb<uint8_t>& color) {
            const uint8_t* cell = cells + CellOffset(color[kRed], color[kGreen], color[kBlue]);
            return Rgb<uint8_t>{cell[kRed], cell[kGreen], cell[kBlue]};
        });
    });
}

}  // namespace pixtune::color
