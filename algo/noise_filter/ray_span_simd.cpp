// The vector form of the ray filter, in the narrowest signed lanes that hold its sums. A span ends
// with a block that overlaps the one before.
#include <limits>

#include "ray_span.h"
#include "runtime/simd_targets.h"

#define HWY_TARGET_INCLUDE "ray_span_simd.cpp"
#include <hwy/foreach_target.h>

#include "runtime/simd_ops.h"

HWY_BEFORE_NAMESPACE();
namespace pixtune::noise_filter::HWY_NAMESPACE {
namespace {

namespace hn = hwy::HWY_NAMESPACE;
namespace simd = pixtune::HWY_NAMESPACE;

using Words = hn::ScalableTag<int16_t>;
using Ints = hn::ScalableTag<int32_t>;
using Floats = hn::ScalableTag<float>;

// The same ray of every pixel in a block.
template <class D>
struct Rays {
    hn::Vec<D> mean;
    hn::Vec<D> weight;
};

// An operation shorter than AbsDiff: in lanes this wide the difference cannot overflow.
template <class V>
HWY_INLINE V Distance(V a, V b) {
    return hn::Abs(hn::Sub(a, b));
}

HWY_INLINE hn::Vec<Words> Third(hn::Vec<Words> sum) {
    return hn::MulHigh(sum, hn::Set(Words(), kThirdFactor));
}

HWY_INLINE hn::Vec<Ints> Third(hn::Vec<Ints> sum) {
    const hn::RebindToUnsigned<Ints> d;
    const auto product = hn::Mul(hn::BitCast(d, sum), hn::Set(d, kThirdFactor));
    return hn::BitCast(Ints(), hn::ShiftRight<kThirdShift>(product));
}

template <RayShape Shape, class D, class T>
HWY_INLINE Rays<D> Trace(D d, const T* centre, ptrdiff_t step, hn::Vec<D> level, bool diagonal,
                         hn::Mask<D> green) {
    const auto own = simd::LoadWidened(d, centre);
    const auto first = simd::LoadWidened(d, centre + step);
    const auto second = simd::LoadWidened(d, centre + 2 * step);
    hn::Vec<D> mean;
    hn::Vec<D> spread;
    if constexpr (Shape == RayShape::kLine) {
        mean = Third(hn::Add(hn::Add(own, first), second));
        spread =
            hn::Add(hn::Add(Distance(own, mean), Distance(first, mean)), Distance(second, mean));
    } else {
        const auto third = simd::LoadWidened(d, centre + 3 * step);
        auto others = hn::Add(simd::LoadWidened(d, centre - 2 * step),
                              simd::LoadWidened(d, centre + 4 * step));
        if (diagonal) others = hn::IfThenElse(green, hn::Add(first, third), others);
        mean = hn::ShiftRight<2>(hn::Add(hn::Add(own, second), others));
        spread = hn::Add(Distance(own, second), Distance(first, third));
    }
    return {mean, hn::Max(hn::Sub(level, spread), hn::Zero(d))};
}

HWY_INLINE hn::Vec<Ints> FloatQuotient(hn::Vec<Floats> dividend, hn::Vec<Ints> divisor) {
    return simd::TruncateToInt(hn::Div(dividend, hn::ConvertTo(Floats(), divisor)));
}

HWY_INLINE hn::Vec<Ints> FloatQuotient(hn::Vec<Ints> dividend, hn::Vec<Ints> divisor) {
    return FloatQuotient(hn::ConvertTo(Floats(), dividend), divisor);
}

// Adds to each sum the two products of the 16-bit lanes that it covers.
HWY_INLINE hn::Vec<Ints> AddPairProducts(hn::Vec<Ints> sums, hn::Vec<Words> a, hn::Vec<Words> b) {
    auto otherSums = hn::Zero(Ints());
    sums = hn::ReorderWidenMulAccumulate(Ints(), a, b, sums, otherSums);
    return hn::RearrangeToOddPlusEven(sums, otherSums);
}

HWY_INLINE hn::Vec<Floats> RoughProduct(Rays<Ints> rays) {
    return hn::Mul(hn::ConvertTo(Floats(), rays.mean), hn::ConvertTo(Floats(), rays.weight));
}

// The largest level at which the weighted sum of any samples of type T fits 32-bit lanes.
template <class T>
constexpr int64_t kMaxUnwrappedLevel = INT32_MAX / kRayCount / std::numeric_limits<T>::max();

// Three ways to form the weighted mean, each good for levels of up to its kMaxLevel. They take the
// rays in pairs, and their result means nothing in a lane without weight.

// For 8-bit samples. The weights add up in unsigned 16 bits, and the weighted sum stays below 2^24,
// where the float quotient is also the integer one.
struct ByteMean {
    using Lanes = Words;
    static constexpr int64_t kMaxLevel = UINT16_MAX / kRayCount;

