// Sizing an instance and laying it out.
#include <algorithm>
#include <new>

#include "bf/scratch.h"
#include "context.h"
#include "estimate/estimators.h"
#include "profile/curve_read.h"
#include "runtime/memory_plan.h"
#include "swdct/swdct.h"
#include "swwalsh/swwalsh.h"

namespace pixtune {
namespace denoise {
namespace {

// The mask must name at least one part and no unknown bit: 0 and 0x40 both fail. GetMemSize and
// Create both run this before they plan, so sizes are worked out from checked dimensions.
Status CheckCreateParam(const KRAISP_DENOISE_CREATE_PARAM& param) {
    const bool valid = InRange(param.nModuEnable, 1, kEnableAll) && param.nWidth >= kMinSide &&
                       param.nHeight >= kMinSide &&
                       ThreadsMatchPool(param.nThreadNum, param.pThreadPool);
    return valid ? kOk : kErrCreateParam;
}

// An estimator's place stays null when its part is not enabled, and NewEstimator passes that null
// on to the context.
struct PersistentPlaces {
    void* context = nullptr;
    void* monoRgbEstimator = nullptr;
    void* bayerEstimator = nullptr;
};

// Runs in GetMemSize to measure and again in Create to lay out. Both passes must take the same
// amounts in the same order, so what is taken may depend on nothing but the create parameters.
PersistentPlaces PlanPersistent(MemoryPlan& plan, const InstanceBase& instance) {
    PersistentPlaces places{.context = plan.Take<DenoiseContext>(1)};
    if (instance.Enables(kEnableMonoRgbEstimation)) {
        places.monoRgbEstimator = plan.Take<std::byte>(kMonoRgbEstimatorBytes);
    }
    if (instance.Enables(kEnableBayerEstimation)) {
        places.bayerEstimator = plan.Take<std::byte>(kBayerEstimatorBytes);
    }
    return places;
}

// The largest need among the enabled parts.
uint64_t ScratchBytes(const InstanceBase& instance) {
    const KRAISP_SIZE size = instance.MaxSize();
    const struct {
        EnableBit gate;
        uint64_t bytes;
    } needs[] = {
        {kEnableBayerEstimation, DENOISE_NoiseEstBayerMemSize()},
        {kEnableBayerDenoise, DENOISE_SwwalshMemSize(size)},
        {kEnableBayerDenoise, DENOISE_BfBayer8MemSize(size, instance.nThreadNum)},
        {kEnableBayerDenoise, DENOISE_BfBayerHiBitMemSize(size, instance.nThreadNum)},
        {kEnableMonoRgbEstimation, DENOISE_NoiseEstMonoRgbMemSize(size)},
        {kEnableMonoRgbDenoise, DENOISE_SwdctMemSize(size)},
        {kEnableMonoRgbDenoise, DENOISE_BfMonoRgbMemSize(size, instance.nThreadNum)},
        {kEnableMonoRgbDenoise, DENOISE_BfMonoHiBitMemSize(size)},
        {kEnableCurveRead, DENOISE_ProfileCurveMemSize()},
    };
    // The parts take turns with the scratch, so the maximum suffices, not the sum. With
    // kEnableStoreParams alone no row applies, and this floor keeps the block from being empty.
    uint64_t largest = kMemAlignment;
    for (const auto& need : needs) {
        if (instance.Enables(need.gate)) largest = std::max(largest, need.bytes);
    }
    return largest;
}

EstimatorState* NewEstimator(void* place) {
    return place == nullptr ? nullptr : new (place) EstimatorState;
}

}  // namespace

// The size is worked out afresh from the create parameters: it is the need, not what the caller's
// table offered, which may be larger.
MemoryBlock ScratchOf(const DenoiseContext& context) {
    return {context.pScratch, ScratchBytes(context)};
}

}  // namespace denoise

Status KRAISP_DENOISE_GetMemSize(const KRAISP_DENOISE_CREATE_PARAM* param, MemTab* table) {
    if (param == nullptr || table == nullptr) return kErrNullPointer;
    PIXTUNE_TRY(denoise::CheckCreateParam(*param));
    InstanceBase instance;
    instance.CopyCreateParam(*param);
    return RequestMemory(*table, MeasurePlan(denoise::PlanPersistent, instance),
                         denoise::ScratchBytes(instance));
}

Status KRAISP_DENOISE_Create(const KRAISP_DENOISE_CREATE_PARAM* param, MemTab* table,
                             DenoiseContext** handle) {
    if (param == nullptr || table == nullptr || handle == nullptr) return kErrNullPointer;
    PIXTUNE_TRY(ALG_CheckMemTab(table->data(), kMemTabEntries, kMemAlignment));
    const MemTabEntry& persistent = (*table)[kPersistentEntry];
    const MemTabEntry& scratch = (*table)[kScratchEntry];
    if (persistent.nSize % kMemAlignment != 0 || scratch.nSize % kMemAlignment != 0) {
        return kErrMemSizeUnaligned;
    }
    PIXTUNE_TRY(denoise::CheckCreateParam(*param));

    // Built on the stack, because planning needs the create parameters before the context's own
    // place is known.
    DenoiseContext context{};
    context.CopyCreateParam(*param);
    MemoryPlan plan(persistent.Block());
    const denoise::PersistentPlaces places = denoise::PlanPersistent(plan, context);
    // Must precede the constructions below, which write to the planned places.
    if (!plan.Fits() || scratch.nSize < denoise::ScratchBytes(context)) return kErrMemTooSmall;

    context.pMonoRgbEst = denoise::NewEstimator(places.monoRgbEstimator);
    context.pBayerEst = denoise::NewEstimator(places.bayerEstimator);
    context.pScratch = scratch.Block().data();
    // The finished context is copied into place last, so a call that fails leaves *handle as it
    // was.
    denoise::SetDefaults(context);
    *handle = new (places.context) DenoiseContext(context);
    return kOk;
}

}  // namespace pixtune
