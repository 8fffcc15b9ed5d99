// The orthonormal 8 x 8 DCT, by the butterflies of Arai, Agui and Nakajima.
//
// A Lane is a float, or a vector of the compiler's own that holds one float from each of several
// blocks. Everything is inlined, and so compiled for the caller's instruction set: all CPU paths
// round alike because they run the same expressions.
#pragma once

#include <array>

namespace pixtune::denoise {

inline constexpr int kDctSide = 8;
inline constexpr int kDctArea = kDctSide * kDctSide;

// Row by row. Coefficient 0 is eight times the mean of the samples.
template <class Lane>
using DctBlock = std::array<Lane, kDctArea>;

// The butterflies leave frequency k too large by sqrt(2) cos(k pi / 16), except for k = 0.
constexpr DctBlock<float> DctScales(bool inverse) {
    constexpr double kGains[kDctSide] = {
        1.0, 1.3870398453221475, 1.3065629648763766, 1.1758756024193588,
        1.0, 0.7856949583871023, 0.5411961001461971, 0.2758993792829431};
    DctBlock<float> scales{};
    for (int k = 0; k < kDctArea; ++k) {
        const double gain = kGains[k / kDctSide] * kGains[k % kDctSide];
        scales[k] = static_cast<float>((inverse ? gain : 1 / gain) / kDctSide);
    }
    return scales;
}

inline constexpr DctBlock<float> kForwardScales = DctScales(false);
inline constexpr DctBlock<float> kInverseScales = DctScales(true);

// Eight values, `Step` apart, in place.
template <int Step, class Lane>
[[gnu::always_inline]] inline void DENOISE_DctLineFwd(Lane* line) {
    const Lane sum07 = line[0] + line[7 * Step];
    const Lane sum16 = line[Step] + line[6 * Step];
    const Lane sum25 = line[2 * Step] + line[5 * Step];
    const Lane sum34 = line[3 * Step] + line[4 * Step];
    const Lane diff07 = line[0] - line[7 * Step];
    const Lane diff16 = line[Step] - line[6 * Step];
    const Lane diff25 = line[2 * Step] - line[5 * Step];
    const Lane diff34 = line[3 * Step] - line[4 * Step];

    // Even frequencies come from the sums.
    const Lane outerSum = sum07 + sum34;
    const Lane innerSum = sum16 + sum25;
    const Lane outerDiff = sum07 - sum34;
    const Lane evenTurn = (sum16 - sum25 + outerDiff) * 0.70710677F;
    line[0] = outerSum + innerSum;
    line[4 * Step] = outerSum - innerSum;
    line[2 * Step] = outerDiff + evenTurn;
    line[6 * Step] = outerDiff - evenTurn;

    // Odd frequencies come from the differences.
    const Lane inner = diff34 + diff25;
    const Lane middle = (diff25 + diff16) * 0.70710677F;
    const Lane outer = diff16 + diff07;
    const Lane shared = (inner - outer) * 0.38268343F;
    const Lane innerTurn = inner * 0.5411961F + shared;
    const Lane outerTurn = outer * 1.306563F + shared;
    line[Step] = diff07 + middle + outerTurn;
    line[7 * Step] = diff07 + middle - outerTurn;
    line[5 * Step] = diff07 - middle + innerTurn;
    line[3 * Step] = diff07 - middle - innerTurn;
}

template <int Step, class Lane>
[[gnu::always_inline]] inline void DENOISE_DctLineInv(Lane* line) {
    // The part of the line that is symmetric about its middle, from the outside in.
    const Lane sum04 = line[0] + line[4 * Step];
    const Lane diff04 = line[0] - line[4 * Step];
    const Lane sum26 = line[2 * Step] + line[6 * Step];
    const Lane turn26 = (line[2 * Step] - line[6 * Step]) * 1.4142135F - sum26;
    const Lane even[] = {sum04 + sum26, diff04 + turn26, diff04 - turn26, sum04 - sum26};

    // The part that changes its sign there.
    const Lane sum17 = line[Step] + line[7 * Step];
    const Lane diff17 = line[Step] - line[7 * Step];
    const Lane sum53 = line[5 * Step] + line[3 * Step];
    const Lane diff53 = line[5 * Step] - line[3 * Step];
    const Lane shared = (diff53 + diff17) * 0.76536685F;
    Lane odd[kDctSide / 2];
    odd[0] = sum17 + sum53;
    odd[1] = diff17 * 2.613126F - shared - odd[0];
    odd[2] = (sum17 - sum53) * 1.4142135F - odd[1];
    odd[3] = diff53 * 1.0823922F + shared - odd[2];

    for (int i = 0; i < kDctSide / 2; ++i) {
        line[i * Step] = even[i] + odd[i];
        line[(kDctSide - 1 - i) * Step] = even[i] - odd[i];
    }
}

template <class Lane>
[[gnu::always_inline]] inline void DENOISE_Dct8x8FwdF32(DctBlock<Lane>& block) {
    for (int y = 0; y < kDctSide; ++y) DENOISE_DctLineFwd<1>(&block[y * kDctSide]);
    for (int x = 0; x < kDctSide; ++x) {
        DENOISE_DctLineFwd<kDctSide>(&block[x]);
        for (int k = x; k < kDctArea; k += kDctSide) block[k] *= kForwardScales[k];
    }
}

template <class Lane>
[[gnu::always_inline]] inline void DENOISE_Dct8x8Inv(DctBlock<Lane>& block) {
    for (int row = 0; row < kDctArea; row += kDctSide) {
        for (int x = 0; x < kDctSide; ++x) block[row + x] *= kInverseScales[row + x];
        DENOISE_DctLineInv<1>(&block[row]);
    }
    for (int x = 0; x < kDctSide; ++x) DENOISE_DctLineInv<kDctSide>(&block[x]);
}

}  // namespace pixtune::denoise
