/*
 * Applies the unsharp mask one sample at a time, also for the samples that the vector version
 * leaves over.
 */
#include "sharpen_rule.h"

#include <cstdlib>

#include "runtime/arithmetic.h"
#include "settings.h"

namespace pixtune::enhance {

template <class T>
void SharpenRow(const T* src, const uint16_t* means, T* dst, int count, const SharpenRule& rule) {
    const auto [percentAbove, percentBelow, threshold, max] = rule;
    for (int x = 0; x < count; ++x) {
        const int detail = src[x] - means[x];
        // The division truncates toward zero: a detail of -5 at 50 percent gives -2.
        const int push = detail * (detail > 0 ? percentAbove : percentBelow) / kPercent;
        dst[x] = std::abs(detail) <= threshold ? src[x] : ClampSample<T>(src[x] + push, max);
    }
}

template SharpenRowFn<uint8_t> SharpenRow;
template SharpenRowFn<uint16_t> SharpenRow;

}  // namespace pixtune::enhance
