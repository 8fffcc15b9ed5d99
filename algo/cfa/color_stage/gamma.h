// The gamma curve, evaluated once a call into a table with an entry for each sample value.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>

#include "kracfa.h"
#include "runtime/memory_table.h"

namespace pixtune::cfa {

// Lays the table of the samples 0..max in `room`. It is empty for kGammaNone.
template <class T>
std::span<const T> BuildGammaTable(const KRACFA_COLOR_STAGE_PARAM& param, int max,
                                   MemoryBlock room);

// Replaces the first three samples of `pixel`.
template <class T>
void CFA_GammaLookup(T* pixel, std::span<const T> table) {
    for (int c = 0; c < 3; ++c) pixel[c] = table[std::min<size_t>(pixel[c], table.size() - 1)];
}

}  // namespace pixtune::cfa
