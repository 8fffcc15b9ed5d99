// The vector form of the channel filter. A row ends with a block that overlaps the one before.
#include <algorithm>

#include "bf/channel_filter.h"
#include "noise_filter/box_mean.h"
#include "runtime/simd_targets.h"

// Highway includes this file again for each target it compiles, so the path must go on naming this
// file if it is moved or renamed.
#define HWY_TARGET_INCLUDE "bf/channel_filter_simd.cpp"
#include <hwy/foreach_target.h>

#include "runtime/simd_ops.h"

HWY_BEFORE_NAMESPACE();
namespace pixtune::denoise::HWY_NAMESPACE {
namespace {

namespace hn = hwy::HWY_NAMESPACE;
namespace simd = pixtune::HWY_NAMESPACE;
using noise_filter::kUnit;
using noise_filter::kWindowRadius;

using Floats = hn::ScalableTag<float>;
using Ints = hn::ScalableTag<int32_t>;
using Vector = hn::Vec<Floats>;

// The most pixels whose noise levels wait on the stack.
constexpr int kMaxSpan = 512;

// Each lane sums the window of its own pixel: moving the unaligned load by dx moves all the
// windows together. The additions run in the same order as in the portable form, because another
// order could round differently and pick another entry.
HWY_INLINE hn::Vec<Ints> CurveIndexes(const float* centre, ptrdiff_t stride, float curveOffset) {
    const Floats d;
    Vector sum = hn::Zero(d);
    for (int dy = -kWindowRadius; dy <= kWindowRadius; ++dy) {
        for (int dx = -kWindowRadius; dx <= kWindowRadius; ++dx) {
            sum = hn::Add(sum, hn::LoadU(d, centre + dy * stride + dx));
        }
    }
    const Vector mean = hn::Div(sum, hn::Set(d, noise_filter::kWindowArea));
    const Vector index = hn::Add(hn::Add(mean, hn::Set(d, curveOffset)), hn::Set(d, 0.5F));
    // Clamping comes before the conversion, so the integers are valid entries and FilterSpan can
    // use them unchecked.
    return simd::TruncateToInt(
        hn::Clamp(index, hn::Zero(d), hn::Set(d, noise_filter::kCurvePoints - 1)));
}

HWY_INLINE Vector FilterBlock(const float* centre, ptrdiff_t stride, Vector level, float strength) {
    const Floats d;
    const Vector own = hn::LoadU(d, centre);
    Vector weights = hn::Zero(d);
    Vector weightedMeans = hn::Zero(d);
    for (const ptrdiff_t step : noise_filter::RaySteps(stride)) {
        const Vector next = hn::LoadU(d, centre + step);
        const Vector last = hn::LoadU(d, centre + 2 * step);
        const Vector mean = hn::Div(hn::Add(hn::Add(own, next), last), hn::Set(d, kRayLength));
        const Vector spread = hn::Add(hn::Add(hn::AbsDiff(own, mean), hn::AbsDiff(next, mean)),
                                      hn::AbsDiff(last, mean));
        const Vector weight = hn::Max(hn::Sub(level, spread), hn::Zero(d));
        weights = hn::Add(weights, weight);
        weightedMeans = hn::Add(weightedMeans, hn::Mul(mean, weight));
    }
    // The division runs in all lanes, even where the weights are zero. The selection then drops
    // those quotients and keeps the pixel's own value.
    const Vector target = hn::IfThenElse(hn::Lt(weights, hn::Set(d, kMinWeight)), own,
                                         hn::Floor(hn::Div(weightedMeans, weights)));
    const Vector blend =
        hn::Add(hn::Mul(hn::Set(d, strength), target), hn::Mul(hn::Set(d, kUnit - strength), own));
    // The unit is 128, a power of two, so its reciprocal is exact and the product equals the
    // portable form's division.
    return hn::Mul(blend, hn::Set(d, 1.0F / kUnit));
}

// A loop for each step. As one, they would make a chain of dependent operations too long for the
// processor to overlap with that of the next block.
void FilterSpan(const float* src, ptrdiff_t stride, int count, const ChannelFilter& filter,
                float* dst) {
    // Needs at least one vector of pixels and at most kMaxSpan, the size of the stack arrays.
    const Floats d;
    const int lanes = hn::Lanes(d);
    int32_t indexes[kMaxSpan];
    for (int x = 0; x < count; x += lanes) {
        // Steps the last block back so that it ends at the span's end: 20 pixels in 8 lanes start
        // at 0, 8 and 12. Pixels 12 to 15 are computed twice from the same input, which does no
        // harm as long as dst is not src.
        x = std::min(x, count - lanes);
        hn::StoreU(CurveIndexes(src + x, stride, filter.curveOffset), Ints(), indexes + x);
    }

    float levels[kMaxSpan];
    for (int x = 0; x < count; ++x) levels[x] = filter.levels[indexes[x]];

    for (int x = 0; x < count; x += lanes) {
        x = std::min(x, count - lanes);
        hn::StoreU(FilterBlock(src + x, stride, hn::LoadU(d, levels + x), filter.strength), d,
                   dst + x);
    }
}

}  // namespace

void FilterChannel(Plane<const float> src, Plane<float> dst, const ChannelFilter& filter) {
    const int lanes = hn::Lanes(Floats());
    for (int y = 0; y < src.height; ++y) {
        for (int x = 0; x < src.width; x += kMaxSpan) {
            // Keeps the last span at least one vector long. With 8 lanes, a row of 515 pixels has
            // a span of 512 at 0 and one of 8 at 507. A row shorter than a vector would make x
            // negative.
            x = std::min(x, src.width - lanes);
            FilterSpan(src.Pixel(x, y), src.stride, std::min(kMaxSpan, src.width - x), filter,
                       dst.Pixel(x, y));
        }
    }
}

}  // namespace pixtune::denoise::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace pixtune::denoise {

// HWY_ONCE holds in one pass over this file, so this function is defined once, while FilterChannel
// exists in the namespace of each compiled target.
FilterChannelFn* VectorFilterChannel(CpuPath path) {
    return PIXTUNE_SIMD_KERNEL(path, FilterChannel);
}

}  // namespace pixtune::denoise
#endif
