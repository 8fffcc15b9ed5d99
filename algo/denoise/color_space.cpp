#include "color_space.h"

#include "runtime/arithmetic.h"

namespace pixtune::denoise {
namespace {

using Color = std::array<float, kColorChannels>;

struct Ycbcr {
    static Color FromRgb(float r, float g, float b) {
        return {0.299F * r + 0.587F * g + 0.114F * b,  //
                -0.169F * r - 0.331F * g + 0.5F * b,   //
                0.5F * r - 0.419F * g - 0.081F * b};
    }

    static Color ToRgb(float y, float cb, float cr) {
        return {y + 1.402F * cr, y - 0.344F * cb - 0.714F * cr, y + 1.772F * cb};
    }
};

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

// A packed image as three planes that overlap, each with a sample at every third place.
template <class T>
ColorPlanes<T> Interleaved(Plane<T, 3> rgb) {
    ColorPlanes<T> planes;
    for (int c = 0; c < kColorChannels; ++c) {
        planes[c] = Plane<T>{rgb.data + c, rgb.stride, rgb.width, rgb.height};
    }
    return planes;
}

template <class T>
std::array<T*, kColorChannels> RowsAt(const ColorPlanes<T>& planes, int y) {
    return {planes[0].Row(y), planes[1].Row(y), planes[2].Row(y)};
}

// `Step` is the distance from one pixel's sample to the next one's on the RGB side.
template <class Space, int Step>
void FromRgb(const ColorPlanes<const uint8_t>& rgb, const ColorPlanes<float>& channels) {
    const int width = rgb[0].width;
    for (int y = 0; y < rgb[0].height; ++y) {
        const auto in = RowsAt(rgb, y);
        const auto out = RowsAt(channels, y);
        for (int x = 0; x < width; ++x) {
            const Color color = Space::FromRgb(in[0][x * Step], in[1][x * Step], in[2][x * Step]);
            for (int c = 0; c < kColorChannels; ++c) out[c][x] = color[c];
        }
    }
}

template <class Space, int Step>
void ToRgb(const ColorPlanes<float>& channels, const ColorPlanes<uint8_t>& rgb) {
    const int width = rgb[0].width;
    for (int y = 0; y < rgb[0].height; ++y) {
        const auto in = RowsAt(channels, y);
        const auto out = RowsAt(rgb, y);
        for (int x = 0; x < width; ++x) {
            const Color color = Space::ToRgb(in[0][x], in[1][x], in[2][x]);
            for (int c = 0; c < kColorChannels; ++c) {
                out[c][x * Step] = ClampSample<uint8_t>(color[c], UINT8_MAX);
            }
        }
    }
}

constexpr auto& DENOISE_RgbToYcbcrPlanar = FromRgb<Ycbcr, 1>;
constexpr auto& DENOISE_RgbToYcbcrPacked = FromRgb<Ycbcr, 3>;
constexpr auto& DENOISE_RgbToOpponentPlanar = FromRgb<Opponent, 1>;
constexpr auto& DENOISE_RgbToOpponentPacked = FromRgb<Opponent, 3>;
constexpr auto& DENOISE_YcbcrToRgbPlanar = ToRgb<Ycbcr, 1>;
constexpr auto& DENOISE_YcbcrToRgbPacked = ToRgb<Ycbcr, 3>;
constexpr auto& DENOISE_OpponentToRgbPlanar = ToRgb<Opponent, 1>;
constexpr auto& DENOISE_OpponentToRgbPacked = ToRgb<Opponent, 3>;

}  // namespace

void ConvertFromRgb(ColorSpace space, const ColorPlanes<const uint8_t>& rgb,
                    const ColorPlanes<float>& channels) {
    const auto& convert =
        space == kColorSpaceYcbcr ? DENOISE_RgbToYcbcrPlanar : DENOISE_RgbToOpponentPlanar;
    convert(rgb, channels);
}

void ConvertFromRgb(ColorSpace space, Plane<const uint8_t, 3> rgb,
                    const ColorPlanes<float>& channels) {
    const auto& convert =
        space == kColorSpaceYcbcr ? DENOISE_RgbToYcbcrPacked : DENOISE_RgbToOpponentPacked;
    convert(Interleaved(rgb), channels);
}

void ConvertToRgb(ColorSpace space, const ColorPlanes<float>& channels,
                  const ColorPlanes<uint8_t>& rgb) {
    const auto& convert =
        space == kColorSpaceYcbcr ? DENOISE_YcbcrToRgbPlanar : DENOISE_OpponentToRgbPlanar;
    convert(channels, rgb);
}

void ConvertToRgb(ColorSpace space, const ColorPlanes<float>& channels, Plane<uint8_t, 3> rgb) {
    const auto& convert =
        space == kColorSpaceYcbcr ? DENOISE_YcbcrToRgbPacked : DENOISE_OpponentToRgbPacked;
    convert(channels, Interleaved(rgb));
}

}  // namespace pixtune::denoise
