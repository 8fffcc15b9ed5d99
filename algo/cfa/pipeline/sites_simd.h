// How the vector row kernels hold a block of a row: a vector has every second pixel, all of one
// kind of site, in signed lanes twice as wide as a sample. Compiled once for each target, hence the
// toggling guard.
#if defined(PIXTUNE_CFA_SITES_SIMD_H) == defined(HWY_TARGET_TOGGLE)
#ifdef PIXTUNE_CFA_SITES_SIMD_H
#undef PIXTUNE_CFA_SITES_SIMD_H
#else
#define PIXTUNE_CFA_SITES_SIMD_H
#endif

#include "runtime/simd_ops.h"

HWY_BEFORE_NAMESPACE();
namespace pixtune::cfa::HWY_NAMESPACE {

namespace hn = hwy::HWY_NAMESPACE;

template <class T>
inline constexpr int kBlockColumns = HWY_LANES(T);

template <class T>
using SiteTag = hn::ScalableTag<hwy::MakeSigned<hwy::MakeWide<T>>>;
template <class T>
using Sites = hn::Vec<SiteTag<T>>;

// Samples 0, 2, 4 and so on.
template <class T>
HWY_INLINE Sites<T> LoadSites(const T* first) {
    const SiteTag<T> d;
    return hn::BitCast(d, hn::LoadU(hn::ScalableTag<T>(), first)) & hn::Set(d, hwy::LimitsMax<T>());
}

// Stores a block of a row whose red or blue sites start at `colorColumn`.
template <class T>
HWY_INLINE void StoreBlock(Sites<T> atColor, Sites<T> atGreen, int colorColumn, T* block) {
    const hn::ScalableTag<T> d;
    const Sites<T> even = colorColumn == 0 ? atColor : atGreen;
    const Sites<T> odd = colorColumn == 0 ? atGreen : atColor;
    hn::StoreU(hn::BitCast(d, even | hn::ShiftLeft<8 * sizeof(T)>(odd)), d, block);
}

}  // namespace pixtune::cfa::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif
