// Vector operations that Highway lacks. Compiled once for each target, hence the toggling guard.
#if defined(PIXTUNE_RUNTIME_SIMD_OPS_H) == defined(HWY_TARGET_TOGGLE)
#ifdef PIXTUNE_RUNTIME_SIMD_OPS_H
#undef PIXTUNE_RUNTIME_SIMD_OPS_H
#else
#define PIXTUNE_RUNTIME_SIMD_OPS_H
#endif

#include "runtime/simd_targets.h"

#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace pixtune::HWY_NAMESPACE {

namespace hn = hwy::HWY_NAMESPACE;

// |a - b| of integer lanes.
template <class V>
HWY_INLINE V AbsDiff(V a, V b) {
    return hn::Sub(hn::Max(a, b), hn::Min(a, b));
}

}  // namespace pixtune::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif
