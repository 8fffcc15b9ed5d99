// The handler of each process type. A handler makes all its checks before it writes a result.
#pragma once

#include <algorithm>

#include "context.h"

namespace pixtune::color {

// process_stages.cpp
Status COLOR_CCMProcess(ColorContext& context, const KRAISP_COLOR_CCM_IN& in, KRAISP_IMAGE& out);
// Shares its input record with the lookup handler; the process type alone chooses between them.
Status COLOR_CLUTCalcProcess(ColorContext& context, const KRAISP_COLOR_CLUT_IN& in,
                             KRAISP_IMAGE& out);
Status COLOR_CLUTLookupProcess(ColorContext& context, const KRAISP_COLOR_CLUT_IN& in,
                               KRAISP_IMAGE& out);
Status COLOR_SixAxisCalcProcess(ColorContext& context, const KRAISP_COLOR_SIXAXIS_IN& in,
                                KRAISP_IMAGE& out);
Status COLOR_SixAxisLookupProcess(ColorContext& context, const KRAISP_COLOR_SIXAXIS_IN& in,
                                  KRAISP_IMAGE& out);

// process_calibrations.cpp
Status COLOR_CCMCalibProcess(ColorContext& context, const KRAISP_COLOR_CCMCALIB_IN& in,
                             KRAISP_COLOR_CCMCALIB_OUT& out);
// Works through buffers of the context, such as the inverse gamma and the patch lists, so calls on
// one context must not overlap.
Status COLOR_CLUTCalibProcess(ColorContext& context, const KRAISP_COLOR_CLUTCALIB_IN& in,
                              KRAISP_COLOR_CLUTCALIB_OUT& out);
// Takes the context only to fit the common handler signature, as the saturation handler does.
Status COLOR_SixAxisCalibProcess(ColorContext& context, const KRAISP_COLOR_SIXAXISCALIB_IN& in,
                                 KRAISP_COLOR_SIXAXISCALIB_OUT& out);
Status COLOR_SaturationProcess(ColorContext& context, const KRAISP_COLOR_SATURATION_IN& in,
                               KRAISP_COLOR_SATURATION_OUT& out);

// process_fringe.cpp
Status COLOR_PurpleFringeProcess(ColorContext& context, const KRAISP_COLOR_PFC_IN& in,
                                 KRAISP_COLOR_PFC_OUT& out);

// Other gamma types may leave the pointer null. Callers must ask this before anything reads the
// curve, as InvertibleCurve does.
inline bool LacksCurve(const KRAISP_COLOR_GAMMA& gamma) {
    return gamma.enGammaType == kGammaUserCurve && gamma.pGammaCurve == nullptr;
}

// Looks at the first `planes` pointers only, so a packed image may leave the rest null. `planes`
// must not exceed the length of pPlane.
inline bool LacksPlane(const KRAISP_IMAGE& image, int planes) {
    return std::count(image.pPlane, image.pPlane + planes, nullptr) != 0;
}

}  // namespace pixtune::color
