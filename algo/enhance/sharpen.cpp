/*
 * Moves the samples of a region away from a local mean, in two ways that share the rule and the
 * row function. SharpenByBlur takes its means from GaussBlur and keeps the first row; SharpenByBox
 * takes them from BoxMean and keeps a border as wide as the box reaches. Both carve their buffers
 * out of the caller's work block, which must hold at least SharpenWorkSize bytes.
 */
#include "sharpen.h"

#include <algorithm>

#include "gauss_blur.h"
#include "runtime/memory_plan.h"
#include "sharpen_rule.h"
#include "unchanged.h"

namespace pixtune::enhance {
namespace {

// The threshold is set in 8-bit levels and scales with the depth: 3 becomes 48 at 12 bits.
SharpenRule RuleAtDepth(const EnhanceSettings& settings, int depth) {
    return {.percentAbove = settings.PosAmount,
            .percentBelow = settings.NegAmount,
            .threshold = settings.Threshold << (depth - 8),
            .max = MaxSample(depth)};
}

template <class T>
SharpenRowFn<T>* ChooseSharpenRow() {
    const CpuPath path = CurrentCpuPath();
    return path == CpuPath::kPortable ? SharpenRow<T> : VectorSharpenRow<T>(path);
}

template <class T>
void PassBorder(Plane<const T> src, Plane<T> dst, int border) {
    // The side strips span only the rows between top and bottom, 6 of 10 for a border of 2, so no
    // sample is copied twice.
    const int innerRows = src.height - 2 * border;
    const KRAISP_ROI_RECT sides[] = {{0, 0, src.width, border},
                                     {0, border, border, innerRows},
                                     {src.width - border, border, border, innerRows},
                                     {0, src.height - border, src.width, border}};
    for (const KRAISP_ROI_RECT& side : sides) PassUnchanged(src.Crop(side), dst.Crop(side));
}

}  // namespace

uint64_t SharpenWorkSize(KRAISP_SIZE largest) {
    constexpr int kMostChannels = 3;
    MemoryPlan byBlur;
    PlanBlurBuffers(byBlur, largest, kMostChannels, BlurCascade(kMaxRadius));

    MemoryPlan byBox;
    byBox.TakePlane<uint16_t>(largest.nWidth, largest.nHeight);  // for working in place
    PlanBoxBuffers<uint16_t>(byBox, largest.nWidth, {kMaxRadius, kBayerStep});
    // One call uses either the blur or the box, so the larger plan is enough for both.
    return std::max(byBlur.Size(), byBox.Size());
}

template <int Channels>
void SharpenByBlur(Plane<const uint8_t, Channels> src, Plane<uint8_t, Channels> dst,
                   const EnhanceSettings& settings, MemoryBlock work) {
    MemoryPlan plan(work);
    GaussBlur blur(src.Samples(), Channels, settings.Radius, plan);
    const SharpenRule rule = RuleAtDepth(settings, 8);
    const auto sharpenRow = ChooseSharpenRow<uint8_t>();

    PassUnchanged(src.Rows(0, 1), dst);
    for (int y = 1; y < src.height; ++y) {
        sharpenRow(src.Row(y), blur.Row(y), dst.Row(y), src.width * Channels, rule);
    }
}

template <class T>
void SharpenByBox(Plane<const T> src, Plane<T> dst, int depth, int step,
                  const EnhanceSettings& settings, MemoryBlock work) {
    const Box box{settings.Radius, step};
    // With a reach of 4, a side of 8 holds no sample whose box fits, and a side of 9 holds one.
    if (std::min(src.width, src.height) <= 2 * box.Reach()) {
        PassUnchanged(src, dst);
        return;
    }
    // Comes before src may turn to the copy, so that in place the border is recognised as already
    // there.
    PassBorder(src, dst, box.Reach());

    MemoryPlan plan(work);
    if (src.data == dst.data) {  // a box reaches back into rows that have been written
        const Plane<T> copy = plan.TakePlane<T>(src.width, src.height);
        CopyRows(src, copy);
        src = copy;
    }
    BoxMean<T> means(src, box, plan);
    const SharpenRule rule = RuleAtDepth(settings, depth);
    const auto sharpenRow = ChooseSharpenRow<T>();

    const Plane<const T> innerSrc = src.Inset(box.Reach());
    const Plane<T> innerDst = dst.Inset(box.Reach());
    for (int y = 0; y < innerSrc.height; ++y) {
        sharpenRow(innerSrc.Row(y), means.InnerRow(y), innerDst.Row(y), innerSrc.width, rule);
    }
}

// The header only declares these templates, so each sample type and channel count that its aliases
// use needs an instantiation here to link.
template void SharpenByBlur(Plane<const uint8_t>, Plane<uint8_t>, const EnhanceSettings&,
                            MemoryBlock);
template void SharpenByBlur(Plane<const uint8_t, 3>, Plane<uint8_t, 3>, const EnhanceSettings&,
                            MemoryBlock);
template void SharpenByBox(Plane<const uint8_t>, Plane<uint8_t>, int, int, const EnhanceSettings&,
                           MemoryBlock);
template void SharpenByBox(Plane<const uint16_t>, Plane<uint16_t>, int, int, const EnhanceSettings&,
                           MemoryBlock);

}  // namespace pixtune::enhance
