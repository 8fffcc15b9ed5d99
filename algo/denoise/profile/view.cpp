/*
 * Gives typed access to profiles in a caller's buffer and checks what they claim. OpenProfile
 * compares the buffer's length with the layout of its stored data type, then builds a view; Check
 * has to pass before counts and lengths from the contents are used as bounds. Entry and SetEntry
 * move whole entries, which sorting and insertion build on. Table writes reach the buffer at once,
 * whereas header changes wait in the view for StoreHeader. The USB view follows the same pattern
 * for a reduced profile with two curves.
 */
#include "profile/view.h"

#include <cmath>
#include <span>

#include "profile/checks.h"

namespace pixtune::denoise {
namespace {

// Sets lie kMaxGains apart however many entries are in use, so set 2, entry 3 is at 43 and adding
// a gain moves no other set.
constexpr int CurveIndex(int set, int entry) {
    return set * kMaxGains + entry;
}

}  // namespace

ProfileView::ProfileView(void* bytes, const ProfileLayout& layout)
    : bytes_(static_cast<std::byte*>(bytes)),
      layout_(&layout),
      header_(StoredArray<ProfileHeader>(bytes).Get(0)) {
    // Stored addresses may belong to another buffer, so they are replaced before any table is
    // reached through them.
    header_.pGainTable = bytes_ + layout.gains.offset;
    header_.pNoiseLevelTable = bytes_ + layout.noiseLevels.offset;
    header_.pParamSetTable = bytes_ + layout.paramSets.offset;
    header_.pCurveLenTable = bytes_ + layout.curveLengths.offset;
    header_.pCurveBlockA = bytes_ + layout.curveBlockA.offset;
    header_.pCurveBlockB = bytes_ + layout.curveBlockB.offset;
}

Status ProfileView::Check(std::optional<float> gain, int minCurveSets) const {
    PIXTUNE_TRY(CheckKind(header_.nKind));
    // The upper bound keeps the loops over sets within both the layout's tables and
    // ProfileEntry::sets.
    if (!InRange(header_.nCurveSetNum, minCurveSets, layout_->maxCurveSets)) {
        return kErrCurveSetCount;
    }
    PIXTUNE_TRY(CheckGainCount(header_.nGainCount));

    const GainTable gains = Gains();
    PIXTUNE_TRY(CheckStoredGains(std::span(gains).first(header_.nGainCount)));
    // A lone entry has no neighbour to blend with, so the gain must match it. NaN slips through
    // this comparison and is caught by CheckGain at the end.
    if (gain && header_.nGainCount == 1 && std::abs(*gain - gains[0]) > kGainTolerance) {
        return kErrGain;
    }

    // Lengths later size spans over 256-point arrays, so those of all entries in use are checked,
    // set by set.
    const StoredArray<int32_t> lengths(header_.pCurveLenTable);
    for (int set = 0; set < header_.nCurveSetNum; ++set) {
        for (int entry = 0; entry < header_.nGainCount; ++entry) {
            PIXTUNE_TRY(CheckCurveLength(lengths.Get(CurveIndex(set, entry))));
        }
    }
    return gain ? CheckGain(*gain) : kOk;
}

// Returns a copy of all 20 slots: those past the gain count hold whatever the buffer does, and
// later writes do not show in it.
GainTable ProfileView::Gains() const {
    return StoredArray<GainTable>(header_.pGainTable).Get(0);
}

StoredArray<ParamSet> ProfileView::ParamSets() const {
    return StoredArray<ParamSet>(header_.pParamSetTable);
}

ChannelNoise ProfileView::Noise(int set, int entry) const {
    const int index = CurveIndex(set, entry);
    return {.level = StoredArray<int32_t>(header_.pNoiseLevelTable).Get(index),
            .length = StoredArray<int32_t>(header_.pCurveLenTable).Get(index),
            .bins = StoredArray<StoredCurve>(header_.pCurveBlockA).Get(index),
            .curve = StoredArray<StoredCurve>(header_.pCurveBlockB).Get(index)};
}

void ProfileView::SetNoise(int set, int entry, const ChannelNoise& noise) const {
    const int index = CurveIndex(set, entry);
    StoredArray<int32_t>(header_.pNoiseLevelTable).Set(index, noise.level);
    StoredArray<int32_t>(header_.pCurveLenTable).Set(index, noise.length);
    StoredArray<StoredCurve>(header_.pCurveBlockA).Set(index, noise.bins);
    StoredArray<StoredCurve>(header_.pCurveBlockB).Set(index, noise.curve);
}

void ProfileView::SetGain(int entry, float gain) const {
    StoredArray<float>(header_.pGainTable).Set(entry, gain);
}

// Sets beyond the header's count keep their defaults. SetEntry skips them too, so that count must
// not change between reading an entry and writing it back.
ProfileEntry ProfileView::Entry(int entry) const {
    ProfileEntry contents{.gain = Gains()[entry], .params = ParamSets().Get(entry)};
    for (int set = 0; set < header_.nCurveSetNum; ++set) contents.sets[set] = Noise(set, entry);
    return contents;
}

// `entry` may be one past the last in use, which is how InsertBlend grows a profile, but must stay
// below kMaxGains.
void ProfileView::SetEntry(int entry, const ProfileEntry& contents) const {
    SetGain(entry, contents.gain);
    ParamSets().Set(entry, contents.params);
    for (int set = 0; set < header_.nCurveSetNum; ++set) SetNoise(set, entry, contents.sets[set]);
}

// Clears the whole regions, unused entries and sets included. Gains, levels, lengths and
// parameters stay.
void ProfileView::ClearCurves() const {
    std::memset(header_.pCurveBlockA, 0, layout_->curveBlockA.bytes);
    std::memset(header_.pCurveBlockB, 0, layout_->curveBlockB.bytes);
}

KRAISP_DATA_TYPE StoredDataType(void* bytes) {
    return StoredArray<ProfileHeader>(bytes).Get(0).enDataType;
}

// The order matters: the length must cover a header before the data type is read, and the type
// decides the full length. 42240 bytes suffice for Mono or Bayer, while RGB needs 165632. On
// failure `view` is left untouched.
Status OpenProfile(void* bytes, uint64_t length, std::optional<ProfileView>& view) {
    if (bytes == nullptr) return kErrNullPointer;
    if (length < sizeof(ProfileHeader)) return kErrProfileTooShort;
    const ProfileLayout* layout = FindProfileLayout(StoredDataType(bytes));
    if (layout == nullptr) return kErrDataType;
    if (length < layout->Bytes()) return kErrProfileTooShort;
    view.emplace(bytes, *layout);
    return kOk;
}

UsbProfileView::UsbProfileView(void* bytes)
    : bytes_(static_cast<std::byte*>(bytes)), header_(StoredArray<UsbProfileHeader>(bytes).Get(0)) {
    header_.pGainPair = bytes_ + kUsbLayout.gainPair.offset;
    header_.pFirstCurve = bytes_ + kUsbLayout.firstCurve.offset;
    header_.pSecondCurve = bytes_ + kUsbLayout.secondCurve.offset;
}

Status UsbProfileView::Check() const {
    PIXTUNE_TRY(CheckKind(header_.nKind));
    // The layout has fixed room for two curves, so no other count fits.
    return header_.nEntryCount == kUsbEntries ? kOk : kErrGainCount;
}

void UsbProfileView::Summarise(const ProfileView& profile) {
    header_.nVersion = kProfileVersion;
    header_.nKind = kKindCurves;
    header_.nEntryCount = kUsbEntries;

    // Needs at least one entry; with exactly one, both halves of the summary are the same. The
    // profile must be sorted for these to be the lowest and highest gains.
    const int last = profile.Header().nGainCount - 1;
    const StoredArray<float> gainPair(header_.pGainPair);
    gainPair.Set(0, profile.Gains()[0]);
    gainPair.Set(1, profile.Gains()[last]);
    // Copies all 256 points from block B, whatever the valid length.
    StoredArray<StoredCurve>(header_.pFirstCurve).Set(0, profile.Noise(0, 0).curve);
    StoredArray<StoredCurve>(header_.pSecondCurve).Set(0, profile.Noise(0, last).curve);
}

}  // namespace pixtune::denoise
