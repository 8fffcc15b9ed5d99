// A colour chart, what a camera makes of it, and the records that calibrate one to the other.
#pragma once

#include <Pixtune.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace pixtune::host {

using Colors = std::vector<std::array<int, 3>>;

// Flattens {{1, 2, 3}, {4, 5, 6}} into 1, 2, 3, 4, 5, 6. Each int is converted to T, so for
// uint8_t the colours must lie within 0..255.
template <class T>
std::vector<T> Interleave(const Colors& colors) {
    std::vector<T> list;
    for (const auto& color : colors) list.insert(list.end(), color.begin(), color.end());
    return list;
}

// The usual 24 patches, in sRGB.
inline const Colors kChart = {{115, 82, 68},   {194, 150, 130}, {98, 122, 157},  {87, 108, 67},
                              {133, 128, 177}, {103, 189, 170}, {214, 126, 44},  {80, 91, 166},
                              {193, 90, 99},   {94, 60, 108},   {157, 188, 64},  {224, 163, 46},
                              {56, 61, 150},   {70, 148, 73},   {175, 54, 60},   {231, 199, 31},
                              {187, 86, 149},  {8, 133, 161},   {243, 243, 242}, {200, 200, 200},
                              {160, 160, 160}, {122, 122, 121}, {85, 85, 85},    {52, 52, 52}};

// Takes and returns fractions of 1, not 8-bit values. The dark grey 52 goes in as 52 / 255 =
// 0.204, takes the power branch and comes out as about 0.034.
inline double DecodeSrgb(double x) {
    return x < 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
}

// The chart through a linear 8-bit camera with crosstalk and 2% of noise.
inline Colors MeasuredChart(unsigned seed = 1) {
    // Each row adds up to 1, so a grey patch has equal channels until the noise is applied.
    constexpr double kCrosstalk[3][3] = {{0.7, 0.22, 0.08}, {0.16, 0.72, 0.12}, {0.06, 0.26, 0.68}};
    std::mt19937 random(seed);
    Colors measured = kChart;
    for (size_t patch = 0; patch < kChart.size(); ++patch) {
        for (int c = 0; c < 3; ++c) {
            double seen = 0;
            for (int i = 0; i < 3; ++i) {
                seen += kCrosstalk[c][i] * DecodeSrgb(kChart[patch][i] / 255.0);
            }
            // The remainder is 0..40, which gives a gain of 0.98 to 1.02, drawn for each channel.
            // The standard fixes the output of mt19937 but not that of its distributions, so the
            // plain remainder keeps a seed's chart the same on all platforms.
            const double gain = 0.98 + random() % 41 * 0.001;
            // No clamp is needed: the brightest chart value, 243, decodes to about 0.896 and
            // reaches at most 233. The grey 52 gives 8.76 before the noise and rounds to 9 at
            // either end of the gain.
            measured[patch][c] = static_cast<int>(std::lround(seen * gain * 255));
        }
    }
    return measured;
}

// Each holds a record that is ready for its process call, and the buffers that it points at.
struct CcmCalibration {
    std::vector<uint8_t> measured = Interleave<uint8_t>(MeasuredChart());
    std::vector<uint8_t> reference = Interleave<uint8_t>(kChart);
    std::vector<float> weights = std::vector<float>(24, 1);
    // Copied for its size, 72 bytes for 24 patches; the call is to overwrite the contents. The
    // next member borrows the length of the weights in the same way.
    std::vector<uint8_t> corrected = measured;
    std::vector<float> deltaE = weights;
    // Must stay the last member, because members are initialised in order and this one takes the
    // addresses of the buffers above. A copy of the struct would still point into the original's
    // buffers.
    ZT_ISP_CCM_CALIB_PARAM param{.enGammaType = ZT_ISP_GAMMA_LRGB2SRGB,
                                 .pSrcColor = measured.data(),
                                 .pDstColor = reference.data(),
                                 .pWeight = weights.data(),
                                 .nPatchNum = 24,
                                 .bKeepWhiteBalance = 1,
                                 .nCCMScale = 1024,
                                 .pCorrectedColor = corrected.data(),
                                 .pDeltaE = deltaE.data()};
};

// The same chart for the table calibration, with int32_t colours. As above, the record comes last
// because it points at the other members.
struct ClutCalibration {
    std::vector<int32_t> measured = Interleave<int32_t>(MeasuredChart());
    std::vector<int32_t> reference = Interleave<int32_t>(kChart);
    // Three values for each of 17 * 17 * 17 grid points, 14739 in all. It must change together
    // with nCLUTSize below.
    std::vector<int32_t> clut = std::vector<int32_t>(3 * 17 * 17 * 17);
    std::vector<int32_t> corrected = measured;
    std::vector<float> errors = std::vector<float>(24);
    ZT_ISP_CLUT_CALIB_PARAM param{.pSrcColor = measured.data(),
                                  .pDstColor = reference.data(),
                                  .nPatchNum = 24,
                                  .nImageBit = 8,
                                  .nCLUTScale = 1024,
                                  .nCLUTSize = 17,
                                  .enGammaType = ZT_ISP_GAMMA_LRGB2SRGB,
                                  .pCLUT = clut.data(),
                                  .pCorrectedColor = corrected.data(),
                                  .pColorError = errors.data()};
};

}  // namespace pixtune::host
