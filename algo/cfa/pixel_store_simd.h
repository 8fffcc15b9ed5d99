// Writing a vector of output pixels. Compiled once for each target, hence the toggling guard.
#if defined(PIXTUNE_CFA_PIXEL_STORE_SIMD_H) == defined(HWY_TARGET_TOGGLE)
#ifdef PIXTUNE_CFA_PIXEL_STORE_SIMD_H
#undef PIXTUNE_CFA_PIXEL_STORE_SIMD_H
#else
#define PIXTUNE_CFA_PIXEL_STORE_SIMD_H
#endif

#include "runtime/simd_ops.h"

HWY_BEFORE_NAMESPACE();
namespace pixtune::cfa::HWY_NAMESPACE {

namespace hn = hwy::HWY_NAMESPACE;
namespace simd = pixtune::HWY_NAMESPACE;

// Writes one pixel for each lane, and nothing after them. The lanes are of the output's sample
// type, or unsigned 16-bit and then narrowed by `shift`. Narrowing saturates.
template <int Channels, class V, class Out>
HWY_INLINE void StorePixels(V red, V green, V blue, int shift, Out* pixels) {
    using D = hn::DFromV<V>;
    const hn::Rebind<Out, D> d;
    if constexpr (sizeof(Out) < sizeof(hn::TFromD<D>)) {
        const hn::RebindToSigned<D> words;
        StorePixels<Channels>(hn::DemoteTo(d, hn::BitCast(words, hn::ShiftRightSame(red, shift))),
                              hn::DemoteTo(d, hn::BitCast(words, hn::ShiftRightSame(green, shift))),
                              hn::DemoteTo(d, hn::BitCast(words, hn::ShiftRightSame(blue, shift))),
                              0, pixels);
    } else if constexpr (Channels == 3) {
        hn::StoreInterleaved3(red, green, blue, d, pixels);
    } else {
        hn::StoreInterleaved4(red, green, blue, hn::Zero(d), d, pixels);
    }
}

}  // namespace pixtune::cfa::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif
