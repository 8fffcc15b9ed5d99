// Purple-fringing correction, against a definition worked pixel by pixel.
#include <numeric>

#include "fixture.h"
#include "fringe/purple_fringe.h"
#include "runtime/plane_copy.h"

namespace pixtune::color {
namespace {

using View = Plane<const uint8_t, 3>;

// Reflects about the edge sample without repeating it: for size 9, -1 becomes 1 and 9 becomes 7.
// It folds only once, so a position may lie at most size - 1 beyond either edge.
int Mirror(int at, int size) {
    return at < 0 ? -at : std::min(at, 2 * (size - 1) - at);
}

// Mirroring leaves a coordinate unchanged exactly when it lies within the image, so this doubles
// as a bounds check.
bool Inside(View image, int x, int y) {
    return x == Mirror(x, image.width) && y == Mirror(y, image.height);
}

const uint8_t* Mirrored(View image, int x, int y) {
    return image.Pixel(Mirror(x, image.width), Mirror(y, image.height));
}

bool Flagged(View image, int x, int y, int threshold) {
    const auto onEdge = [&](int u, int v) {
        const auto g = [&](int dx, int dy) {
            // The centre is folded back first and its neighbours after it, so a position outside
            // the image takes the gradient of the pixel it mirrors. Only green is read, so red and
            // blue never decide what is flagged.
            return Mirrored(image, Mirror(u, image.width) + dx, Mirror(v, image.height) + dy)[1];
        };
        const int across = g(1, -1) + 2 * g(1, 0) + g(1, 1) - g(-1, -1) - 2 * g(-1, 0) - g(-1, 1);
        const int down = g(-1, 1) + 2 * g(0, 1) + g(1, 1) - g(-1, -1) - 2 * g(0, -1) - g(1, -1);
        // The comparison is strict, so a flat area is not an edge even at threshold 0.
        return std::abs(across) + std::abs(down) > threshold;
    };
    int edges = 0;
    for (int i = 0; i < 9; ++i) edges += onEdge(x + i % 3 - 1, y + i / 3 - 1) ? 1 : 0;
    // A pixel that is not on an edge itself is still flagged when at least six of its eight
    // neighbours are.
    return onEdge(x, y) || edges >= 6;
}

int MedianOfWindow(View image, View corrected, int x, int y, int side, int channel) {
    std::vector<int> differences;
    for (int v = y - side / 2; v <= y + side / 2; ++v) {
        for (int u = x - side / 2; u <= x + side / 2; ++u) {
            // Pixels above and to the left already hold their corrected colours and feed into this
            // median, so the result depends on visiting pixels row by row, left to right.
            // Positions outside the image mirror into the uncorrected source instead.
            const uint8_t* pixel = Mirrored(Inside(image, u, v) ? corrected : image, u, v);
            differences.push_back(pixel[channel] - pixel[kGreen]);
        }
    }
    std::sort(differences.begin(), differences.end());
    // An odd side gives an odd number of differences, so this is the true middle: index 4 of 9 for
    // a window of 3.
    return differences[differences.size() / 2];
}

float MeanOfWindow(View image, int x, int y, int side, int channel) {
    // Windows of 5 and 7 drop the positions outside the image; the other sizes mirror them and so
    // always average side * side samples.
    const bool cut = side == 5 || side == 7;
    int sum = 0;
    int count = 0;
    for (int v = y - side / 2; v <= y + side / 2; ++v) {
        for (int u = x - side / 2; u <= x + side / 2; ++u) {
            if (cut && !Inside(image, u, v)) continue;
            sum += Mirrored(image, u, v)[channel];
            ++count;
        }
    }
    if (!cut) return static_cast<float>(sum) / count;
    // Near the left and right borders both operands are integers, so the mean loses its fraction:
    // a sum of 14 over 15 samples gives 0.
    if (x < side / 2 || x >= image.width - side / 2) return sum / count;
    // The factor is that of a full window even where the top or bottom rows are cut off. Expected
    // uses the ratio of two such means, so the factor cancels there, apart from rounding.
    return sum * (side == 5 ? 0.04F : 0.020408163F);
}

Image8 Expected(const Image8& whole, const KRAISP_ROI_RECT& region,
                const FringeSettings& settings) {
    Image8 expected(whole.Width(), whole.Height());
    // The copy gives unflagged pixels, and those outside the region, their final values. It also
    // supplies the median with source colours for pixels not yet visited.
    CopyRows(whole.View(), expected.View());
    // Cropping comes before any filtering, so windows mirror at the region's border and never read
    // the picture around it.
    const View image = whole.View().Crop(region);
    const Plane<uint8_t, 3> result = expected.View().Crop(region);
    const int side = settings.KernelSize;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (!Flagged(image, x, y, settings.EdgeThreshold)) continue;
            const int green = image.Pixel(x, y)[kGreen];
            for (const int c : {kRed, kBlue}) {
                uint8_t& sample = result.Pixel(x, y)[c];
                if (settings.MethodType == kChromaDenoise) {
                    sample =
                        std::clamp(green + MedianOfWindow(image, result, x, y, side, c), 0, 255);
                } else if (green > 0) {
                    // The tiny addend matters when the integer mean is 0 although this pixel's
                    // green is not. Green 1 among zeros then gives a gain of 2^23 instead of a
                    // division by zero, and the cap below brings the product to 255 at most.
                    const float gain = green / (MeanOfWindow(image, x, y, side, kGreen) + 0x1p-23F);
                    // The means read only the source, so this method, unlike the median, does not
                    // depend on the order of the pixels. Storing the sample truncates it.
                    sample = std::min(MeanOfWindow(image, x, y, side, c) * gain, 255.0F);
                }
            }
        }
    }
    return expected;
}

