// From a process type to its handler.
#include "runtime/process.h"

#include "handlers.h"

namespace pixtune {
namespace color {
namespace {

// The handler is a template argument, so each route gets its own instance of Typed, bound to that
// handler's record types.
template <auto Handler>
constexpr ProcessRoute<ColorContext> Route(ProcessType type) {
    // The enable bit is derived from the type, so the two cannot drift apart: type 4 gives 1 << 3
    // = 8.
    return {type, static_cast<uint32_t>(EnableBit(type)), Typed<Handler>};
}

constexpr ProcessRoute<ColorContext> kRoutes[] = {
    Route<COLOR_CCMCalibProcess>(kProcessCcmCalib),
    Route<COLOR_CCMProcess>(kProcessCcm),
    Route<COLOR_CLUTCalibProcess>(kProcessClutCalib),
    Route<COLOR_CLUTCalcProcess>(kProcessClutCalculate),
    Route<COLOR_CLUTLookupProcess>(kProcessClutLookup),
    Route<COLOR_SixAxisCalcProcess>(kProcessSixAxisCalculate),
    Route<COLOR_SixAxisLookupProcess>(kProcessSixAxisLookup),
    Route<COLOR_SixAxisCalibProcess>(kProcessSixAxisCalib),
    Route<COLOR_SaturationProcess>(kProcessSaturation),
    Route<COLOR_PurpleFringeProcess>(kProcessPurpleFringe),
};

}  // namespace
}  // namespace color

Status KRAISP_COLOR_Process(ColorContext* handle, uint32_t type, const void* in, uint64_t inSize,
                            void* out, uint64_t outSize) {
    // Handlers take their records by reference, so null is refused here, even before an unknown
    // type is reported.
    if (in == nullptr || out == nullptr) return kErrNullPointer;
    return RouteProcess(color::kRoutes, kErrProcessType, handle, type, {in, inSize, out, outSize});
}

}  // namespace pixtune
