/*
 * Converts 8-bit RGB to three float channels and back, in YCbCr or an opponent space. A space is a
 * type with two functions for one pixel, which ConvertPlanes and ConvertRow take as a template
 * argument and apply row by row. Planar images go straight through them, while packed ones are
 * first split into short planar spans on the stack, or merged from them afterwards. The public
 * overloads pick the space and pass the image on.
 */
#include "color_space.h"

#include <algorithm>
#include <type_traits>

#include "runtime/arithmetic.h"
#include "runtime/plane_copy.h"

namespace pixtune::denoise {
namespace {

using Color = std::array<float, kColorChannels>;

// The luma weights add up to 1 and those of each colour difference to 0, so a grey pixel has no
// colour. The differences stay about 0, without the usual 128 added: pure red, (255, 0, 0), gives
// about 76.2, -43.1 and 127.5.
struct Ycbcr {
    static Color FromRgb(float r, float g, float b) {
        return {0.299F * r + 0.587F * g + 0.114F * b,  //
                -0.169F * r - 0.331F * g + 0.5F * b,   //
                0.5F * r - 0.419F * g - 0.081F * b};
    }

    // Undoes FromRgb up to the rounding of the coefficients: for the red above, 76.245 + 1.402 *
    // 127.5 is 255.
    static Color ToRgb(float y, float cb, float cr) {
        return {y + 1.402F * cr, y - 0.344F * cb - 0.714F * cr, y + 1.772F * cb};
    }
};

// Mean brightness, red against blue, and the mean of red and blue against green. (200, 100, 50)
// gives about 116.7, 75 and 12.5, and ToRgb brings back about 200, 100 and 50. Both differences
// stay within 127.5 of 0, the range that CurveOffset expects.
struct Opponent {
    static Color FromRgb(float r, float g, float b) {
        return {0.3333F * r + 0.3333F * g + 0.3333F * b,  //
                0.5F * r - 0.5F * b,                      //
                0.25F * r - 0.5F * g + 0.25F * b};
    }