    hn::Vec<Words> weights;
    hn::Vec<Ints> lowerSums;
    hn::Vec<Ints> upperSums;

    HWY_INLINE void Add(Rays<Words> a, Rays<Words> b) {
        const Words d;
        weights = hn::Add(weights, hn::Add(a.weight, b.weight));
        lowerSums = AddPairProducts(lowerSums, hn::InterleaveLower(d, a.mean, b.mean),
                                    hn::InterleaveLower(d, a.weight, b.weight));
        upperSums = AddPairProducts(upperSums, hn::InterleaveUpper(d, a.mean, b.mean),
                                    hn::InterleaveUpper(d, a.weight, b.weight));
    }

    [[nodiscard]] HWY_INLINE hn::Vec<Words> Result(hn::Mask<Words> /*inFloat*/,
                                                   int /*maxSample*/) const {
        const auto zero = hn::Zero(Words());
        return hn::ReorderDemote2To(Words(),
                                    FloatQuotient(lowerSums, hn::ZipLower(Ints(), weights, zero)),
                                    FloatQuotient(upperSums, hn::ZipUpper(Ints(), weights, zero)));
    }
};

// For 16-bit samples that all take the float quotient.
struct FloatMean {
    using Lanes = Ints;
    static constexpr int64_t kMaxLevel = kMaxUnwrappedLevel<uint16_t>;

    hn::Vec<Ints> weights;
    hn::Vec<Ints> sums;

    HWY_INLINE void Add(Rays<Ints> a, Rays<Ints> b) {
        weights = hn::Add(weights, hn::Add(a.weight, b.weight));
        sums = hn::Add(sums, hn::Add(hn::Mul(a.mean, a.weight), hn::Mul(b.mean, b.weight)));
    }

    [[nodiscard]] HWY_INLINE hn::Vec<Ints> Result(hn::Mask<Ints> /*inFloat*/,
                                                  int /*maxSample*/) const {
        return FloatQuotient(sums, weights);
    }
};

// For the rest. Where a pixel takes the integer quotient its weighted sum may wrap, so the sum is
// also kept as a float. That gives the quotient to within one, and the remainder, which is small
// enough to survive the wrap, corrects it.
struct MixedMean : FloatMean {
    static constexpr int64_t kMaxLevel = INT32_MAX / kRayCount / 2;

    hn::Vec<Floats> roughSums;

    HWY_INLINE void Add(Rays<Ints> a, Rays<Ints> b) {
        FloatMean::Add(a, b);
        roughSums = hn::Add(roughSums, hn::Add(RoughProduct(a), RoughProduct(b)));
    }

