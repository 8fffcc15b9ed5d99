/*
 * Multiplies a colour matrix from the left by a saturation matrix, so that the saturation acts on
 * corrected colours. An integer matrix is divided by its scale first and multiplied by it again
 * afterwards. The result is built in locals, so `folded` may be the same object as `ccm`.
 */
#include "calibration/saturation.h"

#include <optional>

#include "calibration/matrix.h"
#include "rgb.h"

namespace pixtune::color {

Status FoldSaturation(const KRAISP_COLOR_CCM& ccm, float saturation, KRAISP_COLOR_CCM& folded) {
    const bool integer = ccm.enCCMType == kCcmInteger;
    const auto scale = static_cast<float>(ccm.nCCMScale);
    const Matrix3<float> matrix =
        integer ? EachEntry(ccm.nCCMat, [&](float entry) { return entry / scale; }) : ccm.fCCMat;

    // Its rows sum to 1, so grey stays grey.
    const Matrix3<float> mix = DiagonalMatrix(saturation, (1 - saturation) / 2);
    Matrix3<float> product{};
    COLOR_MatMulF32(AsMatrix(mix, kChannels), AsMatrix(matrix, kChannels),
                    AsMatrix(product, kChannels));

    if (integer) {
        // With a scale of 1024, a product entry of 1.5 is stored as 1536.
        const std::optional<Matrix3<int32_t>> integers =
            Truncated(EachEntry(product, [&](float entry) { return entry * scale; }));
        if (!integers) return kErrRange;
        folded.nCCMat = *integers;
        folded.nCCMScale = ccm.nCCMScale;
    } else {
        folded.fCCMat = product;
    }
    folded.enCCMType = ccm.enCCMType;
    return kOk;
}

}  // namespace pixtune::color
