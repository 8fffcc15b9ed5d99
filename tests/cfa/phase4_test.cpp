// CFA_NH and the half-size output for the cell R B / G G.
#include "nh_model.h"

namespace pixtune::cfa {
namespace {

using test::Image;

TEST(Phase4, RestoresARamp) {
    const Picture ramp = Paint(30, 20, [](int x, int y) {
        return Color{20 + 2 * x + y, 60 + x + 3 * y, 230 - 3 * x - y};
    });
    const Picture picture = Demosaic({kMethodNH, kPhaseRbgg}, Sample(ramp, kPhaseRbgg));
    // The mirrored margin bends the ramp, so the outer 4 pixels are not compared. No channel of
    // the ramp reaches 0 or 255, so clamping plays no part.
    EXPECT_TRUE(test::SameSamples(picture.View().Inset(4), ramp.View().Inset(4)));
}

TEST(Phase4, MatchesTheModelInBothOrdersOnEveryPath) {
    for (const KRAISP_DATA_TYPE output : {kRgb8, kBgr8}) {
        for (const Filter filter : {kFilterNone, kFilterSmoothGreen}) {
            const Options options{kMethodNH, kPhaseRbgg, 8, output, filter};
            const KRAISP_SIZE size = output == kRgb8 ? KRAISP_SIZE{71, 21} : KRAISP_SIZE{12, 12};
            // For this phase the model has no path-dependent rounding without denoising, so all
            // paths must give the same samples.
            ForEachNoise(size, 8, [&](const Mosaic& mosaic) {
                test::ForEachCpuPath([&](CpuPath path) {
                    EXPECT_TRUE(
                        SameSamples(Demosaic(options, mosaic), ModelNh(options, path, mosaic)));
                });
            });
        }
    }
}

// Source rows `stride` samples apart decide how far apart the output's rows lie, (stride / 2) x 3
// bytes, but the source's rows are read without gaps. An odd last row and column are dropped.
template <class T>
void ExpectCellMeans(int depth, int largestSample, KRAISP_SIZE size, int stride, int outStride) {
    const Mosaic mosaic = Mosaic::Random(size.nWidth, size.nHeight, 0, largestSample);
    const auto input = Image<T>::Generate(size.nWidth, size.nHeight,
                                          [&](int x, int y) { return mosaic.At(x, y); });
    const KRAISP_SIZE half{size.nWidth / 2, size.nHeight / 2};
    // The buffer is as wide as the output stride and not as the picture: a stride of 45 bytes
    // holds 15 pixels, of which 13 are written for a source 27 wide.
    const Image<uint8_t, 3> output(outStride / 3, half.nHeight);
    KRAISP_IMAGE source = input.Describe(kMono8);
    // Only the described stride changes, while the samples stay dense. Reading rows by this stride
    // would shift every row after the first.
    source.nStride[0] = stride;
    // The caller supplies just the plane, and the call must fill in the stride and size that are
    // checked below.
    KRAISP_IMAGE destination{.pPlane = {output.Data()}};

    // Smoothing is requested here but left out of the model's options, so the comparison fails if
    // it has any effect.
    Demosaicer demosaicer({kMethodNH, kPhaseRbgg, depth, kRgb8, kFilterSmoothGreen}, mosaic.Size());
    ASSERT_EQ(demosaicer.Process(kProcessHalfSize, KRACFA_IMAGE_PARAM{&source},
                                 KRACFA_IMAGE_PARAM{&destination}),
              kOk);
    EXPECT_EQ(destination.nStride[0], outStride);
    EXPECT_EQ(destination.Size(), half);

    // Deeper samples are modelled with 16-bit output so that the mean is taken before the
    // reduction to 8 bits.
    const Picture full = ModelNh({kMethodNH, kPhaseRbgg, depth, depth == 8 ? kRgb8 : kRgb16},
                                 CpuPath::kPortable, mosaic);
    const Picture expected = Picture::Generate(half.nWidth, half.nHeight, [&](int x, int y, int c) {
        const auto pair = [&](int row) {
            return full.At(2 * x, row, c) + full.At(2 * x + 1, row, c);
        };
        // The limit applies to the mean and not to its four terms. At 12 bits, 9000 with three
        // times 1000 averages to 3000 and gives 187, while limiting 9000 first would give 110.
        return std::min((pair(2 * y) + pair(2 * y + 1)) / 4, MaxSample(depth)) >> (depth - 8);
    });
    EXPECT_TRUE(test::SameSamples(PlaneOf<uint8_t, 3>(destination), expected.View()));
}

TEST(HalfSize, AveragesEachWholeCellWithoutSmoothing) {
    ExpectCellMeans<uint8_t>(8, 255, {27, 41}, 30, 45);
    ExpectCellMeans<uint16_t>(12, 4095, {27, 41}, 30, 45);
    // Samples of up to 9000 exceed the 12-bit maximum of 4095, which puts the limit on the mean to
    // use.
    ExpectCellMeans<uint16_t>(12, 9000, {27, 41}, 30, 45);
    ExpectCellMeans<uint8_t>(8, 255, {13, 13}, 13, 18);
    ExpectCellMeans<uint16_t>(12, 4095, {13, 13}, 13, 18);
}

TEST(HalfSize, RefusesOtherSettingsAndSmallImages) {
    const Mosaic mosaic(12, 12);
    const auto run = [&](const Options& options, int width = 12, bool withPlane = true) {
        KRAISP_IMAGE source = DenseImage(kMono8, {width, 12}, mosaic.Data());
        // Source and destination share one buffer, as only the status is examined.
        KRAISP_IMAGE destination{.pPlane = {withPlane ? mosaic.Data() : nullptr}};
        return Demosaicer(options, mosaic.Size())
            .Process(kProcessHalfSize, KRACFA_IMAGE_PARAM{&source},
                     KRACFA_IMAGE_PARAM{&destination});
    };
    // Both the width and the missing plane are wrong here, so this also fixes that the size is
    // checked first.
    EXPECT_EQ(run({}, 11, false), kErrImageSize);
    EXPECT_EQ(run({}, 12, false), kErrImageNull);
    EXPECT_EQ(run({kMethodNH, kPhaseRggb}), kErrArgument);
    for (int method = 0; method <= kLastMethod; ++method) {
        // The methods from `kMethodNH` up to the last are served alike, and those below it are
        // refused.
        const Status served = method >= kMethodNH ? kOk : kErrArgument;
        EXPECT_EQ(run({static_cast<DemosaicMethod>(method), kPhaseRbgg}), served) << method;
    }
    EXPECT_EQ(run({kMethodNH, kPhaseRbgg, 10}), kErrArgument);
    EXPECT_EQ(run({kMethodNH, kPhaseRbgg, 8, kBgr8}), kErrArgument);
}

TEST(HalfSize, RefusesAStrideWhoseOutputStrideOverflows) {
    const Mosaic mosaic(12, 12);
    KRAISP_IMAGE source = mosaic.Describe(kMono8);
    source.nStride[0] = 1431655766;  // half of it, times 3, is 2^31 + 1
    KRAISP_IMAGE destination{.pPlane = {mosaic.Data()}};
    Demosaicer demosaicer({kMethodNH, kPhaseRbgg}, mosaic.Size());
    EXPECT_EQ(demosaicer.Process(kProcessHalfSize, KRACFA_IMAGE_PARAM{&source},
                                 KRACFA_IMAGE_PARAM{&destination}),
              kErrOverflow);
    // The refusal must come before the destination is described, so its stride is still 0.
    EXPECT_EQ(destination.nStride[0], 0);
}

}  // namespace
}  // namespace pixtune::cfa
