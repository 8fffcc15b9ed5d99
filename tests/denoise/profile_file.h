// Noise profiles for tests. The offsets are spelt out here, apart from the library's own layout, so
// that a change to the stored format shows.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace pixtune::test {

using Curve = std::array<int32_t, 256>;  // standard deviations in 16ths

inline Curve FlatCurve(int32_t value) {
    Curve curve;
    curve.fill(value);
    return curve;
}

// Point i is first + i * slope.
inline Curve RampCurve(int32_t first, int32_t slope) {
    Curve curve;
    for (int i = 0; i < 256; ++i) curve[i] = first + i * slope;
    return curve;
}

class ProfileFile {
public:
    using Params = std::array<int32_t, 8>;

    // Of curves, with no entry yet. `dataType` is the library's code.
    explicit ProfileFile(int32_t dataType)
        : rgb_(dataType == 200 || dataType == 201), bytes_(rgb_ ? 165632 : 42240) {
        Version() = 273;
        DataType() = dataType;
        Kind() = 1;
        SetCount() = rgb_ ? 3 : 1;
    }

    // With one entry, at gain 0.
    ProfileFile(int32_t dataType, const Curve& curve) : ProfileFile(dataType) { Add(0, curve); }

    // Appends an entry with `curve` in every set. Its overall level is the curve's first point.
    ProfileFile& Add(float gain, const Curve& curve) {
        const int entry = GainCount()++;
        Gain(entry) = gain;
        for (int set = 0; set < SetCount(); ++set) {
            Level(entry, set) = curve[0];
            Length(entry, set) = 256;
            Bins(entry, set) = RampCurve(0, 1);
            Noise(entry, set) = curve;
        }
        return *this;
    }

    int32_t& Version() { return At<int32_t>(0); }
    int32_t& DataType() { return At<int32_t>(8); }
    int32_t& Kind() { return At<int32_t>(12); }
    int32_t& SetCount() { return At<int32_t>(16); }
    int32_t& GainCount() { return At<int32_t>(20); }
    int32_t& Width() { return At<int32_t>(72); }
    int32_t& Height() { return At<int32_t>(76); }
    float& Gain(int entry) { return At<float>(256, entry); }
    int32_t& Level(int entry, int set = 0) { return At<int32_t>(384, 20 * set + entry); }
    Params& ParamSet(int entry) { return At<Params>(rgb_ ? 768 : 512, entry); }
    int32_t& Length(int entry, int set = 0) {
        return At<int32_t>(rgb_ ? 1408 : 1152, 20 * set + entry);
    }
    Curve& Bins(int entry, int set = 0) { return At<Curve>(rgb_ ? 1792 : 1280, 20 * set + entry); }
    Curve& Noise(int entry, int set = 0) {
        return At<Curve>(rgb_ ? 83712 : 21760, 20 * set + entry);
    }

    std::vector<float> Gains() { return {&Gain(0), &Gain(GainCount())}; }

    [[nodiscard]] const std::vector<uint8_t>& Bytes() const { return bytes_; }
    [[nodiscard]] uint8_t* Data() { return bytes_.data(); }
    [[nodiscard]] size_t Size() const { return bytes_.size(); }

private:
    template <class T>
    T& At(size_t offset, int index = 0) {
        return reinterpret_cast<T*>(bytes_.data() + offset)[index];
    }

    bool rgb_;
    std::vector<uint8_t> bytes_;
};

}  // namespace pixtune::test
