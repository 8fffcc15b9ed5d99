/*
 * Finds the row of an operation in one constant table and builds the module it names.
 * GetISPTypeByName turns a stage name into an ISP type, which CreateISPModule accepts in turn and
 * passes, as a whole row, to that row's construct function. Both scan from the top and stop at the
 * first match, so an ISP type or stage name entered twice would hide the later row.
 */
#include "Tunecore/OperationTable.h"

#include <cstring>
#include <new>

#include "Tools/Text.h"
#include "Tunecore/CFA/ISP_CFA.h"
#include "Tunecore/ColorCorrect/ISP_ColorCorrect.h"
#include "Tunecore/Denoise/ISP_Denoise.h"
#include "Tunecore/Enhance/ISP_Enhance.h"
#include "Tunecore/LSC/ISP_LSC.h"
#include "Tunecore/SuperBinning/ISP_SuperBinning.h"

namespace pixtune {
namespace {

// Gives each module class a function of the one signature that a row can store. When memory runs
// out, the nothrow form returns null, which CreateISPModule reports as kApiErrResource.
template <class Module>
CISP_Base* Construct(const Operation& operation) {
    return new (std::nothrow) Module(operation);
}

// Rows may share a class and a category: ZT_ISP_TYPE_SATURATION has the category of
// ZT_ISP_TYPE_CCM_CALIB but names another enable constant. The stage name may differ from the
// category, as "PurpleFringing" and "PurpleFringingCorrect" do.
constexpr Operation kOperations[] = {
    // Noise
    {ZT_ISP_TYPE_NOISE_ESTIMATE, "NoiseEstimate", nullptr,
     denoise::kEnableBayerEstimation | denoise::kEnableMonoRgbEstimation, Construct<CISP_Denoise>},
    {ZT_ISP_TYPE_NOISE_PROFILE_PARSE, "NoiseEstimate", nullptr, denoise::kEnableBayerEstimation,
     Construct<CISP_Denoise>},
    {ZT_ISP_TYPE_SPATIAL_DENOISE, "SpatialDenoise", "SpatialDenoise",
     denoise::kEnableBayerDenoise | denoise::kEnableMonoRgbDenoise, Construct<CISP_Denoise>},

    // Demosaic
    {ZT_ISP_TYPE_CFA, "CFA", "CFA", cfa::kEnableDemosaic, Construct<CISP_CFA>},
    {ZT_ISP_TYPE_DDS, "DDS", "DDS", cfa::kEnableDds, Construct<CISP_CFA>},

    // Colour
    {ZT_ISP_TYPE_CCM_CALIB, "CCMCalib", nullptr, color::kEnableCcmCalib,
     Construct<CISP_ColorCorrect>},
    {ZT_ISP_TYPE_CLUT_CALIB, "CLUTCalib", nullptr, color::kEnableClutCalib,
     Construct<CISP_ColorCorrect>},
    {ZT_ISP_TYPE_SATURATION, "CCMCalib", nullptr, color::kEnableSaturation,
     Construct<CISP_ColorCorrect>},
    {ZT_ISP_TYPE_SIXAXIS_CALIB, "SixAxis", nullptr, color::kEnableSixAxisCalib,
     Construct<CISP_ColorCorrect>},
    {ZT_ISP_TYPE_CCM, "CCM", "CCM", color::kEnableCcm, Construct<CISP_ColorCorrect>},
    {ZT_ISP_TYPE_CLUT, "CLUT", "CLUT", color::kEnableClut, Construct<CISP_ColorCorrect>},
    {ZT_ISP_TYPE_SIXAXIS, "SixAxis", "SixAxis", color::kEnableSixAxis,
     Construct<CISP_ColorCorrect>},
    {ZT_ISP_TYPE_PURPLE_FRINGING, "PurpleFringingCorrect", "PurpleFringing",
     color::kEnablePurpleFringe, Construct<CISP_ColorCorrect>},

    // Enhancement
    {ZT_ISP_TYPE_SHARPEN, "Sharpen", "Sharpen", enhance::kEnableSharpen, Construct<CISP_Enhance>},
    {ZT_ISP_TYPE_CONTRAST, "Contrast", "Contrast", enhance::kEnableContrast,
     Construct<CISP_Enhance>},
    {ZT_ISP_TYPE_LUT_GEN, "LUTGen", nullptr, enhance::kEnableLut, Construct<CISP_Enhance>},
    {ZT_ISP_TYPE_LUT, "LUT", "LUT", enhance::kEnableLut, Construct<CISP_Enhance>},

    // Rescaling
    {ZT_ISP_TYPE_SUPER_BINNING, "SuperBinning", "SuperBinning", superres::kEnableRescale,
     Construct<CISP_SuperBinning>},

    // Lens shading
    {ZT_ISP_TYPE_LSC_CALIB, "LSCCalib", nullptr, 0, Construct<CISP_LSC>},
    {ZT_ISP_TYPE_LSC, "LSC", "LSC", 0, Construct<CISP_LSC>},
};

}  // namespace

Status CreateISPModule(uint32_t enISPType, std::unique_ptr<CISP_Base>& module) {
    for (const Operation& operation : kOperations) {
        if (operation.enISPType != enISPType) continue;
        // A module already held is destroyed here, whereas an unknown type leaves it untouched.
        // The new module may keep its reference to the row, since the table lasts as long as the
        // program.
        module.reset(operation.construct(operation));
        return module ? kOk : kApiErrResource;
    }
    return kApiErrUnsupported;
}

Status GetISPTypeByName(const char* stageName, uint32_t* enISPType) {
    if (IsNullOrEmpty(stageName) || enISPType == nullptr) return kApiErrArgument;
    for (const Operation& operation : kOperations) {
        // strcmp must not be given null, so rows that cannot be a stage are skipped first. The
        // match is case-sensitive: "ccm" does not find "CCM".
        if (operation.stageName == nullptr || std::strcmp(operation.stageName, stageName) != 0) {
            continue;
        }
        *enISPType = operation.enISPType;
        return kOk;
    }
    return kApiErrUnsupported;
}

}  // namespace pixtune
