// An instance of the rescaling library, driven through one of its resamplers.
#pragma once

#include "kraisp_superres.h"
#include "resample_job.h"
#include "support/image.h"
#include "support/library.h"

namespace pixtune::superres {

using Library =
    test::Library<KRAISP_SUPERRES_CREATE_PARAM, SuperResContext, KRAISP_SUPERRES_GetMemSize,
                  KRAISP_SUPERRES_Create, KRAISP_SUPERRES_SetConfig, KRAISP_SUPERRES_Process>;

// Pairs the process type that prepares a resampler with the one that runs it; the first must come
// before the second on the same instance.
struct Resampler {
    ProcessType init;
    ProcessType resample;
};
inline constexpr Resampler kFourTap{kProcessInit4Tap, kProcessResample4Tap};
inline constexpr Resampler kByDistance{kProcessInitFixed, kProcessResampleFixed};
inline constexpr Resampler kByPhase{kProcessInitQ11, kProcessResampleQ11};
inline constexpr Resampler kResamplers[] = {kFourTap, kByDistance, kByPhase};

class Rescaler : public Library {
public:
    // The scale is in thousandths, source over output: 1500 turns 100 columns into 66.
    Rescaler(KRAISP_SIZE maxSize, int scale, Interpolation method = kBicubic, int threads = 1)
        : Library({maxSize.nWidth, maxSize.nHeight, kEnableRescale, threads}), scale_(scale) {
        Set(kKeyScale, scale);
        Set(kKeyInterMethod, method);
    }

    Status Init(Resampler resampler, const KRAISP_SUPERRES_IN& in) {
        // Clears what the last init reported and points it at this object's own table, which a
        // by-phase init fills.
        info = {.pTable = phaseTable};
        return Process(resampler.init, in, info);
    }

    // Inits and resamples, into an image of exactly the size due.
    template <class T, int Channels>
    test::Image<T, Channels> Run(Resampler resampler, const test::Image<T, Channels>& src,
                                 std::optional<KRAISP_ROI_RECT> region = std::nullopt) {
        const KRAISP_DATA_TYPE type = Channels == 3 ? kRgb8 : sizeof(T) == 1 ? kMono8 : kMono12;
        const KRAISP_SUPERRES_IN in{
            src.Describe(type), region.value_or(KRAISP_ROI_RECT{0, 0, src.Width(), src.Height()})};
        // At unit scale the region keeps its exact size, odd sides included; other scales go
        // through ScaledSize.
        const KRAISP_SIZE size = scale_ == 1000 ? in.roi.Size() : ScaledSize(in.roi.Size(), scale_);
        test::Image<T, Channels> dst(size.nWidth, size.nHeight);
        // Only the plane pointer is given. Type, size and stride are filled in by the resampling
        // call and checked below.
        KRAISP_SUPERRES_OUT out{{.pPlane = {dst.Data()}}};
        EXPECT_EQ(Init(resampler, in), kOk);
        EXPECT_EQ(Process(resampler.resample, in, out), kOk);
        EXPECT_EQ(out.image.enDataType, type);
        EXPECT_EQ(out.image.Size(), size);
        // The stride counts samples, not bytes, so 16-bit images have the same stride as 8-bit
        // ones.
        EXPECT_EQ(out.image.nStride[0], size.nWidth * Channels);
        return dst;
    }

    KRAISP_SUPERRES_Q11_INFO info{};
    // Room for the largest table: 100 phases, as at scale 1010, and one closing entry, each of
    // four weights.
    int16_t phaseTable[101][4]{};

private:
    int scale_;
};

}  // namespace pixtune::superres
