// The size query and the create call.
#include <algorithm>
#include <new>

#include "calibration/ccm_calibration.h"
#include "calibration/clut_calibration.h"
#include "context.h"
#include "fringe/purple_fringe.h"
#include "runtime/cpu_level.h"
#include "runtime/memory_plan.h"

namespace pixtune {
namespace color {
namespace {

// Tells the caller how much memory an instance needs, then builds the instance inside that memory.
// The two plan functions describe the layout and serve both calls: the size query runs them to
// measure, and the create call runs them over the real blocks to obtain the pointers. A change to
// the layout therefore belongs in those functions, where both calls see it. The context occupies
// the first kContextBytes of the persistent block.
constexpr uint64_t kContextBytes = 512;
static_assert(sizeof(ColorContext) <= kContextBytes);

constexpr int32_t kMinPatchCapacity = 6;

Status COLOR_CheckCreateParam(const KRAISP_COLOR_CREATE_PARAM& param) {
    const bool valid = InRange(param.nModuEnable, 1, kEnableAll) &&
                       InRange(param.nMaxPatchNum, kMinPatchCapacity, kMaxPatches) &&
                       param.nMaxCLUTSize <= kMaxCalibGrid && param.nWidth >= kMinImageSide &&
                       param.nHeight >= kMinImageSide &&
                       ThreadsMatchPool(param.nThreadNum, param.pThreadPool);
    return valid ? kOk : kErrCreateParam;
}

void COLOR_CopyCreateParam(const KRAISP_COLOR_CREATE_PARAM& param, ColorContext& context) {
    context.CopyCreateParam(param);
    context.nMaxPatchNum = param.nMaxPatchNum;
    context.nMaxCLUTSize = param.nMaxCLUTSize;
}

void COLOR_PlanPersistentMem(MemoryPlan& plan, ColorContext& context) {
    // The result is dropped because this only reserves the head of the block. It has to stay the
    // first piece, since the create call places the context at the block's base.
    plan.TakeBlock(kContextBytes);
    context.measured = plan.Take<Rgb<float>>(context.nMaxPatchNum);
    context.reference = plan.Take<Rgb<float>>(context.nMaxPatchNum);
    context.fitted = plan.Take<Rgb<float>>(context.nMaxPatchNum);
    context.patchErrors = plan.Take<float>(context.nMaxPatchNum);
    context.ccmGamma = GammaTable(plan.Take<uint16_t>(kGammaEntries));
    context.mapGamma = GammaTable(plan.Take<uint16_t>(kGammaEntries));
    context.inverseGamma = plan.Take<uint16_t>(kGammaEntries);
    context.clut = PreparedClut(plan.TakeBlock(PreparedClut::kBytes));
    context.fullTable.cells = plan.Take<uint8_t>(COLOR_GetFullLutSize());

    // Widened before the multiplication: 50000 x 50000 pixels is 2.5 billion, more than an int32_t
    // holds.
    const auto pixels = RoundUp<int64_t>(int64_t{context.nWidth} * context.nHeight, kMemAlignment);
    context.regionSource = plan.Take<uint8_t>(pixels, kChannels);
    context.regionResult = plan.Take<uint8_t>(pixels, kChannels);
}

// Calls never overlap, so the operations share one block.
void COLOR_PlanScratchMem(MemoryPlan& plan, ColorContext& context) {
    // A module that is not enabled asks for 0 bytes and so drops out of the maximum.
    const auto ifEnabled = [&](int32_t bit, uint64_t bytes) {
        return context.Enables(bit) ? bytes : 0;
    };
    const int clutPoints = ControlPointCapacity(context.nMaxCLUTSize, context.nMaxPatchNum);
    context.scratch = plan.TakeBlock(std::max({
        ifEnabled(kEnableCcmCalib, COLOR_CCMCalibGetWorkSize(context.nMaxPatchNum)),
        ifEnabled(kEnableClutCalib, COLOR_CLUTCalibGetWorkSize(clutPoints)),
        ifEnabled(kEnablePurpleFringe, COLOR_PFCGetWorkSize(context.MaxSize())),
    }));
}

void COLOR_SelectKernels(ColorContext& context) {
    // Starts at the lowest level, so the scalar kernels are chosen unless the query reports at
    // least SSE4.1.
    int32_t level = kNoSse;
    ALG_GetSseLevel(&level);
    const bool packed = level >= kSse41;
    context.applyClut = packed ? COLOR_CLUTCalcApplyPacked : COLOR_CLUTCalcApplyScalar;
    context.buildClutTable = packed ? COLOR_BuildFullLutPacked : COLOR_BuildFullLutScalar;
    context.applySixAxis = COLOR_SixAxisCalcApply;
}

}  // namespace
}  // namespace color

Status KRAISP_COLOR_GetMemSize(const KRAISP_COLOR_CREATE_PARAM* param, MemTab* table) {
    using namespace color;
    if (param == nullptr || table == nullptr) return kErrNullPointer;
    *table = {};
    // The table has been cleared by now, so refused parameters leave it empty.
    PIXTUNE_TRY(COLOR_CheckCreateParam(*param));

    // A throwaway context: the plans read its sizes and flags, and the pointers they store in it
    // are not used.
    ColorContext context;
    COLOR_CopyCreateParam(*param, context);
    return RequestMemory(*table, MeasurePlan(COLOR_PlanPersistentMem, context),
                         MeasurePlan(COLOR_PlanScratchMem, context));
}

Status KRAISP_COLOR_Create(const KRAISP_COLOR_CREATE_PARAM* param, MemTab* table,
                           ColorContext** handle) {
    using namespace color;
    if (param == nullptr || table == nullptr || handle == nullptr) return kErrNullPointer;
    // Has to pass before the entries are read below.
    PIXTUNE_TRY(ALG_CheckMemTab(table->data(), kMemTabEntries, kMemAlignment));
    PIXTUNE_TRY(COLOR_CheckCreateParam(*param));
    MemTabEntry& persistent = (*table)[kPersistentEntry];
    MemTabEntry& scratch = (*table)[kScratchEntry];
    if (persistent.nSize < kContextBytes) return kErrMemTooSmall;
    persistent.nAlignment = scratch.nAlignment = kMemAlignment;

    // Built on the stack and copied into the block only after both plans fit. A create call that
    // fails writes neither the context nor `*handle`.
    ColorContext context;
    COLOR_CopyCreateParam(*param, context);
    MemoryPlan persistentPlan(persistent.Block());
    MemoryPlan scratchPlan(scratch.Block());
    COLOR_PlanPersistentMem(persistentPlan, context);
    // Runs after the parameters are copied, because the size of the block depends on the enabled
    // modules and the maximum sizes in the context.
    COLOR_PlanScratchMem(scratchPlan, context);
    if (!persistentPlan.Fits() || !scratchPlan.Fits()) return kErrMemTooSmall;

    COLOR_SetDefaults(context);
    COLOR_SelectKernels(context);
    *handle = new (persistent.pBase) ColorContext(context);
    return kOk;
}

}  // namespace pixtune
