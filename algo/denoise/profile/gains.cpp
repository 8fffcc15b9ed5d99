/*
 * Finds where a gain belongs among ascending gains and mixes the two entries around it. LocateGain
 * makes the decision; DENOISE_ProfileSelectGain acts on it by updating, inserting or just naming
 * an entry. Sorting has to come before any lookup, because the search relies on the order. Entries
 * are rewritten directly in the profile's buffer, but the grown count stays in the view's header
 * until StoreHeader is called.
 */
#include "profile/gains.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "profile/checks.h"

namespace pixtune::denoise {
namespace {

// Of several matches the first wins. The tolerance is absolute, so among gains of 1 and above,
// where floats lie at least that far apart, only identical ones match.
std::optional<int> FindEqualGain(std::span<const float> gains, float gain) {
    const auto equal = std::find_if(gains.begin(), gains.end(), [&](float stored) {
        return stored == gain || std::abs(stored - gain) < kGainTolerance;  // == for infinity
    });
    if (equal == gains.end()) return std::nullopt;
    return static_cast<int>(equal - gains.begin());
}

int32_t Blend(int32_t lower, int32_t upper, float fraction) {
    // Taken in 64 bits, as the difference of two int32 values can overflow 32.
    const auto rise = static_cast<float>(int64_t{upper} - lower);
    // The half makes the cast round: 10 and 20 at 0.25 give 12.5 + 0.5 = 13.
    const float blend = static_cast<float>(lower) + rise * fraction + 0.5F;
    // A file may hold any numbers: the blend saturates, and NaN gives the lowest value.
    return static_cast<int32_t>(std::min<double>(std::max<double>(INT32_MIN, blend), INT32_MAX));
}

// Curves of unequal length cannot be blended: the longer serves as it is.
ChannelNoise BlendNoise(const ChannelNoise& lower, const ChannelNoise& upper, float fraction) {
    // At equal lengths this copies `upper`, which BlendCurves then needs as its starting values.
    ChannelNoise blend = lower.length > upper.length ? lower : upper;
    blend.level = Blend(lower.level, upper.level, fraction);
    if (lower.length == upper.length) {
        BlendCurves(lower.bins, std::span(blend.bins).first(blend.length), fraction);
        BlendCurves(lower.curve, std::span(blend.curve).first(blend.length), fraction);
    }
    return blend;
}

// Needs a place of kBetween and room for one more entry.
void InsertBlend(ProfileView& profile, float gain, const GainPlace& place) {
    const ProfileEntry lower = profile.Entry(place.entry - 1);
    const ProfileEntry upper = profile.Entry(place.entry);
    // Parameters are taken whole from one neighbour, the lower on a tie: a gain of 3 between 2 and
    // 4 gets those of 2.
    const bool lowerIsNearer = gain - lower.gain <= upper.gain - gain;
    ProfileEntry blend{.gain = gain, .params = lowerIsNearer ? lower.params : upper.params};
    for (int set = 0; set < profile.Header().nCurveSetNum; ++set) {
        blend.sets[set] = BlendNoise(lower.sets[set], upper.sets[set], place.fraction);
    }

    // Runs from the end down, so that an entry is copied before its slot is overwritten.
    for (int entry = profile.Header().nGainCount; entry > place.entry; --entry) {
        profile.SetEntry(entry, profile.Entry(entry - 1));
    }
    profile.SetEntry(place.entry, blend);
    ++profile.Header().nGainCount;
}

}  // namespace

void DENOISE_ProfileSortByGain(const ProfileView& profile) {
    for (int next = 1; next < profile.Header().nGainCount; ++next) {
        const ProfileEntry moving = profile.Entry(next);
        int place = next;
        // The strict comparison stops at an equal gain, which keeps the sort stable.
        for (; place > 0 && moving.gain < profile.Gains()[place - 1]; --place) {
            profile.SetEntry(place, profile.Entry(place - 1));
        }
        profile.SetEntry(place, moving);
    }
}

GainPlace LocateGain(std::span<const float> gains, float gain) {
    // The ends are tested before equality, so a gain just below the first is outside even when
    // within the tolerance.
    if (gain < gains.front()) return {GainPlace::kOutside, 0};
    if (gain > gains.back()) return {GainPlace::kOutside, static_cast<int>(gains.size()) - 1};
    if (const std::optional<int> equal = FindEqualGain(gains, gain)) {
        return {GainPlace::kEqual, *equal};
    }
    // Here the gain lies strictly between the first and the last, so the loop stops in range. For
    // gains 1, 2, 4 and a gain of 3, `above` is 2 and the fraction 0.5.
    int above = 1;
    while (gains[above] < gain) ++above;
    const float gap = gains[above] - gains[above - 1] + kGainTolerance;
    return {GainPlace::kBetween, above, (gain - gains[above - 1]) / gap};
}

void BlendCurves(std::span<const int32_t> lower, std::span<int32_t> upper, float fraction) {
    // `lower` may be longer than `upper`, as when BlendNoise passes whole arrays, but not shorter.
    for (size_t i = 0; i < upper.size(); ++i) upper[i] = Blend(lower[i], upper[i], fraction);
}

Status DENOISE_ProfileSelectGain(ProfileView& profile, float gain, const ParamSet& params,
                                 int& entry) {
    const GainTable table = profile.Gains();
    const std::span<const float> gains = std::span(table).first(profile.Header().nGainCount);

    GainPlace place = LocateGain(gains, gain);
    if (gains.size() == kMaxGains) {
        // Looks again, because LocateGain reports a gain just beyond either end as outside though
        // it may equal that entry.
        const std::optional<int> equal = FindEqualGain(gains, gain);
        if (!equal) return kErrProfileFull;
        place = {GainPlace::kEqual, *equal};
    }
    if (place.relation == GainPlace::kEqual) profile.ParamSets().Set(place.entry, params);
    if (place.relation == GainPlace::kBetween) InsertBlend(profile, gain, place);
    entry = place.entry;
    return kOk;
}

}  // namespace pixtune::denoise
