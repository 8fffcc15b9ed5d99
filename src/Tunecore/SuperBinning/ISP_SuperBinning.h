// The rescaling module: the stage "SuperBinning".
#pragma once

#include <optional>

#include "Tunecore/LibraryModule.h"
#include "kraisp_superres.h"

namespace pixtune {

class CISP_SuperBinning final
    : public LibraryModule<KRAISP_SUPERRES_CREATE_PARAM, SuperResContext> {
public:
    explicit CISP_SuperBinning(const Operation& operation);

private:
    // What the library's tables were built for.
    struct Geometry {
        KRAISP_SIZE image;
        KRAISP_SIZE region;
        int32_t scale;
        int32_t interMethod;

        bool operator==(const Geometry&) const = default;
    };

    Status RestartInstance(int32_t threadNum) override;

    Status SuperBinningProcess(ZT_ISP_IMAGE_PARAM* param);
    Status SendParameters();
    Status PrepareTables(const KRAISP_SUPERRES_IN& in, uint32_t pixelType);

    template <class Out>
    Status RunLogged(const char* step, uint32_t type, const KRAISP_SUPERRES_IN& in, Out& out,
                     uint32_t pixelType);

    static const Route kRoutes[];
    static const ModuleClass kClass;

    std::optional<Geometry> initGeometry_;  // of the instance's last successful init
};

}  // namespace pixtune