void Configure(Instance& instance, const FringeSettings& settings) {
    instance.Set(kKeyKernelSize, settings.KernelSize);
    instance.Set(kKeyMethodType, settings.MethodType);
    instance.Set(kKeyEdgeThreshold, settings.EdgeThreshold);
}

Image8 Correct(Instance& instance, const Image8& image, const KRAISP_ROI_RECT& region) {
    Image8 result(image.Width(), image.Height());
    // Only the plane pointer is given; the stage has to fill in the size and type, which the
    // checks after the call confirm.
    KRAISP_COLOR_PFC_OUT out{{.pPlane = {result.Data()}}};
    // The pixels are passed as BGR without being swapped, because the correction treats red and
    // blue alike.
    EXPECT_EQ(instance.Process(kProcessPurpleFringe,
                               KRAISP_COLOR_PFC_IN{image.Describe(kBgr8), region}, out),
              kOk);
    EXPECT_EQ(out.stImage.Size(), image.Size());
    EXPECT_EQ(out.stImage.enDataType, kBgr8);
    return result;
}

TEST(Fringe, RemovesAPurpleLineFromAStep) {
    const auto step = [](int x, int) { return x < 16 ? 40 : 200; };
    const auto image = Image8::Generate(32, 16, step);
    for (int y = 0; y < 16; ++y) image.At(16, y, kRed) = image.At(16, y, kBlue) = 240;
    Instance instance(1, image.Size());

    // The values follow from a window of 5. At x = 15 the mean green is 104 and the mean red 112,
    // so 40 / 104 * 112 = 43.08 gives 43. At x = 16 they are 136 and 144, and 200 / 136 * 144 =
    // 211.8 gives 211.
    const auto softened = Image8::Generate(32, 16, [&](int x, int y, int c) {
        return c == kGreen ? step(x, y) : x == 15 ? 43 : x == 16 ? 211 : step(x, y);
    });
    EXPECT_TRUE(SameSamples(Correct(instance, image, {0, 0, 32, 16}), softened));
    // The line fills only one column of the window, so most differences from green are 0 and so is
    // the median: red and blue fall back to green.
    instance.Set(kKeyMethodType, kChromaDenoise);
    EXPECT_TRUE(
        SameSamples(Correct(instance, image, {0, 0, 32, 16}), Image8::Generate(32, 16, step)));
}

TEST(Fringe, MatchesTheDefinitionOnEveryPathAndThreadCount) {
    struct Case {
        KRAISP_SIZE size;
        KRAISP_ROI_RECT region;
        int max;
        int threshold;
    };
    // The first region is exactly as large as the widest window. The third is offset within its
    // image, and its samples of 0 to 2 bring up zero greens and means that truncate to 0.
    const Case cases[] = {
        {{9, 9}, {0, 0, 9, 9}, 255, 0},
        {{65, 21}, {0, 0, 65, 21}, 255, 300},
        {{50, 30}, {3, 5, 33, 17}, 2, 3},
        {{1030, 10}, {0, 0, 1030, 9}, 255, 350},  // wider than a tile
    };
    for (const Case& test : cases) {
        const auto image = Image8::Random(test.size.nWidth, test.size.nHeight, 0, test.max);
        Instance single(1, test.size);
        Instance pooled(5, test.size);
        for (const int method : {kChromaDenoise, kDropSaturation}) {
            for (const int side : {3, 5, 7, 9}) {
                SCOPED_TRACE(testing::Message() << "method " << method << ", window " << side);
                const FringeSettings settings{side, method, test.threshold};
                const Image8 expected = Expected(image, test.region, settings);
                // Settings belong to an instance, so both need them. The pooled one runs once at
                // the default CPU path, the single-threaded one on each path.
                Configure(single, settings);
                Configure(pooled, settings);
                EXPECT_TRUE(SameSamples(Correct(pooled, image, test.region), expected));
                test::ForEachCpuPath([&](CpuPath) {
                    EXPECT_TRUE(SameSamples(Correct(single, image, test.region), expected));
                });
            }
        }
    }
}

