// Where the colours lie in a 2 x 2 cell, for the four Bayer phases.
#pragma once

#include "kracfa.h"

namespace pixtune::cfa {

// Rows and columns within the cell, 0 or 1.
struct CfaPhaseLayout {
    int nRedRow;
    int nRedCol;
    int nGreenRow;  // of the green that shares a row with blue
    int nGreenCol;

    // Whether the samples of image row `y` that are not green are red, rather than blue.
    [[nodiscard]] constexpr bool IsRedRow(int y) const { return (y & 1) == nRedRow; }

    // The first column of image row `y` that holds red or blue.
    [[nodiscard]] constexpr int ColorCol(int y) const {
        return IsRedRow(y) ? nRedCol : 1 - nGreenCol;
    }
};

constexpr CfaPhaseLayout CFA_GetPhaseLayout(Phase phase) {
    const int redRow = phase == kPhaseGbrg || phase == kPhaseBggr ? 1 : 0;
    const int redCol = phase == kPhaseGrbg || phase == kPhaseBggr ? 1 : 0;
    return {redRow, redCol, 1 - redRow, redCol};
}

}  // namespace pixtune::cfa
