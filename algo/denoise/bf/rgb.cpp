// BF on RGB images: each channel of the working colour space is filtered on its own.
#include <algorithm>

#include "bf/bf.h"
#include "bf/channel_filter.h"
#include "bf/scratch.h"
#include "mirror.h"

namespace pixtune::denoise {
namespace {

using noise_filter::kRayBorder;

// A strip's floats stay in the cache from one conversion to the other.
constexpr int kStripRows = 16;

// Channel 0 takes the luma correction and strength, and channels 1 and 2 share the chroma ones.
// The noise curve is separate for all three.
ChannelFilter MakeChannelFilter(const DenoiseJob& job, const DenoiseBfParam& param, int channel) {
    const bool luma = channel == 0;
    const auto levels = noise_filter::NoiseLevels::Scaled(
        job.curves[channel], luma ? param.nNoiseCorrectLum : param.nNoiseCorrectChrom);
    ChannelFilter filter{
        .curveOffset = CurveOffset(channel),
        .strength = static_cast<float>(luma ? param.nStrengthLum : param.nStrengthChrom)};
    // The levels are converted once here, so the filter can compare them with float spreads
    // without a conversion for each pixel.
    for (int i = 0; i < kCurvePoints; ++i) filter.levels[i] = static_cast<float>(levels[i]);
    return filter;
}

// The two RowsOf overloads let FilterStrips handle packed and planar images with the same code.
template <class T>
Plane<T, kColorChannels> RowsOf(Plane<T, kColorChannels> packed, int first, int count) {
    return packed.Rows(first, count);
}

template <class T>
ColorPlanes<T> RowsOf(ColorPlanes<T> planes, int first, int count) {
    // The array is a copy, so this narrows the views for one strip and leaves the caller's planes
    // as they were.
    for (Plane<T>& plane : planes) plane = plane.Rows(first, count);
    return planes;
}

// Every strip passes through the first rows of the float planes.
template <class Padded, class Destination>
void FilterStrips(const DenoiseJob& job, const DenoiseBfParam& param, const BfRgbScratch& scratch,
                  const Padded& padded, const Destination& dst) {
    const CpuPath path = CurrentCpuPath();
    // Chosen once for the image, so all strips and channels go through the same form of the
    // filter.
    const auto filterChannel =
        path == CpuPath::kPortable ? FilterChannel : VectorFilterChannel(path);
    std::array<ChannelFilter, kColorChannels> filters;
    for (int c = 0; c < kColorChannels; ++c) filters[c] = MakeChannelFilter(job, param, c);

    // A height of 40 gives strips of 16, 16 and 8 rows.
    for (int first = 0; first < job.source.nHeight; first += kStripRows) {
        const int count = std::min(kStripRows, job.source.nHeight - first);
        // Row `first` of the padded image lies kRayBorder rows above row `first` of the source, so
        // this range is the strip with its border above and below. Neighbouring strips share
        // border rows, which are converted again because the float planes are overwritten each
        // time.
        ConvertFromRgb(param.nColorSpace, RowsOf(padded, first, count + 2 * kRayBorder),
                       scratch.channels);
        for (int c = 0; c < kColorChannels; ++c) {
            // The float planes are as high as the whole image. Cutting them to `count` rows
            // matters because the filter takes its size from its source.
            filterChannel(scratch.channels[c].Inset(kRayBorder).Rows(0, count), scratch.filtered[c],
                          filters[c]);
        }
        // All three channels must be filtered by now, since each RGB sample is computed from more
        // than one of them.
        ConvertToRgb(param.nColorSpace, scratch.filtered, RowsOf(dst, first, count));
    }
}

// The padded planes lie one after the other in `memory`.
ColorPlanes<const uint8_t> DENOISE_PadPlanes8(const ColorPlanes<const uint8_t>& src,
                                              uint8_t* memory, KRAISP_SIZE paddedSize) {
    ColorPlanes<const uint8_t> padded;
    for (int c = 0; c < kColorChannels; ++c) {
        const auto plane = Plane<uint8_t>::Dense(memory, paddedSize);
        DENOISE_PadImage8(src[c], plane);
        padded[c] = plane;
        // The row after the last is where the next plane begins, so the three together fill the
        // three samples per pixel that the layout reserves.
        memory = plane.Row(plane.height);
    }
    return padded;
}

}  // namespace

void DENOISE_BfRgbPlanar(const DenoiseJob& job, const DenoiseBfParam& param) {
    MemoryPlan plan(job.scratch);
    const BfRgbScratch scratch = DENOISE_BfMonoRgbLayout(plan, job.source.Size());
    // The float channels have the padded size, so channels[0] supplies the size for the 8-bit copy
    // too.
    const auto padded = DENOISE_PadPlanes8(ColorPlanesOf<const uint8_t>(job.source), scratch.padded,
                                           scratch.channels[0].Size());
    FilterStrips(job, param, scratch, padded, ColorPlanesOf<uint8_t>(job.destination));
}

void DENOISE_BfRgbPacked(const DenoiseJob& job, const DenoiseBfParam& param) {
    MemoryPlan plan(job.scratch);
    const BfRgbScratch scratch = DENOISE_BfMonoRgbLayout(plan, job.source.Size());
    // The same memory that holds three planes in the planar form serves here as one plane of
    // three-sample pixels, so both forms need the same scratch.
    const auto padded =
        Plane<uint8_t, kColorChannels>::Dense(scratch.padded, scratch.channels[0].Size());
    DENOISE_PadImageRgb8(job.Source<uint8_t, kColorChannels>(), padded);
    FilterStrips(job, param, scratch, padded.Const(), job.Destination<uint8_t, kColorChannels>());
}

}  // namespace pixtune::denoise
