// The lens-shading module: the stage "LSC", and its calibration. Its library instance is
// made by a process call and kept for as long as the geometry stays the same.
#pragma once

#include "Tools/Files.h"
#include "Tools/Memory.h"
#include "Tunecore/ISP_Base.h"
#include "orn_lsc.h"

namespace pixtune {

class CISP_LSC final : public CISP_Base {
public:
    explicit CISP_LSC(const Operation& operation);
    ~CISP_LSC() override;

private:
    struct Geometry {
        KRAISP_SIZE image;
        uint32_t pixelType;
        KRAISP_SIZE sections;  // as requested; none for a correction

        bool operator==(const Geometry&) const = default;
    };

    [[nodiscard]] bool HasInstance() const override { return instance_ != nullptr; }
    Status SendKey(const KRAISP_CONFIG_PARAM& param) override;

    Status LSCCalibProcess(ZT_ISP_LSC_CALIB_PARAM* param);
    Status CheckCalibRecord(const ZT_ISP_LSC_CALIB_PARAM* param, uint32_t& gainMapSize) const;
    Status SendCalibParameters();

    Status LSCCorrectProcess(ZT_ISP_IMAGE_PARAM* param);
    Status GetLSCRunParam();

    Status PrepareInstance(lsc::Mode mode, const Geometry& geometry);
    Status CreateInstance(lsc::Mode mode);

    // Log::Check for a message that takes a run of blanks and then the whole geometry.
    Status CheckWithGeometry(Status status, const Message& message) const;

    static const Route kRoutes[];
    static const ModuleClass kClass;

    LscState* instance_ = nullptr;
    HeapBlock instanceMemory_;
    Geometry geometry_{};  // of the instance
    LoadedFile gainMap_;
};

}  // namespace pixtune
