// The configuration call that the libraries share, and the key table behind it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "runtime/arithmetic.h"
#include "runtime/instance.h"
#include "runtime/status.h"

namespace pixtune {

enum KRAISP_CONFIG_TYPE : uint32_t {
    kConfigKey = 1,            // KRAISP_CONFIG_PARAM
    kConfigKeyList = 2,        // KRAISP_CONFIG_PARAM_LIST, stored whole or not at all
    kConfigDefaults = 3,       // no record
    kConfigClearRunState = 4,  // no record
    kConfigCpuMask = 7,        // KRAISP_CPU_MASK_PARAM
    kConfigReserved = 8,       // ReservedConfigParam, without effect
};

struct KRAISP_CONFIG_PARAM {
    uint32_t nParamIndex;
    int32_t nValue;
};
static_assert(sizeof(KRAISP_CONFIG_PARAM) == 8);

inline constexpr int32_t kMaxListedKeys = 256;

struct KRAISP_CONFIG_PARAM_LIST {
    int32_t nCount;
    KRAISP_CONFIG_PARAM stParams[kMaxListedKeys];
};
static_assert(sizeof(KRAISP_CONFIG_PARAM_LIST) == 2052);

struct KRAISP_CPU_MASK_PARAM {
    uint64_t nCpuMask;
    uint8_t reserved[32];
};
static_assert(sizeof(KRAISP_CPU_MASK_PARAM) == 40);

struct ReservedConfigParam {
    uint8_t reserved[88];
};

// One setting of a library. `field` may be a member of a base of the context.
template <class Context>
struct Key {
    uint32_t index;
    int32_t min;
    int32_t max;
    int32_t defaultValue;
    uint32_t gate;  // the key exists in instances that enable any of these bits
    int32_t Context::*field;
};

// Sets, gets and resets the settings of a context derived from InstanceBase.
template <class Context>
class KeyTable {
public:
    constexpr explicit KeyTable(std::span<const Key<Context>> keys) : keys_(keys) {}

    void Reset(Context& context) const {
        for (const Key<Context>& key : keys_) context.*key.field = key.defaultValue;
    }

    Status Set(Context& context, const KRAISP_CONFIG_PARAM& param) const {
        return SetAll(context, {&param, 1});
    }

    Status Set(Context& context, const KRAISP_CONFIG_PARAM_LIST& list) const {
        if (!InRange(list.nCount, 1, kMaxListedKeys)) return kErrKeyCount;
        return SetAll(context, std::span(list.stParams).first(list.nCount));
    }

    Status Get(const Context& context, KRAISP_CONFIG_PARAM& param) const {
        return GetAll(context, {&param, 1});
    }

    Status Get(const Context& context, KRAISP_CONFIG_PARAM_LIST& list) const {
        if (!InRange(list.nCount, 1, kMaxListedKeys)) return kErrKeyCount;
        return GetAll(context, std::span(list.stParams).first(list.nCount));
    }

private:
    [[nodiscard]] const Key<Context>* Find(const Context& context, uint32_t index) const {
        for (const Key<Context>& key : keys_) {
            if (key.index == index && context.Enables(key.gate)) return &key;
        }
        return nullptr;
    }

    Status SetAll(Context& context, std::span<const KRAISP_CONFIG_PARAM> params) const {
        for (const auto& [index, value] : params) {
            const Key<Context>* key = Find(context, index);
            if (key == nullptr) return kErrKey;
            if (!InRange(value, key->min, key->max)) return kErrRange;
        }
        for (const auto& [index, value] : params) context.*Find(context, index)->field = value;
        return kOk;
    }

    Status GetAll(const Context& context, std::span<KRAISP_CONFIG_PARAM> params) const {
        for (const KRAISP_CONFIG_PARAM& param : params) {
            if (Find(context, param.nParamIndex) == nullptr) return kErrKey;
        }
        for (auto& [index, value] : params) value = context.*Find(context, index)->field;
        return kOk;
    }

    std::span<const Key<Context>> keys_;
};

// The usual answer to kConfigCpuMask: confines the instance's pool, and keeps the mask on success.
template <class Context>
Status ApplyCpuMask(Context& context, const KRAISP_CPU_MASK_PARAM& param) {
    if (THREADPOOL_SetAffinity(context.pThreadPool, param.nCpuMask, kAffinityShared) != kOk) {
        return kErrCpuMask;
    }
    context.nCpuMask = param.nCpuMask;
    return kOk;
}

// The answer to kConfigClearRunState of a library that keeps nothing between calls.
template <class Context>
void ALG_ClearRunState(Context& /*context*/) {}

// What a library does for each configuration type.
template <class Context>
struct ConfigHandlers {
    Status (*setKey)(Context&, const KRAISP_CONFIG_PARAM&);
    Status (*setKeyList)(Context&, const KRAISP_CONFIG_PARAM_LIST&);
    void (*setDefaults)(Context&);
    void (*clearRunState)(Context&) = ALG_ClearRunState<Context>;
    Status (*setCpuMask)(Context&, const KRAISP_CPU_MASK_PARAM&) = ApplyCpuMask<Context>;
};

template <class Record>
Status CheckConfigRecord(const void* record, uint64_t size) {
    if (record == nullptr) return kErrNullPointer;
    return size == sizeof(Record) ? kOk : kErrConfigSize;
}

// The body of every library's SetConfig.
template <class Context>
Status RouteConfig(const ConfigHandlers<Context>& handlers, Context* context, uint32_t type,
                   const void* record, uint64_t size) {
    if (context == nullptr) return kErrNullPointer;
    const auto withRecord = [&]<class Record>(Status (*handler)(Context&, const Record&)) {
        PIXTUNE_TRY(CheckConfigRecord<Record>(record, size));
        return handler(*context, *static_cast<const Record*>(record));
    };
    switch (type) {
        case kConfigKey: return withRecord(handlers.setKey);
        case kConfigKeyList: return withRecord(handlers.setKeyList);
        case kConfigDefaults: handlers.setDefaults(*context); return kOk;
        case kConfigClearRunState: handlers.clearRunState(*context); return kOk;
        case kConfigCpuMask: return withRecord(handlers.setCpuMask);
        case kConfigReserved: return CheckConfigRecord<ReservedConfigParam>(record, size);
        default: return kErrConfigType;
    }
}

}  // namespace pixtune
