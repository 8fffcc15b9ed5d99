// The colour module's image operations: from its parameters and files to the library's records.
#include <algorithm>

#include "Tunecore/ColorCorrect/ISP_ColorCorrect.h"

namespace pixtune {
namespace {

KRAISP_COLOR_CCM MatrixOf(const ParamTable& params) {
    KRAISP_COLOR_CCM ccm{.nCCMScale = params.Own("CCMScale").Int(),
                         .enCCMType = params.Own("CCMType").Int()};
    std::copy_n(params.Own("CCMat").Ints(), ccm.nCCMat.size(), ccm.nCCMat.begin());
    return ccm;
}

// A stage that can do without the matrix is not troubled with the values of an unused one.
KRAISP_COLOR_CCM OptionalMatrixOf(const ParamTable& params) {
    const KRAISP_COLOR_CCM ccm = MatrixOf(params);
    return ccm.enCCMType == color::kCcmInteger ? ccm : KRAISP_COLOR_CCM{.enCCMType = ccm.enCCMType};
}

std::optional<color::ProcessType> ByMethod(const ParamTable& params, color::ProcessType calculate,
                                           color::ProcessType lookup) {
    const ParamItem* const method = params.Find("Method");
    switch (method == nullptr ? ZT_ISP_COLOR_CALCULATE : method->Int()) {
        case ZT_ISP_COLOR_CALCULATE: return calculate;
        case ZT_ISP_COLOR_LOOKUP: return lookup;
        default: return std::nullopt;
    }
}

}  // namespace

Status CISP_ColorCorrect::CCMProcess(ZT_ISP_IMAGE_PARAM* param) {
    return RunStage(param, &CISP_ColorCorrect::FillCCMParam, color::kProcessCcm);
}

Status CISP_ColorCorrect::CLUTProcess(ZT_ISP_IMAGE_PARAM* param) {
    return RunStage(param, &CISP_ColorCorrect::FillCLUTParam,
                    ByMethod(params_, color::kProcessClutCalculate, color::kProcessClutLookup));
}

Status CISP_ColorCorrect::SixAxisProcess(ZT_ISP_IMAGE_PARAM* param) {
    return RunStage(
        param, &CISP_ColorCorrect::FillSixAxisParam,
        ByMethod(params_, color::kProcessSixAxisCalculate, color::kProcessSixAxisLookup));
}

Status CISP_ColorCorrect::PurpleFringingProcess(ZT_ISP_IMAGE_PARAM* param) {
    const ImageCall call(log_, {}, param);
    PIXTUNE_TRY(call.CheckBuffers());
    // The method for a camera's file that names none.
    PIXTUNE_TRY(SendKey({color::kKeyMethodType, color::kDropSaturation}));
    PIXTUNE_TRY(SetAlgoConfigParam());
    ImagePair images;
    PIXTUNE_TRY(call.Describe(images));

    const KRAISP_COLOR_PFC_IN in{images.src, params_.Region(call.Size())};
    KRAISP_COLOR_PFC_OUT out{images.dst};
    PIXTUNE_TRY(RunLogged(color::kProcessPurpleFringe, in, out));
    return call.Finish();
}

template <class In>
Status CISP_ColorCorrect::RunStage(ZT_ISP_IMAGE_PARAM* param,
                                   Status (CISP_ColorCorrect::*fill)(In&),
                                   std::optional<color::ProcessType> type) {
    const ImageCall call(log_, {}, param);
    PIXTUNE_TRY(call.CheckBuffers());
    PIXTUNE_TRY(SetAlgoConfigParam());
    In in{};
    PIXTUNE_TRY((this->*fill)(in));
    ImagePair images;
    PIXTUNE_TRY(call.Describe(images));
    if (!type) return kApiErrUnsupported;

    in.stImage = images.src;
    PIXTUNE_TRY(RunLogged(*type, in, images.dst));
    return call.Finish();
}

Status CISP_ColorCorrect::FillCCMParam(KRAISP_COLOR_CCM_IN& in) {
    in.ImageBit = params_.Own("ImageBit").Int();
    in.stCCM = MatrixOf(params_);
    PIXTUNE_TRY(LoadNeededCurve());
    return FillGamma(in.stGamma, in.ImageBit);
}

// The table is applied whatever "CLUTEnable" says.
Status CISP_ColorCorrect::FillCLUTParam(KRAISP_COLOR_CLUT_IN& in) {
    if (params_.HasOwn("CLUT")) {
        PIXTUNE_TRY(LoadUnlessKept(clut_, "CLUT", kSteps.clutLoaded));
    }
    PIXTUNE_TRY(LoadNeededCurve());

    in.ImageBit = params_.Own("ImageBit").Int();
    in.stCCM = OptionalMatrixOf(params_);
    in.pCLUT = clut_.Data<int32_t>();
    in.nCLUTScale = params_.Own("CLUTScale").Int();
    in.nCLUTSize = params_.Own("CLUTSize").Int();
    PIXTUNE_TRY(KeepIfLongEnough(clut_, "CLUT", color::ClutBytes(in.nCLUTSize)));
    return FillGamma(in.stGamma, in.ImageBit);
}

// This stage has a curve only once the host has set "GammaCurve".
Status CISP_ColorCorrect::FillSixAxisParam(KRAISP_COLOR_SIXAXIS_IN& in) {
    in.ImageBit = params_.Own("ImageBit").Int();
    in.stCCM = OptionalMatrixOf(params_);
    in.SixAxisEnable = params_.Own("SixAxisEnable").Int();
    const float* const tonal = params_.Own("Tonal").Floats();
    const float* const saturation = params_.Own("Saturation").Floats();
    for (int axis = 0; axis < color::kAxes; ++axis) {
        in.stAxes[axis] = {tonal[axis], saturation[axis]};
    }
    return FillGamma(in.stGamma, color::kByteDepth);
}

Status CISP_ColorCorrect::FillGamma(KRAISP_COLOR_GAMMA& gamma, int32_t depth) {
    gamma = {.pGammaCurve = gammaCurve_.Data<uint16_t>(),
             .fGammaValue = params_.Own("GammaValue").Float(),
             .enGammaType = params_.Own("GammaType").Int(),
             .nGammaCurveLen = static_cast<int32_t>(gammaCurve_.Size())};
    if (gamma.enGammaType != color::kGammaUserCurve) return kOk;
    return KeepIfLongEnough(gammaCurve_, "Gamma", color::CurveBytes(depth));
}

Status CISP_ColorCorrect::LoadNeededCurve() {
    if (params_.Own("GammaType").Int() != color::kGammaUserCurve) return kOk;
    return LoadUnlessKept(gammaCurve_, "GammaCurve", kSteps.curveLoaded);
}

Status CISP_ColorCorrect::LoadUnlessKept(LoadedFile& file, const char* key,
                                         const Message& message) {
    if (file.IsKept()) return kOk;
    const char* const path = params_.Own(key).Text();
    const Status status = file.LoadOnTrial(path);
    if (status != kApiErrResource) log_.Write(message, path, status);
    return status;
}

// Without a file the library refuses the call itself.
Status CISP_ColorCorrect::KeepIfLongEnough(LoadedFile& file, const char* name,
                                           uint32_t need) const {
    if (file.IsLoaded() && file.Size() < need) {
        return log_.Fail(kApiErrFile, kSteps.fileTooShort, name, file.Size(), need);
    }
    file.Keep();
    return kOk;
}

}  // namespace pixtune
