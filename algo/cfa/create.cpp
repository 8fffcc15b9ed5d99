// The size query and the create call.
#include <algorithm>
#include <new>

#include "buffer_plans.h"
#include "context.h"

namespace pixtune {
namespace cfa {
namespace {

// The scratch block starts with this many bytes: one 16-bit entry for each 16-bit value.
constexpr uint64_t CFA_GetReservedSize() {
    // 65,536 entries of two bytes make 131,072.
    return 0x20000;
}

// Both public calls run this check, since the create call may be given other parameters than the
// size query was. A module mask of zero is refused.
Status CFA_CheckCreateParam(const KRACFA_CREATE_PARAM& param) {
    const bool valid =
        param.nWidth >= kMinSide && param.nHeight >= kMinSide &&
        InRange(param.nModuEnable, 1, kEnableDemosaic | kEnableDds | kEnableConvert) &&
        ThreadsMatchPool(param.nThreadNum, param.pThreadPool);
    return valid ? kOk : kErrCreateParam;
}

// The reserved area, and a work buffer for whichever method needs most.
Status GetScratchSize(const KRACFA_CREATE_PARAM& param, uint64_t& bytes) {
    // The method is a key that can change after creation, so the parameters cannot tell which
    // buffer will be needed and all three sizes are computed. They share one block, hence the
    // maximum and not the sum.
    const KRAISP_SIZE size{param.nWidth, param.nHeight};
    uint64_t edgeDirected = 0;
    uint64_t gradient = 0;
    uint64_t plane = 0;
    PIXTUNE_TRY(CFA_GetBufferSizeH(size, edgeDirected));
    PIXTUNE_TRY(CFA_GetBufferSizeNHMt(param.nThreadNum, size, gradient));
    PIXTUNE_TRY(CFA_GetPlaneSize16(size, plane));
    bytes = CFA_GetReservedSize() + std::max({edgeDirected, gradient, plane});
    return kOk;
}

// Builds the handle inside the caller's memory, so nothing is allocated here. The scratch block
// must hold at least the reserved area, or the two cuts below would reach past its end;
// KRACFA_Create checks that beforehand.
KRACFA_HANDLE* CFA_InitHandle(const KRACFA_CREATE_PARAM& param, void* memory, MemoryBlock scratch) {
    auto* handle = new (memory) KRACFA_HANDLE{};
    handle->CopyCreateParam(param);
    handle->pReserved = scratch.first(CFA_GetReservedSize());
    // Takes all that follows the reserved area, so a block larger than requested gives a larger
    // work buffer.
    handle->pWorkBuffer = scratch.subspan(CFA_GetReservedSize());
    CFA_SetDefaults(*handle);
    return handle;
}

}  // namespace
}  // namespace cfa

// The table is emptied before the parameters are checked, so refused parameters leave no stale
// sizes in it.
Status KRACFA_GetMemSize(const KRACFA_CREATE_PARAM* param, MemTab* table) {
    if (param == nullptr || table == nullptr) return kErrNullPointer;
    *table = {};
    PIXTUNE_TRY(cfa::CFA_CheckCreateParam(*param));
    uint64_t scratchSize = 0;
    PIXTUNE_TRY(cfa::GetScratchSize(*param, scratchSize));
    return RequestMemory(*table, sizeof(KRACFA_HANDLE), scratchSize);
}

Status KRACFA_Create(const KRACFA_CREATE_PARAM* param, MemTab* table, KRACFA_HANDLE** handle) {
    if (param == nullptr || table == nullptr || handle == nullptr) return kErrNullPointer;
    PIXTUNE_TRY(ALG_CheckMemTab(table->data(), kMemTabEntries, kMemAlignment));
    PIXTUNE_TRY(cfa::CFA_CheckCreateParam(*param));

    const MemTabEntry& context = (*table)[kPersistentEntry];
    const MemTabEntry& scratch = (*table)[kScratchEntry];
    uint64_t contextSize = 0;
    PIXTUNE_TRY(ALG_GetContextSize(context.pBase, &context.nSize, &contextSize));
    // A block below the reserved size is reported as too small even where GetScratchSize would
    // fail with a status of its own.
    if (scratch.nSize < cfa::CFA_GetReservedSize()) return kErrMemTooSmall;
    uint64_t scratchSize = 0;
    // The need is worked out again from these parameters, so a table made for a smaller image does
    // not pass when it falls short.
    PIXTUNE_TRY(cfa::GetScratchSize(*param, scratchSize));
    if (scratch.nSize < scratchSize) return kErrMemTooSmall;

    *handle = cfa::CFA_InitHandle(*param, context.pBase, scratch.Block());
    return kOk;
}

}  // namespace pixtune
