// The keys of the lens-shading library.
#include <array>

#include "context.h"

namespace pixtune::lsc {
namespace {

// Some limits and defaults depend on the instance.
std::array<Key<LscState>, 6> KeysOf(const LscState& state) {
    const int maxSample = MaxSample(state.Depth());
    // With 7 integer bits, 9 are left for the fraction and gains reach almost 128; with 3, 13 are
    // left and gains reach almost 8. A stored map carries no scale of its own: 512 means 1.0 in
    // the first format and 1/16 in the second.
    const int integerBits = state.Depth() == 8 ? 7 : 3;
    return {{
        {kKeyMethod, kMethodCentre, kMethodTargetGray, kMethodCentre, kAlwaysEnabled,
         &LscState::method},
        {kKeyTargetGray, 0, maxSample, 128, kAlwaysEnabled, &LscState::targetGray},
        {kKeyPadCoef, 1, 5, 2, kAlwaysEnabled, &LscState::padCoef},
        {kKeyReserved, 1, 16, 1, kAlwaysEnabled, &LscState::reserved},
        {kKeyMode, kModeCorrect, state.createdMode, state.createdMode, kAlwaysEnabled,
         &LscState::mode},
        {kKeyGainIntegerBits, 1, 8, integerBits, kAlwaysEnabled, &LscState::gainIntegerBits},
    }};
}

Status LSC_SetConfigKey(LscState& state, const ORN_LSC_CONFIG_PARAM& param) {
    // Accepted with any value, and the state stays as it was.
    if (param.nParamIndex == kKeyIgnored) return kOk;
    return KeyTable<LscState>(KeysOf(state)).Set(state, param);
}

}  // namespace

// The data type and the created mode must already be in `state`, since the limits and defaults are
// worked out from them.
void SetDefaults(LscState& state) {
    KeyTable<LscState>(KeysOf(state)).Reset(state);
}

}  // namespace pixtune::lsc

namespace pixtune {

Status ORN_LSC_SetConfig(LscState* handle, uint32_t type, const ORN_LSC_CONFIG_PARAM* param,
                         uint32_t size) {
    if (handle == nullptr || param == nullptr) return kErrNullPointer;
    if (type != kConfigKey) return kErrConfigType;
    if (size != sizeof(*param)) return kErrProcessSize;  // this library's code for any record size
    return lsc::LSC_SetConfigKey(*handle, *param);
}

}  // namespace pixtune
