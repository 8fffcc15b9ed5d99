/*
 * Turns packed three-channel bytes into grey or into separate planes. Both entry points look up
 * the CPU path on every call: the portable path handles the image in one piece and leaves the
 * workers unused, while the others split the rows among them. A grey row depends on its own source
 * row alone, so the split does not show in the result. The grey arithmetic differs between the
 * paths, but the planar split uses one routine for both.
 */
#include "convert/convert.h"

#include <utility>

#include "convert/grey_row.h"
#include "runtime/arithmetic.h"
#include "runtime/plane_copy.h"

namespace pixtune::cfa {
namespace {

// The luma weights of ITU-R BT.601.
constexpr float kRedShare = 0.299F;
constexpr float kGreenShare = 0.587F;
constexpr float kBlueShare = 0.114F;
// Shares of 256, where the exact products are about 76.5, 150.3 and 29.2. As entered they add up
// to 256, so white gives 255 * 256 >> 8 = 255.
constexpr GreyWeights kRedFirstWeights{76, 150, 30};

// Truncates, so the order of the sums is part of the result.
void CFA_RgbToMonoPlain(Plane<const uint8_t, 3> packed, bool blueFirst, Plane<uint8_t> grey) {
    const int red = blueFirst ? 2 : 0;
    const int blue = 2 - red;
    for (int y = 0; y < packed.height; ++y) {
        for (int x = 0; x < packed.width; ++x) {
            const uint8_t* pixel = packed.Pixel(x, y);
            const float luma =
                kRedShare * pixel[red] + kGreenShare * pixel[1] + kBlueShare * pixel[blue];
            grey.Row(y)[x] = ClampSample<uint8_t>(luma, UINT8_MAX);
        }
    }
}

void CFA_RgbToMonoSse(Plane<const uint8_t, 3> packed, bool blueFirst, Plane<uint8_t> grey,
                      const Workers& workers) {
    GreyWeights weights = kRedFirstWeights;
    // The weights follow the stored order. Green sits in the middle either way, so exchanging the
    // ends is enough.
    if (blueFirst) std::swap(weights.front(), weights.back());
    GreyRowFn* const greyRow = VectorGreyRow(CurrentCpuPath());
    ForRows(workers, packed.height, [&](int first, int count, int) {
        for (int y = first; y < first + count; ++y) {
            greyRow(packed.Row(y), weights, grey.Row(y), packed.width);
        }
    });
}

constexpr auto& CFA_PackedToPlanarPlain = ALG_SplitRGB8;

void CFA_PackedToPlanarSse(Plane<const uint8_t, 3> packed,
                           const std::array<Plane<uint8_t>, 3>& planes, const Workers& workers) {
    // The source and all three planes are cut to the same rows, so each piece is a complete small
    // image to ALG_SplitRGB8.
    ForRows(workers, packed.height, [&](int first, int count, int) {
        ALG_SplitRGB8(packed.Rows(first, count),
                      {planes[0].Rows(first, count), planes[1].Rows(first, count),
                       planes[2].Rows(first, count)});
    });
}

}  // namespace

void CFA_RgbToMono(Plane<const uint8_t, 3> packed, bool blueFirst, Plane<uint8_t> grey,
                   const Workers& workers) {
    if (CurrentCpuPath() == CpuPath::kPortable) {
        CFA_RgbToMonoPlain(packed, blueFirst, grey);
    } else {
        CFA_RgbToMonoSse(packed, blueFirst, grey, workers);
    }
}

void CFA_PackedToPlanar(Plane<const uint8_t, 3> packed, const std::array<Plane<uint8_t>, 3>& planes,
                        const Workers& workers) {
    if (CurrentCpuPath() == CpuPath::kPortable) {
        CFA_PackedToPlanarPlain(packed, planes);
    } else {
        CFA_PackedToPlanarSse(packed, planes, workers);
    }
}

}  // namespace pixtune::cfa
