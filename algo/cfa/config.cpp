// The keys of the library, and its configuration call.
#include "context.h"

namespace pixtune {
namespace cfa {
namespace {

constexpr int32_t kDefaultType = 2;  // 8 bits to RGB8
// With this unit the noise correction ranges from 0 to 12800 and the strength from 0 to 128, and
// both start at 128.
constexpr int32_t kUnity = 128;
// Demosaicing and DDS both run on a job that holds the phase and the data type, so those two keys
// name both modules.
constexpr uint32_t kAnyDemosaic = kEnableDemosaic | kEnableDds;

// Later code leans on these ranges. MakeJob casts the phase and the filter to their enums
// unchecked, and KernelsOf sends a method it does not list to the NH kernels, so a wider maximum
// needs its kernels first.
constexpr Key<KRACFA_HANDLE> kKeyRows[] = {
    // key, minimum, maximum, default, gate, field
    {kKeyMethod, 0, kLastMethod, kMethodBilinear, kEnableDemosaic, &Settings::Method},
    {kKeyBayerPhase, 0, kPhaseRbgg, kPhaseGrbg, kAnyDemosaic, &Settings::BayerPhase},
    {kKeyAlgrDataType, 0, kAlgrDataTypes - 1, kDefaultType, kAnyDemosaic, &Settings::AlgrDataType},
    {kKeyFilterType, 0, kFilterSmoothGreen, kFilterNone, kEnableDemosaic, &Settings::FilterType},
    {kKeyNoiseCorrect, 0, 100 * kUnity, kUnity, kEnableDds, &Settings::NoiseCorrect},
    {kKeyDenoiseStrength, 0, kUnity, kUnity, kEnableDds, &Settings::DenoiseStrength},
};
constexpr KeyTable<KRACFA_HANDLE> kKeys(kKeyRows);

Status CFA_SetConfigKey(KRACFA_HANDLE& handle, const KRAISP_CONFIG_PARAM& param) {
    return kKeys.Set(handle, param);
}

Status CFA_SetConfigKeyList(KRACFA_HANDLE& handle, const KRAISP_CONFIG_PARAM_LIST& list) {
    return kKeys.Set(handle, list);
}

constexpr auto& CFA_SetCpuMask = ApplyCpuMask<KRACFA_HANDLE>;

constexpr ConfigHandlers<KRACFA_HANDLE> kHandlers{.setKey = CFA_SetConfigKey,
                                                  .setKeyList = CFA_SetConfigKeyList,
                                                  .setDefaults = CFA_SetDefaults,
                                                  .setCpuMask = CFA_SetCpuMask};

}  // namespace

// CFA_InitHandle calls this too, so a new instance and a reset one take their values from the same
// table.
void CFA_SetDefaults(KRACFA_HANDLE& handle) {
    kKeys.Reset(handle);
}

}  // namespace cfa

Status KRACFA_SetConfig(KRACFA_HANDLE* handle, uint32_t type, const void* record, uint64_t size) {
    return RouteConfig(cfa::kHandlers, handle, type, record, size);
}

}  // namespace pixtune
