// From a process type to its handler.
#include "runtime/process.h"
#include "handlers.h"

namespace pixtune {
namespace denoise {
namespace {

// Typed wraps the handlers that take their input and output as typed structures. The two
// estimation steps are listed bare because they take the raw records: they must test whether an
// estimation was started before the records are unpacked. Both header parsers are always enabled,
// while the other types depend on an enable flag.
constexpr ProcessRoute<DenoiseContext> kRoutes[] = {
    {kProcessBayerEstInit, kEnableBayerEstimation, Typed<DENOISE_ProcNoiseEstInitBayer>},
    {kProcessBayerEst, kEnableBayerEstimation, DENOISE_ProcNoiseEstBayer},
    {kProcessBayerDenoise, kEnableBayerDenoise, Typed<DenoiseBayer>},
    {kProcessMonoRgbEstInit, kEnableMonoRgbEstimation, Typed<DENOISE_ProcNoiseEstInitMonoRgb>},
    {kProcessMonoRgbEst, kEnableMonoRgbEstimation, DENOISE_ProcNoiseEstMonoRgb},
    {kProcessMonoRgbDenoise, kEnableMonoRgbDenoise, Typed<DenoiseMonoRgb>},
    {kProcessStoreParams, kEnableStoreParams, Typed<DENOISE_ProcProfileStoreParams>},
    {kProcessParseProfile, kAlwaysEnabled, Typed<DENOISE_ProcProfileParse>},
    {kProcessCurveRead, kEnableCurveRead, Typed<DENOISE_ProcProfileCurveForGain>},
    {kProcessParseUsbProfile, kAlwaysEnabled, Typed<DENOISE_ProcUSBProfileParse>},
};

}  // namespace
}  // namespace denoise

Status KRAISP_DENOISE_Process(DenoiseContext* handle, uint32_t type, const void* in,
                              uint64_t inSize, void* out, uint64_t outSize) {
    // Pointers and sizes travel together, so that a handler can check a record before reading it.
    return RouteProcess(denoise::kRoutes, kErrNotEnabled, handle, type, {in, inSize, out, outSize});
}

}  // namespace pixtune
