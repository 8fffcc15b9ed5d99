/*
 * Serves the curve for one gain by fetching just the needed stretches of a profile through the
 * caller's read callback. The header is read first, since its count decides how much of the gain
 * and length tables is read. The place of the gain in that directory then decides whether one
 * curve is copied out or two are read and blended. The output length is set last, so a failure
 * leaves it as it was, though the caller's curve buffer may already hold points.
 */
#include "profile/curve_read.h"

#include <span>

#include "profile/checks.h"
#include "profile/gains.h"
#include "runtime/memory_plan.h"

namespace pixtune::denoise {
namespace {

// Fills `values` from the stored profile.
template <class T>
Status Read(const KRAISP_DENOISE_CURVE_READ_IN& in, size_t offset, std::span<T> values) {
    // A short delivery fails like an error code, as the rest of `values` would not come from the
    // profile.
    const int32_t delivered = in.pfnRead(in.pUser, offset, values.data(), values.size_bytes());
    return delivered == static_cast<int32_t>(values.size_bytes()) ? kOk : kErrProfileRead;
}

// Curves lie a full StoredCurve apart, however few points are valid: entry 3 starts at 21760 + 3 *
// 1024 = 24832.
Status ReadCurve(const KRAISP_DENOISE_CURVE_READ_IN& in, int entry, std::span<int32_t> points) {
    return Read(in, kMonoBayerLayout.curveBlockB.offset + entry * sizeof(StoredCurve), points);
}

// What is needed to choose among the curves.
struct Directory {
    // The first `count` elements of both arrays are filled; the rest stay zero.
    int count = 0;
    GainTable gains{};
    std::array<int32_t, kMaxGains> lengths{};
};

Status ReadDirectory(const KRAISP_DENOISE_CURVE_READ_IN& in, Directory& directory) {
    ProfileHeader header{};
    PIXTUNE_TRY(Read(in, kMonoBayerLayout.header.offset, std::span(&header, 1)));
    // Must precede the spans below, which would overrun the 20-element arrays at a count of 21.
    PIXTUNE_TRY(CheckGainCount(header.nGainCount));
    directory.count = header.nGainCount;

    const std::span<float> gains = std::span(directory.gains).first(directory.count);
    const std::span<int32_t> lengths = std::span(directory.lengths).first(directory.count);
    PIXTUNE_TRY(Read(in, kMonoBayerLayout.gains.offset, gains));
    PIXTUNE_TRY(Read(in, kMonoBayerLayout.curveLengths.offset, lengths));
    PIXTUNE_TRY(CheckStoredGains(gains));
    for (const int32_t length : lengths) PIXTUNE_TRY(CheckCurveLength(length));
    return kOk;
}

}  // namespace

Status DENOISE_ProfileCurveForGain(const KRAISP_DENOISE_CURVE_READ_IN& in,
                                   KRAISP_DENOISE_CURVE_READ_OUT& out, MemoryBlock scratch) {
    Directory directory;
    PIXTUNE_TRY(ReadDirectory(in, directory));
    const GainPlace place = LocateGain(std::span(directory.gains).first(directory.count), in.fGain);
    const int upper = place.entry;
    // Only kBetween promises an entry before `upper`. Otherwise both are the same entry and
    // nothing is blended.
    const int lower = place.relation == GainPlace::kBetween ? upper - 1 : upper;

    // As in a profile in memory, the longer of two unequal curves serves as it is.
    const int longer = directory.lengths[lower] > directory.lengths[upper] ? lower : upper;
    const std::span<int32_t> curve(out.pCurve, directory.lengths[longer]);
    if (lower != upper && directory.lengths[lower] == directory.lengths[upper]) {
        const std::span lowerCurve(MemoryPlan(scratch).Take<int32_t>(kCurvePoints), curve.size());
        // BlendCurves overwrites its second argument, so the upper curve goes straight to the
        // caller's buffer and the lower one to scratch.
        PIXTUNE_TRY(ReadCurve(in, lower, lowerCurve));
        PIXTUNE_TRY(ReadCurve(in, upper, curve));
        BlendCurves(lowerCurve, curve, place.fraction);
    } else {
        PIXTUNE_TRY(ReadCurve(in, longer, curve));
    }
    out.nCurveLen = directory.lengths[longer];
    return kOk;
}

}  // namespace pixtune::denoise
