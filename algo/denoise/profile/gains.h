// A profile's entries in order of gain: sorting them, finding a gain among them, and blending the
// two around it.
#pragma once

#include <cstdint>
#include <span>

#include "profile/view.h"

namespace pixtune::denoise {

// A stable sort of the entries, by ascending gain.
void DENOISE_ProfileSortByGain(const ProfileView& profile);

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