    [[nodiscard]] HWY_INLINE hn::Vec<Ints> Result(hn::Mask<Ints> inFloat, int maxSample) const {
        const auto rough = FloatQuotient(roughSums, weights);
        const auto remainder = hn::Sub(sums, hn::Mul(rough, weights));
        const auto correction = hn::IfThenElse(hn::Lt(remainder, weights),
                                               hn::BroadcastSignBit(remainder), hn::Set(Ints(), 1));
        return hn::IfThenElse(inFloat, FloatQuotient(sums, weights),
                              hn::Min(hn::Add(rough, correction), hn::Set(Ints(), maxSample)));
    }
};

template <RayShape Shape, class Mean, class T, class D = typename Mean::Lanes>
HWY_INLINE Mean WeighRays(const T* centre, ptrdiff_t stride, hn::Vec<D> level, hn::Mask<D> green) {
    const auto steps = RaySteps(stride);
    Mean mean{};
    HWY_UNROLL(4)
    for (int k = 0; k < kRayCount / 2; ++k) {
        mean.Add(Trace<Shape>(D(), centre, steps[k], level, IsDiagonal(k), green),
                 Trace<Shape>(D(), centre, -steps[k], level, IsDiagonal(k), green));
    }
    return mean;
}

// Blending the change, not the two values, keeps the product inside signed lanes.
template <class D, class V>
HWY_INLINE V Blend(D d, V own, V target, int strength, int maxSample) {
    const V share =
        hn::Add(hn::Mul(hn::Sub(target, own), hn::Set(d, strength)), hn::Set(d, kUnit / 2));
    return hn::Min(hn::Add(own, hn::ShiftRight<kUnitShift>(share)), hn::Set(d, maxSample));
}

template <RayShape Shape, class Mean, class T>
void FilterBlocks(RaySpan<T> span, const RayFilter& filter) {
    const typename Mean::Lanes d;
    const int lanes = hn::Lanes(d);
    const int strength = filter.strength;
    const int maxSample = MaxSample(filter.depth);
    const auto floatLevelEnd = hn::Set(d, std::min(span.maxFloatLevel, Mean::kMaxLevel) + 1);

    hn::TFromD<decltype(d)> levels[kMaxSpan];
    filter.levels.LookUp(span.boxMeans, span.count, levels);

    const auto laneParity = hn::And(hn::Iota(d, 0), hn::Set(d, 1));
    for (int x = 0; x < span.count; x += lanes) {
        x = std::min(x, span.count - lanes);
        const auto green = hn::Eq(laneParity, hn::Set(d, (span.firstGreen ^ x) & 1));
        const auto level = hn::LoadU(d, levels + x);
        const Mean mean = WeighRays<Shape, Mean>(span.src + x, span.stride, level, green);
        const auto own = simd::LoadWidened(d, span.src + x);
        const auto target = hn::IfThenElse(hn::Eq(mean.weights, hn::Zero(d)), own,
                                           mean.Result(hn::Lt(level, floatLevelEnd), maxSample));
        simd::StoreNarrowed(Blend(d, own, target, strength, maxSample), span.dst + x);
    }
}

template <class Mean, class T>
bool Serves(const RaySpan<T>& span, const RayFilter& filter) {
    const int lanes = hn::Lanes(typename Mean::Lanes());
    return span.count >= lanes && filter.levels.Max() <= Mean::kMaxLevel;
}

}  // namespace

// Short spans, and levels beyond the whole range of the samples, may be left to the portable form.
template <RayShape Shape, class T>
void FilterSpan(const RaySpan<T>& span, const RayFilter& filter) {
    if constexpr (sizeof(T) == 1) {
        if (Serves<ByteMean>(span, filter)) return FilterBlocks<Shape, ByteMean>(span, filter);
    } else if (Serves<FloatMean>(span, filter) && filter.levels.Max() <= span.maxFloatLevel) {
        return FilterBlocks<Shape, FloatMean>(span, filter);
    }
    const bool floatSumsFit =
        std::min(filter.levels.Max(), span.maxFloatLevel) <= kMaxUnwrappedLevel<T>;
    if (Serves<MixedMean>(span, filter) && floatSumsFit) {
        return FilterBlocks<Shape, MixedMean>(span, filter);
    }
    noise_filter::FilterSpan<Shape>(span, filter);
}

}  // namespace pixtune::noise_filter::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace pixtune::noise_filter {

template <RayShape Shape, class T>
FilterSpanFn<T>* ChooseFilterSpan() {
    const CpuPath path = CurrentCpuPath();
    if (path == CpuPath::kPortable) return FilterSpan<Shape, T>;
    return PIXTUNE_SIMD_KERNEL(path, FilterSpan<Shape, T>);
}

template FilterSpanFn<uint8_t>* ChooseFilterSpan<RayShape::kLine, uint8_t>();
template FilterSpanFn<uint8_t>* ChooseFilterSpan<RayShape::kBayer, uint8_t>();
template FilterSpanFn<uint16_t>* ChooseFilterSpan<RayShape::kLine, uint16_t>();
template FilterSpanFn<uint16_t>* ChooseFilterSpan<RayShape::kBayer, uint16_t>();

}  // namespace pixtune::noise_filter
#endif
