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

// (a + b) >> 1 of unsigned lanes, although the sum would not fit them.
template <class V>
HWY_INLINE V TruncatedMean(V a, V b) {
    const V roundedUp = (a ^ b) & hn::Set(hn::DFromV<V>(), 1);
    return hn::AverageRound(a, b) - roundedUp;
}

// (a + b + c + d) >> 2 likewise: the mean of two means, less 1 if any of the three rounded up.
template <class V>
HWY_INLINE V TruncatedMean(V a, V b, V c, V d) {
    const V ab = hn::AverageRound(a, b);
    const V cd = hn::AverageRound(c, d);
    const V roundedUp = ((a ^ b) | (c ^ d) | (ab ^ cd)) & hn::Set(hn::DFromV<V>(), 1);
    return hn::AverageRound(ab, cd) - roundedUp;
}

// A vector of `d` from samples that are as wide as its lanes or narrower.
template <class D, class T>
HWY_INLINE hn::Vec<D> LoadWidened(D d, const T* samples) {
    const auto stored = hn::LoadU(hn::Rebind<T, D>(), samples);
    if constexpr (sizeof(T) == sizeof(hn::TFromD<D>)) {
        return hn::BitCast(d, stored);
    } else {
        return hn::PromoteTo(d, stored);
    }
}

// The reverse. Lanes wider than the samples are taken as signed, and saturate.
template <class V, class T>
HWY_INLINE void StoreNarrowed(V values, T* samples) {
    using D = hn::DFromV<V>;
    const hn::Rebind<T, D> stored;
    if constexpr (sizeof(T) == sizeof(hn::TFromD<D>)) {
        hn::StoreU(hn::BitCast(stored, values), stored, samples);
    } else {
        hn::StoreU(hn::DemoteTo(stored, hn::BitCast(hn::RebindToSigned<D>(), values)), stored,
                   samples);
    }
}

// Truncates floats that are known to fit, without the three operations that ConvertTo spends on
// those that do not.
HWY_INLINE hn::Vec<hn::ScalableTag<int32_t>> TruncateToInt(hn::Vec<hn::ScalableTag<float>> values) {
#if HWY_TARGET == HWY_AVX2
    return {_mm256_cvttps_epi32(values.raw)};
#else
    return {_mm_cvttps_epi32(values.raw)};
#endif
}

// The same to the nearest integer, halves to the even one.
HWY_INLINE hn::Vec<hn::ScalableTag<int32_t>> RoundToInt(hn::Vec<hn::ScalableTag<float>> values) {
#if HWY_TARGET == HWY_AVX2
    return {_mm256_cvtps_epi32(values.raw)};
#else
    return {_mm_cvtps_epi32(values.raw)};
#endif
}

}  // namespace pixtune::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif
