// No process call allocates, not even the first of a new instance.
#include <functional>

#include "fixture.h"
#include "support/allocations.h"

namespace pixtune::cfa {
namespace {

constexpr KRAISP_SIZE kSize{40, 14};

// Buffers large enough for every format, and a call that the counting brackets alone.
class CountedCall {
public:
    // Building the instance may allocate; that happens before the first reading of the counter.
    explicit CountedCall(const Options& options) : demosaicer_(options, kSize) {}

    // The allocations that process type `type` makes, with `in` given a source of `sourceType`.
    template <class In>
    int Count(uint32_t type, In in, KRAISP_DATA_TYPE sourceType = kBayerRg12) {
        // Both images are set up before counting starts. The parameter block was passed by value,
        // so pointing it at this local source leaves the caller's copy alone.
        KRAISP_IMAGE source = DenseImage(sourceType, kSize, input_.Data());
        KRAISP_IMAGE destination{
            .pPlane = {output_[0].Data(), output_[1].Data(), output_[2].Data()}};
        in.pImage = &source;
        KRACFA_IMAGE_PARAM out{&destination};
        const int before = test::Allocations();
        const Status status = demosaicer_.Process(type, in, out);
        // Read before the status is checked, so that nothing the test framework allocates is
        // counted.
        const int made = test::Allocations() - before;
        EXPECT_EQ(status, kOk) << type;
        return made;
    }

private:
    Demosaicer demosaicer_;
    // Three samples per pixel across, enough for packed colour sources as well as for a mosaic.
    Mosaic input_ = Mosaic::Random(3 * kSize.nWidth, kSize.nHeight, 0, 255);
    // Four 16-bit channels per pixel hold the widest packed output, and the three separate images
    // serve as planes for planar output.
    test::Image<uint16_t, 4> output_[3] = {{kSize.nWidth, kSize.nHeight},
                                           {kSize.nWidth, kSize.nHeight},
                                           {kSize.nWidth, kSize.nHeight}};
};

TEST(ProcessCall, AllocatesNothingOnAnyPathOrThreadCount) {
    const std::vector<uint32_t> curve(kNoiseCurvePoints, 64);
    // The first stage applies just an identity matrix; the second adds gamma and a colour cube, so
    // both a short and a long colour path are counted.
    const KRACFA_COLOR_STAGE_PARAM stages[] = {
        {.fCCMat = {1, 0, 0, 0, 1, 0, 0, 0, 1}, .enCCMType = kMatrixFloat},
        {.fCCMat = {1, 0, 0, 0, 1, 0, 0, 0, 1},
         .enCCMType = kMatrixFloat,
         .enGammaType = kGammaSrgbEncode,
         .pCLUT = kIdentityCubes,
         .nCLUTScale = 256,
         .nCLUTSize = 2,
         .nCLUTEnable = 1},
    };
    for (const int threads : {1, 3}) {
        test::ForEachCpuPath([&](CpuPath) {
            for (const DemosaicMethod method :
                 {kMethodNearest, kMethodBilinear, kMethodH, kMethodNH}) {
                for (const auto& [depth, output] : {std::pair{8, kRgb8}, std::pair{8, kBgra8},
                                                    std::pair{12, kBgr16}, std::pair{16, kRgba8}}) {
                    // A new CountedCall is made for each expectation below, so the call counted is
                    // the first one of its instance.
                    const Options options{method, kPhaseGbrg, depth, output, kFilterNone, threads};
                    EXPECT_EQ(CountedCall(options).Count(kProcessDemosaic, KRACFA_IMAGE_PARAM{}), 0)
                        << options;
                    for (const KRACFA_COLOR_STAGE_PARAM& stage : stages) {
                        EXPECT_EQ(CountedCall(options).Count(kProcessDemosaicColor, stage), 0)
                            << options;
                    }
                    const KRACFA_DDS_PARAM dds{.pNoiseCurve = curve.data(), .PointNum = 256};
                    EXPECT_EQ(CountedCall(options).Count(kProcessDds, dds), 0) << options;
                }
            }
            // The loop above uses a single Bayer phase, so the RBGG layout gets its own calls,
            // here with green smoothing on.
            const Options rbgg{kMethodNH, kPhaseRbgg, 8, kRgb8, kFilterSmoothGreen, threads};
            EXPECT_EQ(CountedCall(rbgg).Count(kProcessDemosaic, KRACFA_IMAGE_PARAM{}), 0);
            EXPECT_EQ(CountedCall(rbgg).Count(kProcessHalfSize, KRACFA_IMAGE_PARAM{}), 0);
            // These conversions read packed colour instead of a mosaic, so only the thread count
            // is chosen and the source type is passed to Count.
            const Options packed{.threads = threads};
            for (const KRAISP_DATA_TYPE type : {kRgb8, kBgr8}) {
                EXPECT_EQ(CountedCall(packed).Count(kProcessRgbToMono, KRACFA_IMAGE_PARAM{}, type),
                          0);
                EXPECT_EQ(
                    CountedCall(packed).Count(kProcessPackedToPlanar, KRACFA_IMAGE_PARAM{}, type),
                    0);
            }
        });
    }
}

}  // namespace
}  // namespace pixtune::cfa
