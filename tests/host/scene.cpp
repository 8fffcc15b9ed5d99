/*
 * Renders synthetic pictures in the requested pixel type. Scene and FlatField each give Render a
 * function that returns a level on a 16-bit scale for a position and colour; Render adds noise,
 * clamps, shifts the level down to the depth of the type and appends the sample. FormatOf supplies
 * the depth and the order of colours, and throws for a type it does not list. No state is kept
 * between calls, so equal arguments give equal bytes.
 */
#include "host/scene.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace pixtune::host {
namespace {

constexpr int kFullScale = 65535;

// Just one of `pixel` and `cell` is filled; an empty `cell` tells Render that every pixel holds
// all the samples of `pixel`.
struct Format {
    int depth;
    std::string_view pixel;      // the colour of each sample of a pixel
    std::string_view cell = {};  // or of each pixel of a Bayer cell
};

Format FormatOf(uint32_t pixelType) {
    constexpr std::string_view kCells[] = {"GRBG", "RGGB", "GBRG", "BGGR"};
    constexpr std::pair<uint32_t, int> kFirstBayerTypes[] = {{ZT_ISP_PIXEL_BAYER_GR8, 8},
                                                             {ZT_ISP_PIXEL_BAYER_GR10, 10},
                                                             {ZT_ISP_PIXEL_BAYER_GR12, 12},
                                                             {ZT_ISP_PIXEL_BAYER_GR16, 16}};
    for (const auto& [first, depth] : kFirstBayerTypes) {
        // The unsigned subtraction wraps for a type below `first`, so one comparison tests both
        // ends. The four types of a depth must be consecutive and in the order of kCells.
        if (pixelType - first < 4) return {depth, {}, kCells[pixelType - first]};
    }
    switch (pixelType) {
        case ZT_ISP_PIXEL_MONO8: return {8, "G"};
        case ZT_ISP_PIXEL_MONO10: return {10, "G"};
        case ZT_ISP_PIXEL_MONO12: return {12, "G"};
        case ZT_ISP_PIXEL_MONO16: return {16, "G"};
        case ZT_ISP_PIXEL_RGB8: return {8, "RGB"};
        case ZT_ISP_PIXEL_BGR8: return {8, "BGR"};
        case ZT_ISP_PIXEL_RGBA8: return {8, "RGBA"};
        case ZT_ISP_PIXEL_BGRA8: return {8, "BGRA"};
        case ZT_ISP_PIXEL_RGB16: return {16, "RGB"};
        case ZT_ISP_PIXEL_BGR16: return {16, "BGR"};
        case ZT_ISP_PIXEL_RGBA16: return {16, "RGBA"};
        case ZT_ISP_PIXEL_BGRA16: return {16, "BGRA"};
        default: throw std::invalid_argument("no picture in this pixel type");
    }
}

uint32_t Hash(uint32_t a, uint32_t b, uint32_t c) {
    uint32_t hash = a * 0x9E3779B1 ^ b * 0x85EBCA77 ^ c * 0xC2B2AE3D;
    hash = (hash ^ hash >> 15) * 0x2C1B3C6D;
    hash = (hash ^ hash >> 12) * 0x297A2D39;
    return hash ^ hash >> 15;
}

// The sum of four uniform bytes is close to Gaussian, with a standard deviation of 148.
int Noise(int x, int y, char colour) {
    const uint32_t bytes = Hash(x, y, colour);
    // Four times the mean of 127.5, which centres the sum on 0. The result stays within 2550
    // either way, and its deviation of 740 is about 3 levels in 255.
    int sum = -510;
    for (int shift = 0; shift < 32; shift += 8) sum += static_cast<int>(bytes >> shift & 0xFF);
    return 5 * sum;
}

// Rises from 0 to period / 2 and falls again.
int Triangle(int position, int period) {
    return std::abs(position % period - period / 2);
}

// Objects are the cells of a bent grid; each has its own brightness, tint and perhaps a texture.
int SceneLevel(int x, int y, char colour) {
    const int across = (x + Triangle(y, 310) / 2) / 97;
    const int down = (y + Triangle(x, 450) / 3) / 71;
    const uint32_t object = Hash(across, down, 0);
    // With the tint, up to 9000 of shading and up to 6000 of texture, the sum stays between 2000
    // and 64998. It is the noise that makes the clamp in Render necessary.
    const int brightness = 9000 + static_cast<int>(object % 34000);
    const int tint = static_cast<int>(Hash(across, down, colour) % 14000) - 7000;
    const int shading = 10 * Triangle(x + 2 * y, 1800);
    const int texture =
        object >> 30 == 0 ? 1200 * Triangle(x + y * static_cast<int>(object >> 16 & 3), 10) : 0;
    return brightness + tint + shading + texture;
}

template <class LevelAt>
Frame Render(uint32_t pixelType, uint32_t width, uint32_t height, LevelAt levelAt) {
    const Format format = FormatOf(pixelType);
    Frame frame{width, height, pixelType};
    for (int y = 0; y < static_cast<int>(height); ++y) {
        for (int x = 0; x < static_cast<int>(width); ++x) {
            // The index counts the cell in reading order: with "RGGB", pixel (1, 1) takes index 3,
            // a B.
            const std::string_view colours =
                format.cell.empty() ? format.pixel : format.cell.substr(y % 2 * 2 + x % 2, 1);
            for (const char colour : colours) {
                const int level =
                    std::clamp(levelAt(x, y, colour) + Noise(x, y, colour), 0, kFullScale);
                // Keeps the top bits: 48000 becomes 187 at 8 bits and 3000 at 12. Deeper samples
                // are stored low byte first.
                const int sample = level >> (16 - format.depth);
                frame.bytes.push_back(static_cast<uint8_t>(sample));
                if (format.depth > 8) frame.bytes.push_back(static_cast<uint8_t>(sample >> 8));
            }
        }
    }
    return frame;
}

}  // namespace

Frame Scene(uint32_t pixelType, uint32_t width, uint32_t height) {
    return Render(pixelType, width, height, SceneLevel);
}

Frame FlatField(uint32_t pixelType, uint32_t width, uint32_t height) {
    constexpr int64_t kCentre = 48000;
    const int64_t diagonal = int64_t{width} * width + int64_t{height} * height;
    return Render(pixelType, width, height, [&](int x, int y, char) {
        // Distances from the centre are doubled, so at a corner the sum of squares is close to
        // `diagonal` and two fifths are lost: 48000 - 19200 = 28800.
        const int64_t across = 2 * x - int64_t{width};
        const int64_t down = 2 * y - int64_t{height};
        return static_cast<int>(kCentre -
                                kCentre * 2 * (across * across + down * down) / (5 * diagonal));
    });
}

int DepthOf(uint32_t pixelType) {
    return FormatOf(pixelType).depth;
}

}  // namespace pixtune::host
