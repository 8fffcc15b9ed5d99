// The vector form of the packing, and the choice among the forms.
#include <cstdint>

#include "pipeline/pack.h"
#include "runtime/simd_targets.h"

#define HWY_TARGET_INCLUDE "pipeline/pack_simd.cpp"
#include <hwy/foreach_target.h>

#include "pixel_store_simd.h"

HWY_BEFORE_NAMESPACE();
namespace pixtune::cfa::HWY_NAMESPACE {

// Shares its name with the portable form, which it calls for the columns that do not fill a
// vector.
template <class In, class Out, int Channels>
void CFA_Pack(RgbRow<In> row, int first, int end, int shift, Out* pixels) {
    const hn::ScalableTag<In> d;
    const int lanes = hn::Lanes(d);
    int x = first;
    for (; x + lanes <= end; x += lanes) {
        StorePixels<Channels>(hn::LoadU(d, row.red + x), hn::LoadU(d, row.green + x),
                              hn::LoadU(d, row.blue + x), shift, pixels + x * Channels);
    }
    // The cfa:: is needed: unqualified, the name would find this function again and recurse
    // without end.
    cfa::CFA_Pack<In, Out, Channels>(row, x, end, shift, pixels);
}

}  // namespace pixtune::cfa::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace pixtune::cfa {

template <class In, class Out>
PackFn<In, Out>* PackerFor(CpuPath path, int channels) {
    // Any channel count other than 3 gets the four-channel form.
    if (path == CpuPath::kPortable) {
        return channels == 3 ? CFA_Pack<In, Out, 3> : CFA_Pack<In, Out, 4>;
    }
    return channels == 3 ? PIXTUNE_SIMD_KERNEL(path, CFA_Pack<In, Out, 3>)
                         : PIXTUNE_SIMD_KERNEL(path, CFA_Pack<In, Out, 4>);
}

// The template is defined only here, so other sources can link to just these pairs. 8-bit input to
// 16-bit output is absent because LayoutOf has no such layout.
template PackFn<uint8_t, uint8_t>* PackerFor<uint8_t, uint8_t>(CpuPath, int);
template PackFn<uint16_t, uint8_t>* PackerFor<uint16_t, uint8_t>(CpuPath, int);
template PackFn<uint16_t, uint16_t>* PackerFor<uint16_t, uint16_t>(CpuPath, int);

}  // namespace pixtune::cfa
#endif
