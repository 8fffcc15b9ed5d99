// The size query and the create call.
#include <new>

#include "context.h"
#include "runtime/memory_plan.h"

namespace pixtune::superres {
namespace {

// Measures the memory of an instance and then builds the instance inside the blocks the caller
// brings. The size query and the create call run the same two planning functions, one to measure
// and one to carve, so their layouts agree as long as both get the same parameters. Create only
// places the context and hands out areas; the weight tables are not filled here.
constexpr uint64_t kContextBytes = 256;
constexpr uint64_t kScratchHeadBytes = 128;  // reserved
// The plan reserves the fixed size, not sizeof, so a context that outgrows it has to stop the
// build here instead of running into the table areas.
static_assert(sizeof(SuperResContext) <= kContextBytes);

struct PersistentPieces {
    MemoryBlock context;
    TableAreas areas;
};

// Braced initializers run from left to right, so the pieces are always taken in this order, in the
// measuring pass and in the carving pass alike.
PersistentPieces PlanPersistent(MemoryPlan& plan, KRAISP_SIZE maxSize) {
    return {.context = plan.TakeBlock(kContextBytes),
            .areas = {.fourTap = plan.TakeBlock(SUPERRES_Tables4TapGetSize(maxSize)),
                      .fixed = plan.TakeBlock(SUPERRES_TablesFixedGetSize()),
                      .q11 = plan.TakeBlock(SUPERRES_TablesQ11GetSize())}};
}

// Gives the work area, which the resamplers take turns to use.
MemoryBlock PlanScratch(MemoryPlan& plan, KRAISP_SIZE maxSize) {
    // Widened before the multiplication, so that the product of two large sides is formed in 64
    // bits.
    const uint64_t pixels = static_cast<uint64_t>(maxSize.nWidth) * maxSize.nHeight;
    plan.TakeBlock(kScratchHeadBytes);
    return plan.TakeBlock(kScratchPerPixel * RoundUp<uint64_t>(pixels, kMemAlignment));
}

Status SUPERRES_CheckCreateParam(const KRAISP_SUPERRES_CREATE_PARAM& param) {
    // A null pool passes only with a thread count of exactly 1; any other count, 0 included, needs
    // a pool.
    const bool valid = param.nModuEnable == kEnableRescale && param.nWidth >= kMinSide &&
                       param.nHeight >= kMinSide && InRange(param.nThreadNum, 0, kMaxThreads) &&
                       (param.nThreadNum == 1 || param.pThreadPool != nullptr);
    return valid ? kOk : kErrCreateParam;
}

}  // namespace
}  // namespace pixtune::superres

namespace pixtune {

Status KRAISP_SUPERRES_GetMemSize(const KRAISP_SUPERRES_CREATE_PARAM* param, MemTab* table) {
    using namespace superres;
    if (param == nullptr || table == nullptr) return kErrNullPointer;
    *table = {};
    PIXTUNE_TRY(SUPERRES_CheckCreateParam(*param));
    const KRAISP_SIZE maxSize{param->nWidth, param->nHeight};
    return RequestMemory(*table, MeasurePlan(PlanPersistent, maxSize),
                         MeasurePlan(PlanScratch, maxSize));
}

Status KRAISP_SUPERRES_Create(const KRAISP_SUPERRES_CREATE_PARAM* param, MemTab* table,
                              SuperResContext** handle) {
    using namespace superres;
    if (param == nullptr || table == nullptr || handle == nullptr) return kErrNullPointer;
    PIXTUNE_TRY(ALG_CheckMemTab(table->data(), kMemTabEntries, kMemAlignment));
    PIXTUNE_TRY(SUPERRES_CheckCreateParam(*param));

    const KRAISP_SIZE maxSize{param->nWidth, param->nHeight};
    MemoryPlan persistentPlan((*table)[kPersistentEntry].Block());
    MemoryPlan scratchPlan((*table)[kScratchEntry].Block());
    const PersistentPieces pieces = PlanPersistent(persistentPlan, maxSize);
    const MemoryBlock scratch = PlanScratch(scratchPlan, maxSize);
    // Checked once, after every piece has been taken and before anything is written to one.
    if (!persistentPlan.Fits() || !scratchPlan.Fits()) return kErrMemTooSmall;

    auto* const context = new (pieces.context.data()) SuperResContext{};
    context->CopyCreateParam(*param);
    context->areas = pieces.areas;
    context->scratch = scratch;
    // Comes after the context is constructed, since the defaults are written into its fields; the
    // handle is given out last, so a failed call leaves it untouched.
    SUPERRES_SetDefaults(*context);
    *handle = context;
    return kOk;
}

}  // namespace pixtune
