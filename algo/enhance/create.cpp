// The size query and the creation of an instance.
#include <new>

#include "context.h"
#include "kraisp_enhance.h"
#include "work_size.h"

namespace pixtune {
namespace enhance {
namespace {

Status ENHANCE_CheckCreateParam(const KRAISP_ENHANCE_CREATE_PARAM& param) {
    // The three bits together make 7, so the range 1 to 7 admits each non-empty choice of modules
    // and turns away 0 and higher bits.
    constexpr int32_t kEnableAll = kEnableSharpen | kEnableContrast | kEnableLut;
    const bool valid = InRange(param.nModuEnable, 1, kEnableAll) && param.nWidth >= kMinImageSide &&
                       param.nHeight >= kMinImageSide && InRange(param.nThreadNum, 0, kMaxThreads);
    return valid ? kOk : kErrCreateParam;
}

}  // namespace
}  // namespace enhance

Status KRAISP_ENHANCE_GetMemSize(const KRAISP_ENHANCE_CREATE_PARAM* param, MemTab* table) {
    if (param == nullptr || table == nullptr) return kErrNullPointer;
    // The caller's table is cleared only once the parameters pass; a rejected call leaves it as it
    // was.
    PIXTUNE_TRY(enhance::ENHANCE_CheckCreateParam(*param));
    *table = {};
    return RequestMemory(*table, sizeof(EnhanceContext), enhance::ENHANCE_PlanWorkMem(*param));
}

Status KRAISP_ENHANCE_Create(const KRAISP_ENHANCE_CREATE_PARAM* param, MemTab* table,
                             EnhanceContext** handle) {
    if (param == nullptr || table == nullptr || handle == nullptr) return kErrNullPointer;
    PIXTUNE_TRY(ALG_CheckMemTab(table->data(), kMemTabEntries, kMemAlignment));
    const MemTabEntry& persistent = (*table)[kPersistentEntry];
    const MemTabEntry& scratch = (*table)[kScratchEntry];
    // context.h asserts that a context fits in kMemAlignment bytes, so a persistent size of one
    // multiple is enough for it.
    if (persistent.nSize % kMemAlignment != 0 || scratch.nSize % kMemAlignment != 0) {
        return kErrMemSizeUnaligned;
    }
    PIXTUNE_TRY(enhance::ENHANCE_CheckCreateParam(*param));
    uint64_t contextSize = 0;
    PIXTUNE_TRY(ALG_GetContextSize(persistent.pBase, &persistent.nSize, &contextSize));
    // The need is worked out again from these parameters, since they may differ from those of the
    // size query.
    if (scratch.nSize < enhance::ENHANCE_PlanWorkMem(*param)) return kErrMemTooSmall;

    // The context is built inside the caller's memory, which therefore has to outlive the
    // instance.
    auto* context = new (persistent.pBase) EnhanceContext{};
    context->CopyCreateParam(*param);
    context->work = scratch.Block();
    enhance::ENHANCE_SetDefaults(*context);
    *handle = context;
    return kOk;
}

}  // namespace pixtune
