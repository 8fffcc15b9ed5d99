// Writing an output pixel. The vector form is in pixel_store_simd.h.
#pragma once

namespace pixtune::cfa {

// The values lie within the mosaic's depth, and `shift` is that of the Format.
template <int Channels, class Out>
void StorePixel(int red, int green, int blue, int shift, Out* pixel) {
    pixel[0] = static_cast<Out>(red >> shift);
    pixel[1] = static_cast<Out>(green >> shift);
    pixel[2] = static_cast<Out>(blue >> shift);
    if constexpr (Channels == 4) pixel[3] = 0;
}

}  // namespace pixtune::cfa
