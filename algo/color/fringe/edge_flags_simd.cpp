// The vector form of taking the green channel out of packed pixels.
#include "fringe/edge_flags.h"
#include "rgb.h"
#include "runtime/simd_targets.h"

#define HWY_TARGET_INCLUDE "fringe/edge_flags_simd.cpp"
#include <hwy/foreach_target.h>

#include "runtime/simd_ops.h"

HWY_BEFORE_NAMESPACE();
namespace pixtune::color::HWY_NAMESPACE {

namespace hn = hwy::HWY_NAMESPACE;

// HWY_NAMESPACE differs for each compiled target, so these same-named bodies coexist and the
// wrapper at the end chooses one by CpuPath.
int ExtractGreenVectors(const uint8_t* pixels, uint8_t* green, int count) {
    const hn::ScalableTag<uint8_t> bytes;
    const int lanes = static_cast<int>(hn::Lanes(bytes));
    int x = 0;
    // Runs whole vectors only. With 32 lanes and a count of 100 it stops at 96 and returns that,
    // leaving four pixels to the caller; a count below one vector returns 0.
    for (; x <= count - lanes; x += lanes, pixels += lanes * kChannels) {
        hn::Vec<decltype(bytes)> first, second, third;
        // Green is the middle channel, so RGB and BGR rows both work.
        hn::LoadInterleaved3(bytes, pixels, first, second, third);
        hn::StoreU(second, bytes, green + x);
    }
    return x;
}

}  // namespace pixtune::color::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace pixtune::color {

int ExtractGreenVectors(CpuPath path, const uint8_t* pixels, uint8_t* green, int count) {
    return PIXTUNE_SIMD_KERNEL(path, ExtractGreenVectors)(pixels, green, count);
}

}  // namespace pixtune::color
#endif
