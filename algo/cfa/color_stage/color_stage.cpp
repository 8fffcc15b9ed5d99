/*
 * Takes the output image through the enabled steps a row at a time, overwriting it in place.
 * RunColorStage picks an instantiation of ColorStage by channel count and sample size; that one
 * prepares what the rows share, the matrix and the gamma table, and then finishes each row before
 * starting the next. The record is not validated here, so CheckColorStage has to accept it for the
 * same output format beforehand.
 */
#include "color_stage/color_stage.h"

#include <algorithm>
#include <array>

#include "color_stage/gamma.h"
#include "color_stage/lut3d.h"
#include "color_stage/matrix.h"

namespace pixtune::cfa {
namespace {

// The caller's matrices are for red first. Read backwards, they exchange red and blue in both
// their rows and their columns.
CfaColorMatrix MatrixInStoredOrder(const KRACFA_COLOR_STAGE_PARAM& param, bool blueFirst) {
    CfaColorMatrix matrix{std::to_array(param.fCCMat), std::to_array(param.nCCMat),
                          param.nCCMScale};
    if (blueFirst) {
        // In a 3x3 matrix entry i moves to 8 - i: entry 1, the share of green in red, lands at 7,
        // which is the same share once red is stored last. The centre stays put.
        std::reverse(matrix.fCCMat.begin(), matrix.fCCMat.end());
        std::reverse(matrix.nCCMat.begin(), matrix.nCCMat.end());
    }
    return matrix;
}

template <class T, int Channels>
void Lut3dRow(T* row, int width, Lut3d lut) {
    for (int x = 0; x < width; ++x) lut.CFA_Lut3dTrilinear(row + x * Channels);
}

template <class T, int Channels>
void GammaRow(T* row, int width, std::span<const T> table) {
    // With four channels the fourth sample is stepped over and keeps its value.
    for (int x = 0; x < width; ++x) CFA_GammaLookup(row + x * Channels, table);
}

template <class T, int Channels>
void ColorStage(const DemosaicJob& job, const KRACFA_COLOR_STAGE_PARAM& param,
                MemoryBlock gammaRoom) {
    const Plane<T, Channels> image = job.Output<T, Channels>();
    const int max = job.format.OutputMax();
    const CfaColorMatrix matrix = MatrixInStoredOrder(param, job.format.blueFirst);
    const auto applyMatrix = MatrixRowFor<T, Channels>(param.enCCMType, CurrentCpuPath());
    // Built once, before the loop, as the rows only read it. The span points into gammaRoom, which
    // must stay untouched until the last row is done.
    const std::span<const T> gamma = BuildGammaTable<T>(param, max, gammaRoom);
    const bool hasLut = param.nCLUTEnable == 1;

    // Only a matrix on its own is shared among the workers.
    const bool matrixAlone = applyMatrix != nullptr && !hasLut && gamma.empty();
    ForRows(matrixAlone ? job.workers : Workers(), image.height, [&](int first, int count, int) {
        for (int y = first; y < first + count; ++y) {
            if (applyMatrix != nullptr) applyMatrix(image.Row(y), image.width, matrix, max);
            if (hasLut) Lut3dRow<T, Channels>(image.Row(y), image.width, Lut3d(param, max));
            if (!gamma.empty()) GammaRow<T, Channels>(image.Row(y), image.width, gamma);
        }
    });
}

// Neither T nor Channels shows in the signature, so all four share one function type and the
// conditionals in RunColorStage can choose among them.
constexpr auto& CFA_ColorStageRgb8 = ColorStage<uint8_t, 3>;
constexpr auto& CFA_ColorStageRgba8 = ColorStage<uint8_t, 4>;
constexpr auto& CFA_ColorStageRgb16 = ColorStage<uint16_t, 3>;
constexpr auto& CFA_ColorStageRgba16 = ColorStage<uint16_t, 4>;

}  // namespace

void RunColorStage(const DemosaicJob& job, const KRACFA_COLOR_STAGE_PARAM& param,
                   MemoryBlock gammaRoom) {
    const bool threeChannels = job.format.channels == 3;
    const auto& forBytes = threeChannels ? CFA_ColorStageRgb8 : CFA_ColorStageRgba8;
    const auto& forWords = threeChannels ? CFA_ColorStageRgb16 : CFA_ColorStageRgba16;
    (job.format.outputBits == 8 ? forBytes : forWords)(job, param, gammaRoom);
}

}  // namespace pixtune::cfa
