// The colour module's calibrations. All their input is in the host's record, which may end with its
// last field: it is read and written field by field, never whole.
#include <algorithm>

#include "Tunecore/ColorCorrect/ISP_ColorCorrect.h"

namespace pixtune {
namespace {

template <class Record>
bool LacksCurve(const Record& param, int32_t depth) {
    return param.enGammaType == color::kGammaUserCurve &&
           (param.pGammaCurve == nullptr || param.nGammaCurveLen == 0 ||
            param.nGammaCurveLen < color::CurveBytes(depth));
}

template <class Record>
KRAISP_COLOR_GAMMA GammaOf(const Record& param) {
    return {param.pGammaCurve, param.fGammaValue, param.enGammaType,
            static_cast<int32_t>(param.nGammaCurveLen)};
}

template <class Record>
void ReturnMatrix(const KRAISP_COLOR_CCM& ccm, Record& param) {
    std::copy(ccm.nCCMat.begin(), ccm.nCCMat.end(), param.nOutCCMat);
    param.nOutCCMScale = ccm.nCCMScale;
    param.enOutCCMType = ccm.enCCMType;
}

}  // namespace

Status CISP_ColorCorrect::CCMCalibProcess(ZT_ISP_CCM_CALIB_PARAM* param) {
    if (param == nullptr) {
        return log_.Fail(kApiErrArgument, kSteps.nullCalib);
    }
    if (LacksCurve(*param, color::kByteDepth) || param->nPatchNum > color::kMaxPatches ||
        param->pCorrectedColor == nullptr || param->pDeltaE == nullptr) {
        return kApiErrArgument;
    }

    const KRAISP_COLOR_CCMCALIB_IN in{.stGamma = GammaOf(*param),
                                      .pMeasured = param->pSrcColor,
                                      .pReference = param->pDstColor,
                                      .pWeights = param->pWeight,
                                      .KeepWhiteBalance = param->bKeepWhiteBalance,
                                      .nPatchNum = param->nPatchNum,
                                      .nCCMScale = param->nCCMScale};
    KRAISP_COLOR_CCMCALIB_OUT out{.pPatchColour = param->pCorrectedColor,
                                  .pPatchDiff = param->pDeltaE};
    PIXTUNE_TRY(RunLogged(color::kProcessCcmCalib, in, out));
    ReturnMatrix(out.stCCM, *param);
    param->nResultNum = out.nPatchNum;
    return kOk;
}

Status CISP_ColorCorrect::CLUTCalibProcess(ZT_ISP_CLUT_CALIB_PARAM* param) {
    if (param == nullptr || LacksCurve(*param, param->nImageBit) ||
        param->nPatchNum > color::kMaxPatches || param->pCLUT == nullptr ||
        param->pCorrectedColor == nullptr || param->pColorError == nullptr) {
        return kApiErrArgument;
    }
    PIXTUNE_TRY(SetAlgoConfigParam());

    const KRAISP_COLOR_CLUTCALIB_IN in{.pMeasured = param->pSrcColor,
                                       .pReference = param->pDstColor,
                                       .nPatchNum = param->nPatchNum,
                                       .nBitDepth = param->nImageBit,
                                       .nCLUTScale = param->nCLUTScale,
                                       .nCLUTSize = param->nCLUTSize,
                                       .stGamma = GammaOf(*param)};
    KRAISP_COLOR_CLUTCALIB_OUT out{.pCLUT = param->pCLUT,
                                   .pPatchColour = param->pCorrectedColor,
                                   .pPatchDiff = param->pColorError};
    PIXTUNE_TRY(RunLogged(color::kProcessClutCalib, in, out));
    param->nOutCLUTScale = out.nCLUTScale;
    param->nOutCLUTSize = out.nCLUTSize;
    return kOk;
}

Status CISP_ColorCorrect::SaturationProcess(ZT_ISP_SATURATION_PARAM* param) {
    // The record has no room for a float matrix.
    if (param == nullptr || param->enCCMType == color::kCcmFloat) return kApiErrArgument;

    KRAISP_COLOR_SATURATION_IN in{
        .stCCM = {.nCCMScale = param->nCCMScale, .enCCMType = param->enCCMType},
        .ColorSaturation = param->fSaturation};
    std::copy_n(param->nCCMat, in.stCCM.nCCMat.size(), in.stCCM.nCCMat.begin());
    KRAISP_COLOR_SATURATION_OUT out{};
    PIXTUNE_TRY(RunLogged(color::kProcessSaturation, in, out));
    ReturnMatrix(out.stCCM, *param);
    return kOk;
}

Status CISP_ColorCorrect::SixAxisCalibProcess(ZT_ISP_SIXAXIS_CALIB_PARAM* param) {
    if (param == nullptr || param->nPairNum > color::kMaxPairs) return kApiErrArgument;

    constexpr uint32_t kType = color::kProcessSixAxisCalib;
    const KRAISP_COLOR_SIXAXISCALIB_IN in{param->pSrcColor, param->pDstColor, param->nPairNum};
    KRAISP_COLOR_SIXAXISCALIB_OUT out{};
    const Stopwatch stopwatch;
    const Status status = Run(kType, in, out);
    if (out.nCalibStatus != 0) {
        return log_.Fail(kApiErrArgument, kSteps.fitOutOfRange, kType, status, out.nCalibStatus);
    }
    PIXTUNE_TRY(Report(kType, status, stopwatch));

    param->bReserved = 0;
    for (int axis = 0; axis < color::kAxes; ++axis) {
        param->stAxis[axis] = {out.stAxes[axis].Tonal, out.stAxes[axis].Saturation};
    }
    return kOk;
}

}  // namespace pixtune
