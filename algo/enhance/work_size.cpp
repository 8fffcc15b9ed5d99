// Callers budget for a fixed allowance: a blur area and six planes for sharpening, and 512 KiB for
// tables. The kernels stream rows through the start of it, and the pages that they leave untouched
// cost nothing. Only an instance of very few rows needs more than its allowance.
#include "work_size.h"

#include <algorithm>

#include "blur_cascade.h"
#include "runtime/cpu_level.h"
#include "runtime/memory_plan.h"
#include "sharpen.h"

namespace pixtune::enhance {
namespace {

constexpr uint64_t kTableAllowance = 0x80000;
constexpr int kAllowedPlanes = 6;

// The history and the running sums of `columns` columns.
void TakeColumnArea(MemoryPlan& plan, int64_t columns, const BlurCascade& cascade) {
    plan.Take<uint8_t>(columns, cascade.History() + 1);
    for (int box = 0; box < BlurCascade::kBoxes; ++box) plan.Take<int32_t>(columns);
}

uint64_t ENHANCE_GaussBlurSseGetWorkSize(int64_t width, const BlurCascade& cascade) {
    // The allowance covers a strip of columns: as many whole units as fit the first-level cache.
    constexpr int kCacheBytes = 16384;
    constexpr int kStripUnit = 128;
    const int columnBytes = cascade.History() + 1 + BlurCascade::kBoxes * int{sizeof(int32_t)};
    const int stripWidth = kStripUnit * std::max(1, kCacheBytes / (kStripUnit * columnBytes));

    MemoryPlan strip;
    strip.Take<float>(cascade.History() + 1);
    TakeColumnArea(strip, std::min<int64_t>(width, stripWidth), cascade);

    MemoryPlan paddedRow;
    paddedRow.Take<float>(cascade.History() + 1);
    paddedRow.Take<uint8_t>(width + 2 * cascade.History());
    return std::max(strip.Size(), paddedRow.Size());
}

uint64_t ENHANCE_GaussBlurPlainGetWorkSize(int64_t width, const BlurCascade& cascade) {
    MemoryPlan plan;
    plan.Take<float>(2, width);
    plan.Take<uint8_t>(width + 2 * (cascade.History() + 1));
    TakeColumnArea(plan, width, cascade);
    return plan.Size();
}

// Strips narrow as the radius grows, so the largest radius need not have the largest area.
uint64_t ENHANCE_GaussBlurGetWorkSize(int width) {
    int32_t sseLevel = kNoSse;
    ALG_GetSseLevel(&sseLevel);
    const auto areaOf =
        sseLevel >= kSse41 ? ENHANCE_GaussBlurSseGetWorkSize : ENHANCE_GaussBlurPlainGetWorkSize;
    uint64_t largest = 0;
    for (int radius = 1; radius <= kMaxRadius; ++radius) {
        largest = std::max(largest, areaOf(width, BlurCascade(radius)));
    }
    return largest;
}

uint64_t SharpenAllowance(KRAISP_SIZE size) {
    MemoryPlan plan;
    plan.TakeBlock(ENHANCE_GaussBlurGetWorkSize(size.nWidth));
    for (int i = 0; i < kAllowedPlanes; ++i) plan.Take<uint8_t>(size.nWidth, size.nHeight);
    return plan.Size();
}

}  // namespace

uint64_t ENHANCE_PlanWorkMem(const KRAISP_ENHANCE_CREATE_PARAM& param) {
    const uint64_t tables =
        (param.nModuEnable & (kEnableContrast | kEnableLut)) != 0 ? kTableAllowance : 0;
    if ((param.nModuEnable & kEnableSharpen) == 0) return tables;
    const KRAISP_SIZE size{param.nWidth, param.nHeight};
    return std::max({tables, SharpenAllowance(size), SharpenWorkSize(size)});
}

}  // namespace pixtune::enhance