TEST(Fringe, TakesTheLargestWindowOnBrightPixels) {
    // The window is as wide as the image, so mirroring reaches 50 pixels past each border. Sums of
    // up to 101 * 101 * 255 = 2601255 go far beyond 16 bits.
    const auto image = Image8::Random(101, 101, 200, 255);
    Instance instance(1, image.Size());
    for (const int method : {kChromaDenoise, kDropSaturation}) {
        const FringeSettings settings{101, method, 230};
        Configure(instance, settings);
        const Image8 expected = Expected(image, {0, 0, 101, 101}, settings);
        // Guards against a threshold that flags nothing, with which the comparison below would
        // pass without any correction.
        EXPECT_FALSE(SameSamples(expected, image));
        EXPECT_TRUE(SameSamples(Correct(instance, image, {0, 0, 101, 101}), expected));
    }
}

TEST(Fringe, CorrectsPlanarImagesAndInPlace) {
    const auto image = Image8::Random(40, 20, 0, 255);
    const KRAISP_ROI_RECT region{4, 2, 30, 12};
    const Image8 expected = Expected(image, region, {5, kDropSaturation, 180});
    Instance instance(1, image.Size());

    // Places the three channels one below the other as 20-row blocks, so that a single 40 by 60
    // image holds all the planes.
    const auto stack = [](const Image8& pixels) {
        return test::Image<uint8_t>::Generate(
            40, 60, [&](int x, int y) { return pixels.At(x, y % 20, y / 20); });
    };
    const auto describe = [](const test::Image<uint8_t>& planes) {
        return KRAISP_IMAGE{
            kRgb8Planar, 40, 20, {40}, {&planes.At(0, 0), &planes.At(0, 20), &planes.At(0, 40)}};
    };
    const auto planes = stack(image);
    const test::Image<uint8_t> result(40, 60);
    EXPECT_EQ(instance.Process(kProcessPurpleFringe, KRAISP_COLOR_PFC_IN{describe(planes), region},
                               KRAISP_COLOR_PFC_OUT{describe(result)}),
              kOk);
    EXPECT_TRUE(SameSamples(result, stack(expected)));

    // Source and destination are the same memory. This runs last because it overwrites the image
    // from which the planes and the expected result were made.
    EXPECT_EQ(
        instance.Process(kProcessPurpleFringe, KRAISP_COLOR_PFC_IN{image.Describe(kRgb8), region},
                         KRAISP_COLOR_PFC_OUT{image.Describe(kRgb8)}),
        kOk);
    EXPECT_TRUE(SameSamples(image, expected));
}

TEST(Fringe, RefusesBadRecordsWithoutWriting) {
    const auto image = Image8::Flat(16, 16, 0);
    const Image8 result(16, 16);
    Instance instance(1, image.Size());
    // A window of 9 just fits the 9 by 9 region, so cutting the region's height to 8 is enough for
    // a kernel size error.
    instance.Set(kKeyKernelSize, 9);
    const KRAISP_COLOR_PFC_IN valid{image.Describe(kRgb8), {1, 1, 9, 9}};
    KRAISP_COLOR_PFC_OUT out{result.Describe(kRgb8)};
    ExpectRefusals(instance, kProcessPurpleFringe, valid, out,
                   {{kErrDataType, [](auto& in) { in.stImage.enDataType = kRgb16; }},
                    {kErrImageNull, [](auto& in) { in.stImage.enDataType = kRgb8Planar; }},
                    {kErrImageSize, [](auto& in) { in.stImage.nHeight = 17; }},
                    {kErrImageSize, [](auto& in) { in.stImage.nWidth = 7; }},
                    {kErrImageStride, [](auto& in) { in.stImage.nStride[0] += 4; }},
                    {kErrRegion, [](auto& in) { in.stROI.nWidth = 7; }},
                    {kErrRegion, [](auto& in) { in.stROI.nY = 8; }},
                    {kErrKernelSize, [](auto& in) { in.stROI.nHeight = 8; }},
                    // Two faults at once give the status of the earlier check.
                    {kErrDataType,
                     [](auto& in) {
                         // The pairs fix the order of the checks: type, then plane pointers, then
                         // size, and stride before region.
                         in.stImage.enDataType = kRgb16;
                         in.stImage.pPlane[0] = nullptr;
                     }},
                    {kErrImageNull,
                     [](auto& in) {
                         in.stImage.enDataType = kRgb8Planar;
                         in.stImage.nHeight = 17;
                     }},
                    {kErrImageStride, [](auto& in) {
                         in.stImage.nStride[0] += 4;
                         in.stROI.nWidth = 7;
                     }}});
    // An even window is refused when the stage runs, even though the record itself is the valid
    // one.
    instance.Set(kKeyKernelSize, 4);
    EXPECT_EQ(instance.Process(kProcessPurpleFringe, valid, out), kErrKernelSize);
    EXPECT_TRUE(Unwritten(result));
}

}  // namespace
}  // namespace pixtune::color