    static Color ToRgb(float grey, float redBlue, float magentaGreen) {
        return {grey + redBlue + 0.6667F * magentaGreen,  //
                grey - 1.3333F * magentaGreen,            //
                grey - redBlue + 0.6667F * magentaGreen};
    }
};

// No two rows overlap, and saying so lets the compiler convert several pixels at once.
template <auto Convert, class In, class Out>
void ConvertRow(const In* in0, const In* in1, const In* in2, Out* __restrict out0,
                Out* __restrict out1, Out* __restrict out2, int width) {
    // Floats pass unchanged, since colour differences may be negative and the filter needs their
    // fractions. Bytes are clamped, because filtered channels can lead to colours outside 0 to
    // 255.
    const auto fit = [](float value) -> Out {
        if constexpr (std::is_same_v<Out, float>) return value;
        return ClampSample<Out>(value, UINT8_MAX);
    };
    for (int x = 0; x < width; ++x) {
        // All three inputs are read before an output is written, as each result may depend on each
        // of them.
        const Color color = Convert(in0[x], in1[x], in2[x]);
        out0[x] = fit(color[0]);
        out1[x] = fit(color[1]);
        out2[x] = fit(color[2]);
    }
}

// The size is passed separately because the planes on one side may be larger than the part to
// convert. Each plane finds its rows by its own stride.
template <auto Convert, class In, class Out>
void ConvertPlanes(const ColorPlanes<In>& in, const ColorPlanes<Out>& out, KRAISP_SIZE size) {
    for (int y = 0; y < size.nHeight; ++y) {
        ConvertRow<Convert>(in[0].Row(y), in[1].Row(y), in[2].Row(y), out[0].Row(y), out[1].Row(y),
                            out[2].Row(y), size.nWidth);
    }
}

template <class Space>
void FromPlanarRgb(const ColorPlanes<const uint8_t>& rgb, const ColorPlanes<float>& channels) {
    // The RGB planes may be a strip while the float planes have room for the whole image, so the
    // size has to come from the RGB side. The rows then land at the top of the float planes.
    ConvertPlanes<Space::FromRgb>(rgb, channels, rgb[0].Size());
}

template <class Space>
void ToPlanarRgb(const ColorPlanes<float>& channels, const ColorPlanes<uint8_t>& rgb) {
    ConvertPlanes<Space::ToRgb>(channels, rgb, rgb[0].Size());
}

// Packed pixels pass through planes on the stack: calls body(span, planes) for each piece of a row.
template <class Body>
void ForPlanarSpans(KRAISP_SIZE size, Body body) {
    // Three buffers of this length take 3 KB of stack, whatever the width of the image.
    constexpr int kMaxSpan = 1024;
    uint8_t samples[kColorChannels][kMaxSpan];
    for (int y = 0; y < size.nHeight; ++y) {
        // A row of 2500 pixels is handled in pieces of 1024, 1024 and 452.
        for (int x = 0; x < size.nWidth; x += kMaxSpan) {
            const KRAISP_ROI_RECT span{x, y, std::min(kMaxSpan, size.nWidth - x), 1};
            const auto plane = [&](int c) {
                return Plane<uint8_t>::Dense(samples[c], span.Size());
            };
            // The planes point into `samples`, which the next piece overwrites, so the body must
            // finish with them before it returns.
            body(span, ColorPlanes<uint8_t>{plane(0), plane(1), plane(2)});
        }
    }
}

ColorPlanes<float> Crop(const ColorPlanes<float>& planes, const KRAISP_ROI_RECT& region) {
    return {planes[0].Crop(region), planes[1].Crop(region), planes[2].Crop(region)};
}

template <class Space>
void FromPackedRgb(Plane<const uint8_t, 3> rgb, const ColorPlanes<float>& channels) {
    ForPlanarSpans(rgb.Size(),
                   [&](const KRAISP_ROI_RECT& span, const ColorPlanes<uint8_t>& planes) {
                       ALG_SplitRGB8(rgb.Crop(span), planes);
                       // The stack planes start at 0 for each piece, so the channels are cropped
                       // to the same span to line up with them.
                       ConvertPlanes<Space::FromRgb>(planes, Crop(channels, span), span.Size());
                   });
}

template <class Space>
void ToPackedRgb(const ColorPlanes<float>& channels, Plane<uint8_t, 3> rgb) {
    ForPlanarSpans(rgb.Size(),
                   [&](const KRAISP_ROI_RECT& span, const ColorPlanes<uint8_t>& planes) {
                       // The reverse order of FromPackedRgb: the bytes must be in the stack planes
                       // before they are merged into the packed row.
                       ConvertPlanes<Space::ToRgb>(Crop(channels, span), planes, span.Size());
                       ALG_MergeRGB8({planes[0], planes[1], planes[2]}, rgb.Crop(span));
                   });
}

// These names are references bound at compile time to template instances. Planar and packed forms
// have different parameter types, so the choice between two spaces below is between functions of
// one type.
constexpr auto& DENOISE_RgbToYcbcrPlanar = FromPlanarRgb<Ycbcr>;
constexpr auto& DENOISE_RgbToYcbcrPacked = FromPackedRgb<Ycbcr>;
constexpr auto& DENOISE_RgbToOpponentPlanar = FromPlanarRgb<Opponent>;
constexpr auto& DENOISE_RgbToOpponentPacked = FromPackedRgb<Opponent>;
constexpr auto& DENOISE_YcbcrToRgbPlanar = ToPlanarRgb<Ycbcr>;
constexpr auto& DENOISE_YcbcrToRgbPacked = ToPackedRgb<Ycbcr>;
constexpr auto& DENOISE_OpponentToRgbPlanar = ToPlanarRgb<Opponent>;
constexpr auto& DENOISE_OpponentToRgbPacked = ToPackedRgb<Opponent>;

}  // namespace

void ConvertFromRgb(ColorSpace space, const ColorPlanes<const uint8_t>& rgb,
                    const ColorPlanes<float>& channels) {
    // Any value other than kColorSpaceYcbcr selects the opponent space. The conversion back tests
    // the same way, so both directions agree if they are given the same value.
    const auto& convert =
        space == kColorSpaceYcbcr ? DENOISE_RgbToYcbcrPlanar : DENOISE_RgbToOpponentPlanar;
    convert(rgb, channels);
}

void ConvertFromRgb(ColorSpace space, Plane<const uint8_t, 3> rgb,
                    const ColorPlanes<float>& channels) {
    const auto& convert =
        space == kColorSpaceYcbcr ? DENOISE_RgbToYcbcrPacked : DENOISE_RgbToOpponentPacked;
    convert(rgb, channels);
}

void ConvertToRgb(ColorSpace space, const ColorPlanes<float>& channels,
                  const ColorPlanes<uint8_t>& rgb) {
    const auto& convert =
        space == kColorSpaceYcbcr ? DENOISE_YcbcrToRgbPlanar : DENOISE_OpponentToRgbPlanar;
    convert(channels, rgb);
}

void ConvertToRgb(ColorSpace space, const ColorPlanes<float>& channels, Plane<uint8_t, 3> rgb) {
    // The packed image gives the size here too, so the channels may have more rows than are
    // written.
    const auto& convert =
        space == kColorSpaceYcbcr ? DENOISE_YcbcrToRgbPacked : DENOISE_OpponentToRgbPacked;
    convert(channels, rgb);
}

}  // namespace pixtune::denoise
