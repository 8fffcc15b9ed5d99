// Gamma curves as tables: forward for the stages, inverse for the calibrations.
#pragma once

#include <cstdint>
#include <span>

#include "kraisp_color.h"
#include "runtime/plane.h"

namespace pixtune::color {

inline constexpr int kGammaEntries = 1 << 16;

// A stage's table. A deep one costs a millisecond to fill, so it is kept while its curve stays.
class GammaTable {
public:
    GammaTable() = default;
    explicit GammaTable(uint16_t* entries) : entries_(entries) {}

    // The output for each level of `depth` bits, or null when the curve changes nothing.
    const uint16_t* Prepare(const KRAISP_COLOR_GAMMA& gamma, int depth);

private:
    struct Curve {
        int32_t type = kGammaNone;
        float exponent = 0;
        int depth = 0;

        bool operator==(const Curve&) const = default;
    };

    uint16_t* entries_ = nullptr;
    Curve held_;
};

// Replaces each sample by its entry, of which a byte takes the low 8 bits. A null `gamma` changes
// nothing.
void ApplyGamma(Plane<uint8_t, 3> image, const uint16_t* gamma);
void ApplyGamma(Plane<uint16_t, 3> image, const uint16_t* gamma);

enum class Rounding { kNearest, kTruncate };

// Fills `table` with the linear level of every encoded one. A user curve has an entry for each
// level, and neither falls nor passes full scale.
void BuildInverseGamma(const KRAISP_COLOR_GAMMA& gamma, Rounding powerRounding,
                       std::span<uint16_t> table);

}  // namespace pixtune::color
