/*
 * Blurs rows into a ring and runs the same cascade down the columns, one image row per step. Row
 * calls Step until the sums have passed the wanted row by Lead(), and Step refills the ring by a
 * band whenever it enters one. The column sums carry over between steps, so each step must run
 * once and in order, with the kernels that the constructor chose.
 */
#include "gauss_blur.h"

#include <algorithm>

namespace pixtune::enhance {
namespace {

// Feeds the cascade a line's newest sample and those one, two and three boxes before it.
template <class FirstSum>
uint8_t Advance(FirstSum& first, int32_t& second, int32_t& third, int newest, int oneBack,
                int twoBack, int threeBack, float scale) {
    // A lone sample of 1 with a box width of 2 gives differences 1, 0, -3, 0, 3, 0, -1. Summed
    // three times they become the taps 1, 3, 3, 1, whose total is 8, the cube of the width. The
    // first sum stays within 510 times the box width, which lets ColumnSums hold it in 16 bits.
    first += newest - 3 * oneBack + 3 * twoBack - threeBack;
    second += first;
    third += second;
    // Near a border the scale can lift the mean past 255, which would wrap in a byte.
    return std::min(static_cast<int>(static_cast<float>(third) * scale), UINT8_MAX);
}

// Blurs one channel of a row. `line` is its first sample, and zeros lie before and after it.
void BlurLine(const uint8_t* line, uint8_t* dst, int pixels, const RowPass& pass) {
    const int channels = pass.channels;
    const int lead = pass.cascade.Lead();
    const int box = pass.cascade.BoxWidth() * channels;
    int32_t first = 0;
    int32_t second = 0;
    int32_t third = 0;
    // The extra steps read the zeros after the line, to complete the last Lead() outputs.
    for (int step = 0; step < pixels + lead; ++step, line += channels) {
        const uint8_t mean = Advance(first, second, third, line[0], line[-box], line[-2 * box],
                                     line[-3 * box], pass.scales[step]);
        if (step >= lead) dst[(step - lead) * channels] = mean;
    }
}

void ENHANCE_GaussBlurPlainRows(Plane<const uint8_t> src, Plane<uint8_t> dst, const RowPass& pass) {
    uint8_t* const row = std::fill_n(pass.lines, pass.cascade.History() * pass.channels, 0);
    // Both runs of zeros are written once for the band, because each row's copy overwrites only
    // the samples between them.
    std::fill_n(row + src.width, pass.cascade.Lead() * pass.channels, 0);
    for (int y = 0; y < src.height; ++y) {
        std::copy_n(src.Row(y), src.width, row);
        for (int channel = 0; channel < pass.channels; ++channel) {
            BlurLine(row + channel, dst.Row(y) + channel, src.width / pass.channels, pass);
        }
    }
}

void ENHANCE_GaussBlurPlainCols(ColumnTaps taps, ColumnSums sums, float scale, uint16_t* means,
                                int count) {
    for (int x = 0; x < count; ++x) {
        means[x] = Advance(sums.first[x], sums.second[x], sums.third[x], taps[0][x], taps[1][x],
                           taps[2][x], taps[3][x], scale);
    }
}

BlurKernels ChooseKernels(int samplesPerRow) {
    // The vector rows are transposed in squares, the last of which starts at the width minus
    // kBandRows. A row of 8 samples would put that start at -8.
    const CpuPath path = CurrentCpuPath();
    return path == CpuPath::kPortable || samplesPerRow < kBandRows ? ENHANCE_GaussBlurPlain()
                                                                   : ENHANCE_GaussBlurSse(path);
}

}  // namespace

BlurKernels ENHANCE_GaussBlurPlain() {
    return {ENHANCE_GaussBlurPlainRows, ENHANCE_GaussBlurPlainCols};
}

BlurBuffers PlanBlurBuffers(MemoryPlan& plan, KRAISP_SIZE size, int channels,
                            const BlurCascade& cascade) {
    const int64_t steps = int64_t{size.nWidth} + cascade.Lead();
    const auto columns = RoundUp<int64_t>(int64_t{size.nWidth} * channels, kBandRows);
    // A new band must leave the history of its first row in place.
    const int ringRows = RoundUp(std::min(size.nHeight, cascade.History() + kBandRows), kBandRows);
    return {.rowScales = plan.Take<float>(steps),
            .lines = plan.Take<uint8_t>(cascade.History() + steps, channels, kBandRows),
            .ring = plan.TakePlane<uint8_t>(columns, ringRows),
            .zeroRow = plan.Take<uint8_t>(columns),
            .sums = {plan.Take<int16_t>(columns), plan.Take<int32_t>(columns),
                     plan.Take<int32_t>(columns)},
            .means = plan.Take<uint16_t>(columns)};
}

GaussBlur::GaussBlur(Plane<const uint8_t> samples, int channels, int radius, MemoryPlan& plan)
    : src_(samples), channels_(channels), cascade_(radius), kernels_(ChooseKernels(samples.width)) {
    const int pixels = samples.width / channels;
    buffers_ = PlanBlurBuffers(plan, {pixels, samples.height}, channels, cascade_);
    for (int step = 0; step < pixels + cascade_.Lead(); ++step) {
        buffers_.rowScales[step] = cascade_.Scale(step, pixels);
    }
    // This is the padded width: the vector kernel updates whole vectors and so touches sums beyond
    // the last sample.
    const int columns = buffers_.ring.width;
    std::fill_n(buffers_.zeroRow, columns, 0);
    std::fill_n(buffers_.sums.first, columns, 0);
    std::fill_n(buffers_.sums.second, columns, 0);
    std::fill_n(buffers_.sums.third, columns, 0);
}

const uint16_t* GaussBlur::Row(int y) {
    while (stepsTaken_ <= y + cascade_.Lead()) Step(stepsTaken_++);
    return buffers_.means;
}

void GaussBlur::Step(int step) {
    // With a box width of 2 the ring of a tall image has 32 rows. Step 32 overwrites ring rows 0
    // to 15, while its older taps, rows 30, 28 and 26, lie in the other half.
    if (step % kBandRows == 0 && step < src_.height) {
        const int rows = std::min(kBandRows, src_.height - step);
        kernels_.blurRows(src_.Rows(step, rows),
                          buffers_.ring.Rows(step % buffers_.ring.height, kBandRows),
                          {cascade_, channels_, buffers_.rowScales, buffers_.lines});
    }
    const int box = cascade_.BoxWidth();
    const ColumnTaps taps = {BlurredAcross(step), BlurredAcross(step - box),
                             BlurredAcross(step - 2 * box), BlurredAcross(step - 3 * box)};
    kernels_.stepColumns(taps, buffers_.sums, cascade_.Scale(step, src_.height), buffers_.means,
                         src_.width);
}

const uint8_t* GaussBlur::BlurredAcross(int row) const {
    // The first steps ask for negative rows and the last Lead() steps for rows below the image.
    // Both must be caught before the modulo, which would give a negative or a stale ring row.
    if (!InRange(row, 0, src_.height - 1)) return buffers_.zeroRow;
    return buffers_.ring.Row(row % buffers_.ring.height);
}

}  // namespace pixtune::enhance
