// The checks of the colour stage's record.
#include "color_stage/color_stage.h"
#include "runtime/arithmetic.h"

namespace pixtune::cfa {
namespace {

Status CheckMatrix(const KRACFA_COLOR_STAGE_PARAM& param) {
    if (!InRange(param.enCCMType, kMatrixNone, kMatrixFixed)) return kErrArgument;
    // Only kMatrixFixed has its scale checked; the other types pass whatever nCCMScale holds.
    return param.enCCMType != kMatrixFixed || IsPowerOfTwo(param.nCCMScale) ? kOk : kErrArgument;
}

Status CheckGamma(const KRACFA_COLOR_STAGE_PARAM& param, const Format& format) {
    if (!InRange(param.enGammaType, kGammaNone, kGammaSrgbDecode)) return kErrArgument;
    if (param.enGammaType != kGammaUser) return kOk;
    if (param.pGammaCurve == nullptr) return kErrNullPointer;
    // One entry for each value from 0 to OutputMax(): a maximum of 255 at 8 bits makes 256 bytes,
    // and 65535 at 16 bits makes 131072. The length has to match exactly, because BuildGammaTable
    // copies a full table without looking at nGammaCurveLen.
    const int tableBytes = (format.OutputMax() + 1) * format.outputBits / 8;
    return param.nGammaCurveLen == tableBytes ? kOk : kErrArgument;
}

Status CheckLut3d(const KRACFA_COLOR_STAGE_PARAM& param) {
    if (param.nCLUTEnable == 0) return kOk;
    // The switch has to be exactly 0 or 1, since ColorStage runs the lookup only for 1.
    if (param.nCLUTEnable != 1) return kErrArgument;
    if (param.pCLUT == nullptr) return kErrNullPointer;
    return param.nCLUTSize >= 1 && IsPowerOfTwo(param.nCLUTScale) ? kOk : kErrArgument;
}

Status CheckSixAxis(const KRACFA_COLOR_STAGE_PARAM& param) {
    if (param.nSixAxisEnable == 0) return kOk;
    if (param.nSixAxisEnable != 1) return kErrArgument;
    for (const auto& axis : param.stSixAxis) {
        // One axis outside its bounds rejects the whole record, with kErrRange rather than the
        // kErrArgument of a bad switch.
        if (!InRange(axis.fTonal, -1, 1) || !InRange(axis.fSaturation, 0, 2)) return kErrRange;
    }
    return kOk;
}

}  // namespace

Status CheckColorStage(const KRACFA_COLOR_STAGE_PARAM& param, const Format& format) {
    PIXTUNE_TRY(CheckMatrix(param));
    PIXTUNE_TRY(CheckGamma(param, format));
    PIXTUNE_TRY(CheckLut3d(param));
    return CheckSixAxis(param);
}

}  // namespace pixtune::cfa
