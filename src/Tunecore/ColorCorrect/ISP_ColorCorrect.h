// The colour module: the stages "CCM", "CLUT", "SixAxis" and "PurpleFringing", and the operations
// that work out their parameters.
#pragma once

#include "Tools/Files.h"
#include "Tools/Stopwatch.h"
#include "Tunecore/ImageCall.h"
#include "Tunecore/LibraryModule.h"
#include "kraisp_color.h"

namespace pixtune {

// What the stages and the calibrations say besides the library call, with the arguments each is
// offered. The texts stand in ISP_ColorCorrect.cpp, the file that the log names for them.
struct ColorWording {
    Message clutLoaded;     // path, status
    Message curveLoaded;    // path, status
    Message fileTooShort;   // "Gamma" or "CLUT", length, need
    Message nullCalib;      // none
    Message fitOutOfRange;  // process type, status, the fit's status
};

class CISP_ColorCorrect final : public LibraryModule<KRAISP_COLOR_CREATE_PARAM, ColorContext> {
public:
    explicit CISP_ColorCorrect(const Operation& operation);

private:
    std::optional<Status> LoadOnSet(std::string_view key, const char* path) override;

    // ---- ColorStages.cpp ----

    Status CCMProcess(ZT_ISP_IMAGE_PARAM* param);
    Status CLUTProcess(ZT_ISP_IMAGE_PARAM* param);
    Status SixAxisProcess(ZT_ISP_IMAGE_PARAM* param);
    Status PurpleFringingProcess(ZT_ISP_IMAGE_PARAM* param);

    // Each fills all of the library's record but its image.
    Status FillCCMParam(KRAISP_COLOR_CCM_IN& in);
    Status FillCLUTParam(KRAISP_COLOR_CLUT_IN& in);
    Status FillSixAxisParam(KRAISP_COLOR_SIXAXIS_IN& in);
    Status FillGamma(KRAISP_COLOR_GAMMA& gamma, int32_t depth);

    // The steps of the three stages. There is no `type` when "Method" names none.
    template <class In>
    Status RunStage(ZT_ISP_IMAGE_PARAM* param, Status (CISP_ColorCorrect::*fill)(In&),
                    std::optional<color::ProcessType> type);

    Status LoadNeededCurve();
    Status LoadUnlessKept(LoadedFile& file, const char* key, const Message& message);
    Status KeepIfLongEnough(LoadedFile& file, const char* name, uint32_t need) const;

    // ---- ColorCalibrations.cpp ----

    Status CCMCalibProcess(ZT_ISP_CCM_CALIB_PARAM* param);
    Status CLUTCalibProcess(ZT_ISP_CLUT_CALIB_PARAM* param);
    Status SaturationProcess(ZT_ISP_SATURATION_PARAM* param);
    Status SixAxisCalibProcess(ZT_ISP_SIXAXIS_CALIB_PARAM* param);

    // ---- The library call, with its log lines ----

    template <class In, class Out>
    Status RunLogged(color::ProcessType type, const In& in, Out& out) {
        const Stopwatch stopwatch;
        return Report(type, Run(type, in, out), stopwatch);
    }
    Status Report(uint32_t type, Status status, const Stopwatch& stopwatch) const;

    static const Route kRoutes[];
    static const ModuleClass kClass;
    static const ColorWording kSteps;

    LoadedFile gammaCurve_;
    LoadedFile clut_;
};

}  // namespace pixtune
