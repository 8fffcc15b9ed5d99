// The process call: calibrates when the mode says so, then corrects when there is a destination.
#include "apply_gains.h"
#include "calibration.h"
#include "context.h"

namespace pixtune::lsc {
namespace {

// A process call stores the caller's buffers in the state, picks the sample type from the depth
// and runs the steps on it. Calibration measures the sections, turns the means into gains within
// the same tables and spreads them over the map; correction then reads that map, or the one the
// caller brought. Because buffers and tables belong to the instance, calls on one handle must not
// overlap.
SectionTables TablesOf(const LscState& state) {
    const KRAISP_SIZE sections{state.grid.columns.sections, state.grid.rows.sections};
    const size_t entries = static_cast<size_t>(sections.nWidth) * sections.nHeight;
    SectionTables tables;
    for (int phase = 0; phase < kPhases; ++phase) {
        // With 18 x 14 sections a table has 252 entries, so phase 2 starts at entry 504.
        tables[phase] = SectionTable::Dense(state.sectionEntries + phase * entries, sections);
    }
    return tables;
}

template <class T>
void Calibrate(const LscState& state, const T* flatField) {
    const SectionTables tables = TablesOf(state);
    const GainSettings settings{.dataType = state.dataType,
                                .method = Method{state.method},
                                .targetGray = state.targetGray,
                                .fractionBits = state.GainFractionBits()};
    // The three steps share `tables`, each reading what the one before left there, so their order
    // is fixed. Nothing is kept from an earlier call: the inner entries are measured afresh, then
    // the padding.
    LSC_MeasureSections(Plane<const T>::Dense(flatField, state.size), state.grid, state.padCoef,
                        tables);
    LSC_ComputeGains(state.grid, settings, tables);
    LSC_BuildGainMap(state.grid, tables, Plane<uint16_t>::Dense(state.gainMap, state.size));
}

template <class T>
void LSC_Run(const LscState& state) {
    const T* const src = static_cast<const T*>(state.src);
    // Has to finish before the correction, which may overwrite the flat field when source and
    // destination are the same.
    if (state.mode == kModeCalibrate) Calibrate(state, src);
    // Only a calibration gets here without a destination; LSC_ProcessFrame turns the other mode
    // away.
    if (state.dst == nullptr) return;
    ApplyGains<T>({.src = src,
                   .gains = state.gainMap,
                   .dst = static_cast<T*>(state.dst),
                   .samples = static_cast<size_t>(state.size.nWidth) * state.size.nHeight,
                   .fractionBits = state.GainFractionBits(),
                   .maxSample = MaxSample(state.Depth())});
}

void LSC_SetBuffers(LscState& state, const ORN_LSC_PROC_IN& in, const ORN_LSC_PROC_OUT& out) {
    state.gainMap = in.pGainMap;
    state.src = in.pSrc;
    state.dst = out.pDst;
}

Status LSC_ProcessFrame(LscState& state, const ORN_LSC_PROC_IN& in, const ORN_LSC_PROC_OUT& out) {
    // Tested before the other pointers, so this code wins when several are missing. A failed call
    // leaves the buffers in the state as they were.
    if (out.pDst == nullptr && state.mode == kModeCorrect) return kErrNoDestination;
    if (in.pGainMap == nullptr || in.pSrc == nullptr) return kErrNullPointer;
    LSC_SetBuffers(state, in, out);
    if (state.Depth() == 8) {
        LSC_Run<uint8_t>(state);
    } else {
        LSC_Run<uint16_t>(state);
    }
    return kOk;
}

}  // namespace
}  // namespace pixtune::lsc

namespace pixtune {

Status ORN_LSC_Process(LscState* handle, const ORN_LSC_PROC_IN* in, const ORN_LSC_PROC_OUT* out) {
    if (handle == nullptr || in == nullptr || out == nullptr) return kErrNullPointer;
    return lsc::LSC_ProcessFrame(*handle, *in, *out);
}

}  // namespace pixtune
