// Demosaicing in a test. Mosaics and pictures are 16-bit whatever their depth, and pictures are
// R, G, B whatever the output: the fixture converts, through buffers set against guard pages.
#pragma once

#include <array>
#include <functional>
#include <ostream>

#include "format.h"
#include "kracfa.h"
#include "support/cpu.h"
#include "support/image.h"
#include "support/library.h"

namespace pixtune::cfa {

using Instance = test::Library<KRACFA_CREATE_PARAM, KRACFA_HANDLE, KRACFA_GetMemSize, KRACFA_Create,
                               KRACFA_SetConfig, KRACFA_Process>;

using Color = std::array<int, 3>;
using Mosaic = test::Image<uint16_t>;
using Picture = test::Image<uint16_t, 3>;

inline constexpr Phase kBayerPhases[] = {kPhaseGrbg, kPhaseGbrg, kPhaseRggb, kPhaseBggr};
inline constexpr int32_t kAllEnabled = kEnableDemosaic | kEnableDds | kEnableConvert;

// A 2 x 2 x 2 colour table that changes nothing: each of its three tables is 256 times its own
// axis.
inline constexpr int32_t kIdentityCubes[] = {0, 0,   0,   0,   256, 256, 256, 256,  //
                                             0, 0,   256, 256, 0,   0,   256, 256,  //
                                             0, 256, 0,   256, 0,   256, 0,   256};

struct Options {
    DemosaicMethod method = kMethodBilinear;
    Phase phase = kPhaseRggb;
    int depth = 8;
    KRAISP_DATA_TYPE output = kRgb8;
    Filter filter = kFilterNone;
    int threads = 1;
    test::Guard guard = test::Guard::kEnd;

    [[nodiscard]] int32_t AlgrDataType() const { return EncodeAlgrDataType(depth, output).value(); }
    [[nodiscard]] Format GetFormat() const { return DecodeAlgrDataType(AlgrDataType()); }
};

std::ostream& operator<<(std::ostream& out, const Options& options);

// Calls `body` with `options` set to every depth, output and Bayer phase in turn.
void ForEachFormatAndPhase(Options options, const std::function<void(const Options&)>& body);

// The channel that a sensor samples at (x, y).
int ChannelAt(Phase phase, int x, int y);

Picture Paint(int width, int height, const std::function<Color(int x, int y)>& colorAt);

// What a sensor of `phase` makes of a scene.
Mosaic Sample(const Picture& scene, Phase phase);

// Calls `body` with mosaics of noise: over the depth's range, near zero, near the maximum, and for
// 10 to 14 bits over all that 16 bits can hold.
void ForEachNoise(KRAISP_SIZE size, int depth, const std::function<void(const Mosaic&)>& body);

// Expects every vector path to give the portable path's picture in every format and phase. The
// sizes take turns, so an odd number of them pairs each with every phase.
void ExpectPathsAgree(DemosaicMethod method, std::initializer_list<KRAISP_SIZE> sizes);

// An instance for images up to `size`, with everything enabled and `options` configured.
class Demosaicer : public Instance {
public:
    Demosaicer(const Options& options, KRAISP_SIZE size);

    // Runs a process type whose in record is `in` with its image set to `mosaic`. Expects success
    // and a fourth channel of 0.
    template <class In = KRACFA_IMAGE_PARAM>
    Picture Run(const Mosaic& mosaic, uint32_t type = kProcessDemosaic, In in = {}) {
        return RunOnBuffers(mosaic, [&](KRAISP_IMAGE& source, KRAISP_IMAGE& destination) {
            in.pImage = &source;
            return Process(type, in, KRACFA_IMAGE_PARAM{&destination});
        });
    }

private:
    Picture RunOnBuffers(const Mosaic& mosaic,
                         const std::function<Status(KRAISP_IMAGE&, KRAISP_IMAGE&)>& process) const;

    Options options_;
};

inline Picture Demosaic(const Options& options, const Mosaic& mosaic) {
    return Demosaicer(options, mosaic.Size()).Run(mosaic);
}

inline Color ColorAt(const Picture& picture, int x, int y) {
    return {picture.At(x, y, 0), picture.At(x, y, 1), picture.At(x, y, 2)};
}

}  // namespace pixtune::cfa
