// Finding a gain among a profile's entries, and blending the two entries around it.
#pragma once

#include <cstdint>
#include <limits>
#include <span>

#include "profile/view.h"

namespace pixtune::denoise {

// Gains closer than this are the same gain.
inline constexpr float kGainTolerance = std::numeric_limits<float>::epsilon();

Status CheckGain(float gain);
Status CheckGainCount(int32_t count);
Status CheckStoredGains(std::span<const float> gains);
Status CheckCurveLength(int32_t length);

struct GainPlace {
    enum Relation {
        kOutside,  // beyond the entry, which is the first or the last
        kEqual,
        kBetween,  // between the entry and the one before it
    };

    Relation relation;
    int entry;
    float fraction = 0;  // of the way up from the entry before, when between
};

// `gains` is not empty, and no gain is NaN.
GainPlace LocateGain(std::span<const float> gains, float gain);

// Moves each point of `upper` to `fraction` of the way from its point in `lower`.
void BlendCurves(std::span<const int32_t> lower, std::span<int32_t> upper, float fraction);

// Finds the entry that serves `gain` in a checked profile. An entry of that very gain is given
// `params`. A gain between two entries is inserted as their blend, which changes the view's header.
// A full profile serves only the gains that it holds.
Status DENOISE_ProfileSelectGain(ProfileView& profile, float gain, const ParamSet& params,
                                 int& entry);

}  // namespace pixtune::denoise
