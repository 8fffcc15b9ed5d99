// The keys of the rescaling library.
#include "context.h"

namespace pixtune::superres {
namespace {

// Ties the library's configuration entry point to its keys. RouteConfig hands a record to one of
// the handlers, and both key handlers work from one table whose rows lead to fields of the
// context. The defaults come from that same table, which is why SUPERRES_SetDefaults, also run by
// the create call, needs no list of its own.
constexpr Key<SuperResContext> kKeyRows[] = {
    {kKeyInterMethod, kBicubic, kLanczos, kBicubic, kEnableRescale, &SuperResContext::InterMethod},
    {kKeyScale, kUnitScale, kMaxScale, kUnitScale, kEnableRescale, &SuperResContext::Scale},
};
constexpr KeyTable<SuperResContext> kKeys(kKeyRows);

Status SUPERRES_SetConfigKey(SuperResContext& context, const KRAISP_CONFIG_PARAM& param) {
    return kKeys.Set(context, param);
}

Status SUPERRES_SetConfigKeyList(SuperResContext& context, const KRAISP_CONFIG_PARAM_LIST& list) {
    return kKeys.Set(context, list);
}

// This library passes the pool's own status on.
Status SetCpuMask(SuperResContext& context, const KRAISP_CPU_MASK_PARAM& param) {
    // Stored before the pool is asked, so the context holds the new mask whatever status the pool
    // returns.
    context.nCpuMask = param.nCpuMask;
    return THREADPOOL_SetAffinity(context.pThreadPool, param.nCpuMask, kAffinityShared);
}

constexpr ConfigHandlers<SuperResContext> kHandlers{
    .setKey = SUPERRES_SetConfigKey,
    .setKeyList = SUPERRES_SetConfigKeyList,
    .setDefaults = SUPERRES_SetDefaults,
    .setCpuMask = SetCpuMask,
};

}  // namespace

void SUPERRES_SetDefaults(SuperResContext& context) {
    kKeys.Reset(context);
}

}  // namespace pixtune::superres

namespace pixtune {

Status KRAISP_SUPERRES_SetConfig(SuperResContext* handle, uint32_t type, const void* record,
                                 uint64_t size) {
    return RouteConfig(superres::kHandlers, handle, type, record, size);
}

}  // namespace pixtune
