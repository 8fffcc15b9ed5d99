// Profiles in a caller's buffer. The buffer may lie at any address, so values are copied in and
// out. A view works on a copy of the header, with the addresses of this buffer filled in.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>

#include "kraisp_denoise.h"
#include "profile/layout.h"

namespace pixtune::denoise {

template <class T>
class StoredArray {
public:
    explicit StoredArray(void* first) : first_(static_cast<std::byte*>(first)) {}

    [[nodiscard]] T Get(int index) const {
        T value;
        std::memcpy(&value, first_ + index * sizeof(T), sizeof(T));
        return value;
    }

    void Set(int index, const T& value) const {
        std::memcpy(first_ + index * sizeof(T), &value, sizeof(T));
    }

private:
    std::byte* first_;
};

// The noise of one channel at one gain.
struct ChannelNoise {
    int32_t level = 0;              // over all intensities
    int32_t length = kCurvePoints;  // valid points of both curves
    StoredCurve bins{};             // curve block A
    StoredCurve curve{};            // curve block B
};

struct ProfileEntry {
    float gain = 0;
    ParamSet params{};
    std::array<ChannelNoise, kMaxCurveSets> sets;  // as many are in use as the header says
};

using GainTable = std::array<float, kMaxGains>;

class ProfileView {
public:
    // `bytes` holds at least layout.Bytes().
    ProfileView(void* bytes, const ProfileLayout& layout);

    [[nodiscard]] ProfileHeader& Header() { return header_; }
    [[nodiscard]] const ProfileHeader& Header() const { return header_; }
    void StoreHeader() const { StoredArray<ProfileHeader>(bytes_).Set(0, header_); }

    // Whether the contents can be trusted, and serve `gain` if one is given.
    Status Check(std::optional<float> gain, int minCurveSets = 1) const;

    [[nodiscard]] GainTable Gains() const;
    [[nodiscard]] StoredArray<ParamSet> ParamSets() const;

    [[nodiscard]] ChannelNoise Noise(int set, int entry) const;
    void SetNoise(int set, int entry, const ChannelNoise& noise) const;
    void SetGain(int entry, float gain) const;

    [[nodiscard]] ProfileEntry Entry(int entry) const;
    void SetEntry(int entry, const ProfileEntry& contents) const;

    void ClearCurves() const;

private:
    std::byte* bytes_;
    const ProfileLayout* layout_;
    ProfileHeader header_;
};

// The data type that a buffer of at least a header's length claims.
KRAISP_DATA_TYPE StoredDataType(void* bytes);

// Views a stored profile in the layout of its own data type, if `length` covers that.
Status OpenProfile(void* bytes, uint64_t length, std::optional<ProfileView>& view);

class UsbProfileView {
public:
    // `bytes` holds at least kUsbLayout.Bytes().
    explicit UsbProfileView(void* bytes);

    [[nodiscard]] UsbProfileHeader& Header() { return header_; }
    void StoreHeader() const { StoredArray<UsbProfileHeader>(bytes_).Set(0, header_); }

    Status Check() const;

    // Takes the first and the last entry of a complete Mono or Bayer profile.
    void Summarise(const ProfileView& profile);

private:
    std::byte* bytes_;
    UsbProfileHeader header_;
};

}  // namespace pixtune::denoise
