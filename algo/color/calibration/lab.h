// CIE L*a*b* colours and the perceived difference between two of them.
#pragma once

#include "rgb.h"

namespace pixtune::color {

struct Lab {
    float L;
    float a;
    float b;
};

// sRGB primaries and D65 white, from channels in 0..1.
Lab COLOR_LinearRgbToLab(const Rgb<float>& color);

// CIE 142-2001 with all three weights 1.
float COLOR_CIEDE2000(const Lab& first, const Lab& second);

// The same without the lightness term.
float COLOR_CIEDE2000Chroma(const Lab& first, const Lab& second);

}  // namespace pixtune::color
