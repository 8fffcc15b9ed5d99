// The configuration keys.
#include "runtime/config.h"
#include "context.h"
#include "kraisp_enhance.h"

namespace pixtune {
namespace enhance {
namespace {

// BlurCascade sizes its border table by kMaxRadius, so the upper limit of the radius must keep to
// that constant.
constexpr Key<EnhanceContext> kKeyRows[] = {
    // key, min, max, default, gate, field
    {kKeyAmount, 0, 500, 50, kEnableSharpen, &EnhanceContext::Amount},
    {kKeyRadius, 1, kMaxRadius, 1, kEnableSharpen, &EnhanceContext::Radius},
    {kKeyThreshold, 0, 255, 0, kEnableSharpen, &EnhanceContext::Threshold},
    {kKeyPosAmount, 0, 500, 50, kEnableSharpen, &EnhanceContext::PosAmount},
    {kKeyNegAmount, 0, 500, 50, kEnableSharpen, &EnhanceContext::NegAmount},
    {kKeyFactor, 1, 10000, 100, kEnableContrast, &EnhanceContext::Factor},
};
// Single keys, lists and resets go through this one table, so a row added above takes part in all
// three.
constexpr KeyTable<EnhanceContext> kKeys(kKeyRows);

Status ENHANCE_SetConfigKey(EnhanceContext& context, const KRAISP_CONFIG_PARAM& param) {
    return kKeys.Set(context, param);
}

Status ENHANCE_SetConfigKeyList(EnhanceContext& context, const KRAISP_CONFIG_PARAM_LIST& list) {
    return kKeys.Set(context, list);
}

// Nothing runs on the pool, so there is nothing to confine.
Status IgnoreCpuMask(EnhanceContext& /*context*/, const KRAISP_CPU_MASK_PARAM& /*param*/) {
    // A mask reports success even though its contents are not read.
    return kOk;
}

constexpr ConfigHandlers<EnhanceContext> kHandlers{
    .setKey = ENHANCE_SetConfigKey,
    .setKeyList = ENHANCE_SetConfigKeyList,
    .setDefaults = ENHANCE_SetDefaults,
    .setCpuMask = IgnoreCpuMask,
};

}  // namespace

// Reached through kHandlers and also from KRAISP_ENHANCE_Create, where it puts the starting values
// into the new context.
void ENHANCE_SetDefaults(EnhanceContext& context) {
    kKeys.Reset(context);
}

}  // namespace enhance

// The arguments pass on unread, with kHandlers as the set of functions that RouteConfig can call
// for this library.
Status KRAISP_ENHANCE_SetConfig(EnhanceContext* handle, uint32_t type, const void* record,
                                uint64_t size) {
    return RouteConfig(enhance::kHandlers, handle, type, record, size);
}

}  // namespace pixtune
