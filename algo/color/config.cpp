// The configuration keys.
#include <algorithm>
#include <array>
#include <limits>

#include "context.h"
#include "fringe/purple_fringe.h"
#include "runtime/config.h"

namespace pixtune {
namespace color {
namespace {

// Declares the library's configuration keys and connects them to the context fields that they set.
// Each row gives a key, its limits, its default, the module it belongs to and its field. Setting a
// key looks it up in these rows plus one for the processor mask, which is built on demand, while a
// reset walks these rows alone and so leaves the mask as it was.
constexpr Key<ColorContext> kSettings[] = {
    {kKeySmoothFactor, 1, 100, 25, kEnableClutCalib, &ColorContext::SmoothFactor},
    {kKeyKernelSize, 3, kMaxFringeWindow, 5, kEnablePurpleFringe, &ColorContext::KernelSize},
    {kKeyMethodType, kChromaDenoise, kDropSaturation, kDropSaturation, kEnablePurpleFringe,
     &ColorContext::MethodType},
    {kKeyEdgeThreshold, 0, kMaxSobelSum, 180, kEnablePurpleFringe, &ColorContext::EdgeThreshold},
};

// The processor mask is no setting: it is never reset, and its range depends on the machine.
Key<ColorContext> CpuMaskKey() {
    // At most 31 bits, so that the mask stays a non-negative int32_t and the shift stays below the
    // width of the type: 8 processors give 255, and 31 or more give INT32_MAX.
    const int bits = std::min(THREADPOOL_GetProcessorNum(), std::numeric_limits<int32_t>::digits);
    const auto allProcessors = static_cast<int32_t>((1U << bits) - 1);
    return {kKeyCpuMask, 0, allProcessors, 0, kAlwaysEnabled, &ColorContext::keyedCpuMask};
}

template <class Record>
Status SetKeys(ColorContext& context, const Record& record) {
    // One slot more than the settings. std::copy returns the position after the last row it wrote,
    // and the mask's key goes there.
    std::array<Key<ColorContext>, std::size(kSettings) + 1> keys{};
    *std::copy(std::begin(kSettings), std::end(kSettings), keys.begin()) = CpuMaskKey();
    return KeyTable<ColorContext>(keys).Set(context, record);
}

constexpr auto& COLOR_SetConfigKey = SetKeys<KRAISP_CONFIG_PARAM>;
constexpr auto& COLOR_SetConfigKeyList = SetKeys<KRAISP_CONFIG_PARAM_LIST>;
constexpr auto& COLOR_SetCpuMask = ApplyCpuMask<ColorContext>;

constexpr ConfigHandlers<ColorContext> kHandlers{
    .setKey = COLOR_SetConfigKey,
    .setKeyList = COLOR_SetConfigKeyList,
    .setDefaults = COLOR_SetDefaults,
    .setCpuMask = COLOR_SetCpuMask,
};

}  // namespace

void COLOR_SetDefaults(ColorContext& context) {
    KeyTable<ColorContext>(kSettings).Reset(context);
}

}  // namespace color

Status KRAISP_COLOR_SetConfig(ColorContext* handle, uint32_t type, const void* record,
                              uint64_t size) {
    return RouteConfig(color::kHandlers, handle, type, record, size);
}

}  // namespace pixtune
