// The Gaussian-like blur of 8-bit samples: the cascade across the rows, truncated to bytes, then
// down the columns. Rows stream through a ring, so the image is read once.
#pragma once

#include <array>
#include <cstdint>

#include "blur_cascade.h"
#include "runtime/arithmetic.h"
#include "runtime/cpu_level.h"
#include "runtime/memory_plan.h"
#include "runtime/plane.h"

namespace pixtune::enhance {

// Rows are blurred in bands of this many, and the buffers' rows are padded to a multiple of it.
inline constexpr int kBandRows = 16;

struct RowPass {
    const BlurCascade& cascade;
    int channels;         // interleaved in a row
    const float* scales;  // for each step
    uint8_t* lines;       // room for kBandRows rows with History() pixels before and Lead() after
};

// The cascade's three running sums for every column, in whatever order a kernel likes.
struct ColumnSums {
    int16_t* first;
    int32_t* second;
    int32_t* third;
};

// The newest row, and those one, two and three boxes before it.
using ColumnTaps = std::array<const uint8_t*, BlurCascade::kBoxes + 1>;

struct BlurKernels {
    // Blurs up to kBandRows rows. `dst` has room for a whole band.
    void (*blurRows)(Plane<const uint8_t> src, Plane<uint8_t> dst, const RowPass& pass);

    // Takes one step down every column.
    void (*stepColumns)(ColumnTaps taps, ColumnSums sums, float scale, uint16_t* means, int count);
};

// Both give the same bytes. The vector form needs rows of at least kBandRows samples.
BlurKernels ENHANCE_GaussBlurPlain();
BlurKernels ENHANCE_GaussBlurSse(CpuPath path);

struct BlurBuffers {
    float* rowScales;
    uint8_t* lines;
    Plane<uint8_t> ring;  // the latest rows, blurred across
    uint8_t* zeroRow;     // stands for the rows above and below the image
    ColumnSums sums;
    uint16_t* means;
};

BlurBuffers PlanBlurBuffers(MemoryPlan& plan, KRAISP_SIZE size, int channels,
                            const BlurCascade& cascade);

// Yields the blur of a plane from top to bottom.
class GaussBlur {
public:
    // `samples` holds pixels of `channels` samples each.
    GaussBlur(Plane<const uint8_t> samples, int channels, int radius, MemoryPlan& plan);

    // Row y of the blur, valid until the next call. y only increases, and from now on the source is
    // only read below row y.
    const uint16_t* Row(int y);

private:
    void Step(int step);
    [[nodiscard]] const uint8_t* BlurredAcross(int row) const;

    Plane<const uint8_t> src_;
    int channels_;
    BlurCascade cascade_;
    BlurKernels kernels_;
    BlurBuffers buffers_;
    int stepsTaken_ = 0;
};

}  // namespace pixtune::enhance
