// The vector form of the channel filter. A row ends with a block that overlaps the one before.
#include <algorithm>

#include "bf/channel_filter.h"
#include "noise_filter/box_mean.h"
#include "runtime/simd_targets.h"

#define HWY_TARGET_INCLUDE "bf/channel_filter_simd.cpp"
#include <hwy/foreach_target.h>

#include "runtime/simd_ops.h"

HWY_BEFORE_NAMESPACE();
namespace pixtune::denoise::HWY_NAMESPACE {
namespace {

namespace hn = hwy::HWY_NAMESPACE;
using noise_filter::kUnit;
using noise_filter::kWindowRadius;

using Floats = hn::ScalableTag<float>;
using Vector = hn::Vec<Floats>;

HWY_INLINE Vector NoiseLevelsAt(const float* centre, ptrdiff_t stride,
                                const ChannelFilter& filter) {
    const Floats d;
    Vector sum = hn::Zero(d);
    for (int dy = -kWindowRadius; dy <= kWindowRadius; ++dy) {
        for (int dx = -kWindowRadius; dx <= kWindowRadius; ++dx) {
            sum = hn::Add(sum, hn::LoadU(d, centre + dy * stride + dx));
        }
    }
    const Vector mean = hn::Div(sum, hn::Set(d, noise_filter::kWindowArea));
    const Vector index = hn::Add(hn::Add(mean, hn::Set(d, filter.curveOffset)), hn::Set(d, 0.5F));
    const Vector limited =
        hn::Clamp(index, hn::Zero(d), hn::Set(d, noise_filter::kCurvePoints - 1));
    return hn::GatherIndex(d, filter.levels.data(),
                           hn::ConvertTo(hn::RebindToSigned<Floats>(), limited));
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
    const Vector target = hn::IfThenElse(hn::Lt(weights, hn::Set(d, kMinWeight)), own,
                                         hn::Floor(hn::Div(weightedMeans, weights)));
    const Vector blend =
        hn::Add(hn::Mul(hn::Set(d, strength), target), hn::Mul(hn::Set(d, kUnit - strength), own));
    return hn::Mul(blend, hn::Set(d, 1.0F / kUnit));
}

}  // namespace

void FilterChannel(Plane<const float> src, Plane<float> dst, const ChannelFilter& filter) {
    const Floats d;
    const int lanes = hn::Lanes(d);
    for (int y = 0; y < src.height; ++y) {
        for (int x = 0; x < src.width; x += lanes) {
            x = std::min(x, src.width - lanes);
            const float* centre = src.Pixel(x, y);
            const Vector level = NoiseLevelsAt(centre, src.stride, filter);
            hn::StoreU(FilterBlock(centre, src.stride, level, filter.strength), d, dst.Pixel(x, y));
        }
    }
}

}  // namespace pixtune::denoise::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace pixtune::denoise {

FilterChannelFn* VectorFilterChannel(CpuPath path) {
    return PIXTUNE_SIMD_KERNEL(path, FilterChannel);
}

}  // namespace pixtune::denoise
#endif
