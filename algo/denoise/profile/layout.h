// Where things lie in a noise profile. Hosts store these bytes as a file, so nothing may move.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "noise_filter/noise_level.h"
#include "runtime/arithmetic.h"
#include "runtime/data_type.h"

namespace pixtune::denoise {

inline constexpr int32_t kProfileVersion = 0x111;
inline constexpr int kMaxGains = 20;
inline constexpr int kMaxCurveSets = 4;
inline constexpr int kUsbEntries = 2;

// A curve has a point for each intensity on the 8-bit scale: the standard deviation there.
using noise_filter::kCurvePoints;
using StoredCurve = std::array<int32_t, kCurvePoints>;
inline constexpr int kCurveIndexDepth = 8;

// Stored standard deviations count in these parts of a sample step.
inline constexpr int kCurveUnit = 1 << noise_filter::kCurveShift;

// The keys that a profile keeps with each gain, for the host to read back.
struct ParamSet {
    int32_t BayerDenoiseStrength;
    int32_t BayerSharpenStrength;
    int32_t BayerNoiseCorrect;
    int32_t RGBNoiseCorrectLumSD;
    int32_t RGBNoiseCorrectChromSD;
    int32_t RGBStrengthLumSD;
    int32_t RGBStrengthChromSD;
    int32_t RGBStrengthSharpenSD;
};
static_assert(sizeof(ParamSet) == 32);

// A stretch of a profile, in bytes from its start.
struct Region {
    size_t offset;
    size_t bytes;

    [[nodiscard]] constexpr size_t End() const { return offset + bytes; }

    // The region after this one, with room for `count` values.
    template <class T>
    [[nodiscard]] constexpr Region Next(size_t count) const {
        constexpr size_t kAlignment = 128;
        return {End(), RoundUp(count * sizeof(T), kAlignment)};
    }
};

struct ProfileLayout {
    int maxCurveSets;
    size_t curves = size_t{kMaxGains} * maxCurveSets;  // set by set, kMaxGains in each

    Region header = {0, 256};
    Region gains = header.Next<float>(kMaxGains);
    Region noiseLevels = gains.Next<int32_t>(curves);
    Region paramSets = noiseLevels.Next<ParamSet>(kMaxGains);
    Region curveLengths = paramSets.Next<int32_t>(curves);
    Region curveBlockA = curveLengths.Next<StoredCurve>(curves);
    Region curveBlockB = curveBlockA.Next<StoredCurve>(curves);

    [[nodiscard]] constexpr size_t Bytes() const { return curveBlockB.End(); }
};

inline constexpr ProfileLayout kMonoBayerLayout{.maxCurveSets = 1};
inline constexpr ProfileLayout kRgbLayout{.maxCurveSets = kMaxCurveSets};
static_assert(kMonoBayerLayout.Bytes() == 42240 && kRgbLayout.Bytes() == 165632);

// Null for a data type that the library does not take.
const ProfileLayout* FindProfileLayout(KRAISP_DATA_TYPE type);

struct UsbProfileLayout {
    Region header = {0, 128};
    Region gainPair = header.Next<float>(kUsbEntries);
    Region firstCurve = gainPair.Next<StoredCurve>(1);
    Region secondCurve = firstCurve.Next<StoredCurve>(1);

    [[nodiscard]] constexpr size_t Bytes() const { return secondCurve.End(); }
};

inline constexpr UsbProfileLayout kUsbLayout;
static_assert(kUsbLayout.Bytes() == 2304);

}  // namespace pixtune::denoise
