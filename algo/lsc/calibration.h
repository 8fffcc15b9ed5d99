// The three steps from a flat field to a gain map.
#pragma once

#include <cstdint>

#include "orn_lsc.h"
#include "section_grid.h"

namespace pixtune::lsc {

// Fills the tables with the mean level of each phase in each section, extrapolated for the padding.
template <class T>
void LSC_MeasureSections(Plane<const T> flatField, const SectionGrid& grid, int padCoef,
                         const SectionTables& tables);

struct GainSettings {
    KRAISP_DATA_TYPE dataType;
    Method method;
    int targetGray;
    int fractionBits;
};

// Replaces each mean with the gain that brings it to the target level of its phase.
void LSC_ComputeGains(const SectionGrid& grid, const GainSettings& settings,
                      const SectionTables& tables);

// Interpolates the gains of the sections to every pixel of their phase.
void LSC_BuildGainMap(const SectionGrid& grid, const SectionTables& tables, Plane<uint16_t> map);

}  // namespace pixtune::lsc
