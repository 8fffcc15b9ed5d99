// What the three resamplers make of images.
#include <gmock/gmock.h>

#include <array>
#include <cmath>
#include <numeric>
#include <vector>

#include "fixture.h"
#include "four_tap.h"
#include "support/cpu.h"

namespace pixtune::superres {
namespace {

using test::Image;
using Mono8 = Image<uint8_t>;
using Mono12 = Image<uint16_t>;
using Rgb8 = Image<uint8_t, 3>;

// Takes two images of equal size, since b is read at the indices of a. The samples are promoted to
// int before the subtraction, so a negative difference does not wrap.
template <class T>
int LargestDifference(const Image<T>& a, const Image<T>& b) {
    int largest = 0;
    for (size_t i = 0; i < a.Samples().size(); ++i) {
        largest = std::max(largest, std::abs(a.Samples()[i] - b.Samples()[i]));
    }
    return largest;
}

TEST(SuperResResample, UnitScaleCopiesTheRegionIntoPackedRows) {
    const KRAISP_ROI_RECT region{3, 2, 11, 9};
    const auto expectCopy = [&](const auto& src) {
        for (const Resampler& resampler : kResamplers) {
            const auto copy = Rescaler(src.Size(), 1000).Run(resampler, src, region);
            EXPECT_TRUE(test::SameSamples(copy.View(), src.View().Crop(region)));
        }
    };
    expectCopy(Mono8::Random(20, 11, 0, 255));
    // Copying does not clip, so values above 4095 must come through, although scaled 12-bit output
    // saturates there.
    expectCopy(Mono12::Random(20, 11, 0, 65535));
    expectCopy(Rgb8::Random(20, 11, 0, 255));
}

// Cut weights can add up to 2047 of 2048 in each direction; 200 * 2047 * 2047 / 2^22 is 199.8,
// which is floored to 199.
TEST(SuperResResample, AFlatRegionLosesAtMostOneLevel) {
    const auto flat = Mono8::Flat(300, 100, 200);
    for (const Resampler& resampler : kResamplers) {
        for (const Interpolation method : {kBicubic, kLanczos}) {
            for (const int scale : {1010, 1500, 2000, 2790}) {
                const auto result = Rescaler(flat.Size(), scale, method).Run(resampler, flat);
                EXPECT_THAT(result.Samples(), testing::Each(testing::AnyOf(199, 200)))
                    << "type " << resampler.resample << ", method " << method << ", " << scale;
            }
        }
    }
}

TEST(SuperResResample, ARampIsSampledAtPixelCentresAndHeldAtTheEdges) {
    const KRAISP_ROI_RECT region{5, 3, 41, 30};
    const auto ramp = Mono12::Generate(50, 40, [](int x, int y) { return 10 * x + 6 * y; });
    for (const int scale : {1130, 2000, 2800}) {
        // Maps an output index to the source position of its centre, relative to the region: at
        // scale 2000, index 0 lies at 0.5. Four taps around pixel v cover v - 1 to v + 2, so v
        // must stay between 1 and side - 3. Positions below 1 are held at 1, and those from side -
        // 2 on fall back to side - 3, for instance from 39 to 38 when the side is 41.
        const auto position = [&](int index, int side) {
            const double exact = (index + 0.5) * scale / 1000 - 0.5;
            return exact >= side - 2 ? side - 3 : std::max(exact, 1.0);
        };
        for (const Resampler& resampler : kResamplers) {
            const auto result = Rescaler(ramp.Size(), scale).Run(resampler, ramp, region);
            const auto exact = Mono12::Generate(result.Width(), result.Height(), [&](int x, int y) {
                return 10 * (5 + position(x, 41)) + 6 * (3 + position(y, 30));
            });
            // The float resampler may be one level off; the fixed-point ones get two because their
            // weights are cut to steps of 1/2048.
            EXPECT_LE(LargestDifference(result, exact), resampler.init == kFourTap.init ? 1 : 2)
                << "type " << resampler.resample << ", " << scale;
        }
    }
}

TEST(SuperResResample, NoColumnOfAWideImageSlipsAPixel) {
    // A triangle wave: an error of one pixel is 100 levels, and rounding is far less.
    const auto wave =
        Mono12::Generate(5000, 8, [](int x, int) { return 100 + 100 * std::abs(x % 40 - 20); });
    // Each resampler is compared with by-distance at the same scale. At 1010 the row has 4950
    // outputs, enough for a small error in the step to add up to a visible shift, and the limit of
    // 6 levels is 0.06 of a pixel on the slopes.
    for (const auto& [resampler, scale] : {std::pair{kFourTap, 1193}, {kByPhase, 1010}}) {
        Rescaler rescaler(wave.Size(), scale);
        EXPECT_LE(LargestDifference(rescaler.Run(resampler, wave), rescaler.Run(kByDistance, wave)),
                  6);
    }
}

TEST(SuperResResample, NoiseFallsAsItWouldByBinning) {
    const auto noise = Mono12::Noisy(600, 500, 2000, 100, 4095);
    for (const int scale : {1200, 1500, 2000, 2800}) {
        const auto result = Rescaler(noise.Size(), scale).Run(kFourTap, noise);
        double squares = 0;
        for (const int sample : result.Samples()) squares += (sample - 2000.0) * (sample - 2000.0);
        const double sigma = std::sqrt(squares / result.Samples().size());
        // Averaging over an area s pixels wide and high divides the deviation by s: at scale 2000
        // the noise of 100 should fall to about 50, so deviation times scale comes back to 100.
        EXPECT_NEAR(sigma * scale / 1000, 100, 2) << scale;
    }
}

TEST(SuperResResample, OvershootAndOversizedSamplesSaturate) {
    const auto expectSaturated = [](const auto& step, int maxSample) {
        for (const Resampler& resampler : kResamplers) {
            // Outputs 48 and 50 lie under the lobes on either side of the step.
            const auto result = Rescaler(step.Size(), 1010, kLanczos).Run(resampler, step);
            // Output 48 lies at 48.485 and uses pixels 47 to 50, so the only bright one has an
            // outer, negative weight and the sum drops below 0. Output 50 lies at 50.505, where
            // the only dark pixel, 49, has the negative weight and the sum exceeds the maximum.
            EXPECT_EQ(result.At(48, 4), 0);
            EXPECT_EQ(result.At(50, 4), maxSample);
        }
    };
    expectSaturated(Mono8::Generate(100, 8, [](int x, int) { return x < 50 ? 0 : 255; }), 255);
    expectSaturated(Mono12::Generate(100, 8, [](int x, int) { return x < 50 ? 0 : 65535; }), 4095);
}

TEST(SuperResResample, ThePatternThatOvershootsMostStillSaturates) {
    // Bright wherever output (500, 500) has a positive weight: its fixed-point sum passes 2^31.
    const auto isInner = [](int at) { return at == 500 || at == 501; };
    // Output 500 lies at 500.5005 and uses pixels 499 to 502 each way, with positive weights at
    // 500 and 501 and negative ones outside. A product of two weights is positive when both are
    // inner or both are outer, which is just where the pattern is bright. A sum that wrapped in 32
    // bits would turn negative and clamp to 0 instead of 255.
    const auto pattern =
        Mono8::Generate(510, 510, [&](int x, int y) { return isInner(x) == isInner(y) ? 255 : 0; });
    EXPECT_EQ(Rescaler(pattern.Size(), 1001, kLanczos).Run(kByDistance, pattern).At(500, 500), 255);
}

// The fixed-point resamplers, evaluated directly: positions in whole thousandths of a pixel,
// weights of the phase rule times 2048 and truncated, sums floored by 22 bits.
class FixedPointModel {
public:
    // Builds only the table that the chosen resampler reads; TapsOf branches on the same flag.
    FixedPointModel(Resampler resampler, Filter filter)
        : byPhase_(resampler.init == kByPhase.init), filter_(filter) {
        if (byPhase_) {
            BuildPhaseTable();
        } else {
            BuildDistanceTable();
        }
    }

    template <class T, int Channels>
    Image<T, Channels> Resample(const Image<T, Channels>& src, KRAISP_ROI_RECT region) const {
        const int maxSample = sizeof(T) == 1 ? 255 : 4095;
        // Cuts to whole pixels and then clears the lowest bit, so sides are even: 57 at scale 1373
        // gives 41, then 40.
        const auto outputs = [&](int side) { return (side * 1000 / filter_.Scale) & ~1; };
        return Image<T, Channels>::Generate(
            outputs(region.nWidth), outputs(region.nHeight), [&](int x, int y, int c) {
                const Taps column = TapsOf(x, region.nWidth);
                const Taps row = TapsOf(y, region.nHeight);
                // Weights of up to about 2048 in both directions times a sample of 5000 pass 2^31,
                // so the sums need 64 bits.
                int64_t sum = 0;
                for (int a = 0; a < 4; ++a) {
                    int64_t rowSum = 0;
                    for (int b = 0; b < 4; ++b) {
                        rowSum += column.weights[b] * src.At(region.nX + column.first + b,
                                                             region.nY + row.first + a, c);
                    }
                    sum += row.weights[a] * rowSum;
                }
                // Both weights carry 11 fraction bits, hence the shift by 22. It rounds negative
                // sums down, not toward zero, and the clamp then makes them 0.
                return std::clamp<int64_t>(sum >> 22, 0, maxSample);
            });
    }

private:
    struct Taps {
        int first;  // the source pixel of the first weight
        std::array<int64_t, 4> weights;
    };

    // Cuts toward zero, so 2/3 becomes 1365 and not 1365.33 rounded; rounding instead would change
    // weights and break the exact match.
    static int16_t Truncated(float weight) {
        return static_cast<int16_t>(static_cast<int32_t>(weight * 2048));
    }

    // Gives (index + 0.5) * scale - 500 in whole thousandths: index 3 at scale 1500 is (7 * 1500 -
    // 1000) / 2 = 4750, or pixel 4.75. An odd scale leaves a half, which the shift drops, so index
    // 0 at 1373 gives 186. Scales start at 1000, so the result is never negative.
    static int64_t PositionOf(int index, int scale) {
        return ((2 * int64_t{index} + 1) * scale - 1000) >> 1;
    }

    // Tap 2 at x0 fills distances 0 to 1 pixel and tap 3 distances 1 to 2. For Lanczos an outer
    // distance takes the mean of tap 3 at x0 and tap 0 at -3 - x0.
    void BuildDistanceTable() {
        // The loop has to count upwards. Distance 1000 is written twice, first as an outer tap at
        // n = -2000 and last as an inner tap at n = -1000, and the inner value is the one that
        // stays.
        for (int n = -2000; n <= -1000; ++n) {
            const float x0 = static_cast<float>(n) / 1000.0F;
            const TapWeights weights = PhaseWeights(x0, filter_);
            const float outer = filter_.InterMethod == kLanczos
                                    ? (weights[3] + PhaseWeights(-3 - x0, filter_)[0]) / 2
                                    : weights[3];
            distances_[n + 2000] = Truncated(weights[2]);
            distances_[n + 3000] = Truncated(outer);
        }
    }

    void BuildPhaseTable() {
        const auto entryAt = [&](float x0) {
            std::array<int16_t, 4> entry{};
            const TapWeights weights = PhaseWeights(x0, filter_);
            for (int tap = 0; tap < 4; ++tap) entry[tap] = Truncated(weights[tap]);
            return entry;
        };
        // After this many outputs the fractions of the positions repeat. Scale 1250 gives 4 of
        // them, 375, 625, 875 and 125, and output 5 is back at 375.
        phaseCount_ = 100 / std::gcd(filter_.Scale / 10, 100);
        // Starts at output 1, so entry i - 1 belongs to output i; TapsOf undoes this shift when it
        // looks up an entry.
        for (int i = 1; i <= phaseCount_; ++i) {
            const auto phase = static_cast<int>(PositionOf(i, filter_.Scale) % 1000);
            phases_.push_back(entryAt(static_cast<float>(-phase - 1000) / 1000.0F));
        }
        // The closing entry, at index phaseCount_, has fraction 0. It serves positions held at an
        // edge and those that fall exactly on a pixel.
        phases_.push_back(entryAt(-1.0F));
    }

    // Turns an output index into its first source pixel and four weights, relative to a region
    // with the given side. Both branches keep the four pixels inside the region by moving
    // positions near an edge to a whole pixel, 1 or side - 3.
    [[nodiscard]] Taps TapsOf(int index, int side) const {
        const int64_t q = PositionOf(index, filter_.Scale);
        if (byPhase_) {
            const auto whole = [&](int64_t v) { return Entry(v, phaseCount_); };
            if (q < 1000) return whole(std::min(1, side - 3));
            const int64_t v = q / 1000;
            if (v > side - 3) return whole(side - 3);
            if (q == v * 1000) return whole(v);
            // The index is at least 1 here: even at the largest scale, 2800, output 0 lies at 900
            // and has returned above.
            return Entry(v, (index - 1) % phaseCount_);
        }
        int64_t v = q / 1000;
        int64_t f = q % 1000;
        // Positions between pixels 0 and 1 also move to pixel 1, and the fraction must go with
        // them, or the weights would belong to a point that is not sampled.
        if (v <= 0) {
            v = 1;
            f = 0;
        }
        if (v > side - 3) {
            v = side - 3;
            f = 0;
        }
        // The taps lie 1 + f before the position, f before it, 1 - f after it and 2 - f after it.
        // A fraction of 250 reads distances 1250, 250, 750 and 1750.
        return {static_cast<int>(v - 1),
                {distances_[1000 + f], distances_[f], distances_[1000 - f], distances_[2000 - f]}};
    }

    [[nodiscard]] Taps Entry(int64_t v, int entry) const {
        const auto& weights = phases_[entry];
        return {static_cast<int>(v - 1), {weights[0], weights[1], weights[2], weights[3]}};
    }

    bool byPhase_;
    Filter filter_;
    // Weights by distance from the sampling point, in thousandths of a pixel from 0 to 2000
    // inclusive.
    std::array<int16_t, 2001> distances_{};
    int phaseCount_ = 0;
    std::vector<std::array<int16_t, 4>> phases_;
};

TEST(SuperResResample, FixedPointFramesMatchADirectIntegerEvaluation) {
    // Odd scales halve an odd number of thousandths in their positions; the phase table takes
    // multiples of 10 only.
    const struct {
        Resampler resampler;
        int scale;
        Interpolation method;
        // The 8 x 8 regions are the smallest accepted and give 2 x 2 outputs, since 8000 / 2799 is
        // 2.
        KRAISP_ROI_RECT region;
    } cases[] = {
        {kByDistance, 1001, kLanczos, {0, 0, 64, 56}},
        {kByDistance, 1373, kBicubic, {3, 2, 57, 41}},
        {kByDistance, 1999, kLanczos, {5, 1, 41, 29}},
        {kByDistance, 2457, kBicubic, {1, 4, 33, 52}},
        {kByDistance, 2799, kLanczos, {50, 40, 8, 8}},
        {kByPhase, 1010, kBicubic, {0, 0, 64, 56}},
        {kByPhase, 1130, kLanczos, {3, 2, 57, 41}},
        {kByPhase, 1250, kBicubic, {5, 1, 41, 29}},
        {kByPhase, 1990, kLanczos, {1, 4, 33, 52}},
        {kByPhase, 2800, kBicubic, {50, 40, 8, 8}},
    };
    const auto mono8 = Mono8::Random(64, 56, 0, 255, 3);
    const auto mono12 = Mono12::Random(64, 56, 0, 5000, 4);  // above 4095 too
    const auto rgb8 = Rgb8::Random(64, 56, 0, 255, 5);
    for (const auto& row : cases) {
        const FixedPointModel model(row.resampler, {row.method, row.scale});
        const auto expectModel = [&](const auto& src) {
            const auto result =
                Rescaler(src.Size(), row.scale, row.method).Run(row.resampler, src, row.region);
            // The match must be exact, so any difference in cutting, edge handling or the choice
            // of entry shows up here.
            EXPECT_TRUE(SameSamples(result, model.Resample(src, row.region)))
                << "type " << row.resampler.resample << ", method " << row.method << ", "
                << row.scale;
        };
        expectModel(mono8);
        expectModel(mono12);
        expectModel(rgb8);
    }
}

// The sums of a flat image lie on the edge between two levels, so they show the order of addition.
TEST(SuperResResample, FloatSumsGoByColumnsExceptInTheLastPackedPixel) {
    constexpr int kSide = 100;
    constexpr float kLevel = 201;
    constexpr Filter kFilter{kBicubic, 1370};
    // Takes the position from the library's own Locate4Tap, so this test judges only the order in
    // which the products are added.
    const auto weightsOf = [&](int index) {
        return PhaseWeights(-1 - Locate4Tap(index, kFilter.Scale, kSide).phase, kFilter);
    };
    const auto flat = Rgb8::Flat(kSide, kSide, kLevel);
    const Rgb8 result = Rescaler(flat.Size(), kFilter.Scale).Run(kFourTap, flat);
    const auto expected = Rgb8::Generate(result.Width(), result.Height(), [&](int x, int y) {
        const TapWeights across = weightsOf(x);
        TapWeights columns{};
        float inReadingOrder = 0;
        // Goes through the 16 products row by row and forms both candidate sums from the same
        // values. Float addition is not associative, so the two can differ in the last bit, which
        // on a flat image may be one whole level.
        for (const float down : weightsOf(y)) {
            for (int tap = 0; tap < kTaps; ++tap) {
                columns[tap] += down * across[tap] * kLevel;
                inReadingOrder += down * across[tap] * kLevel;
            }
        }
        // The brackets are part of the expected result: the four column sums are added in pairs,
        // not one after the other.
        const float byColumns = (columns[0] + columns[1]) + (columns[2] + columns[3]);
        return x == result.Width() - 1 ? inReadingOrder : byColumns;
    });
    EXPECT_TRUE(SameSamples(result, expected));
}

TEST(SuperResResample, ColourImagesAreThreeMonoImages) {
    const auto packed = Rgb8::Random(75, 21, 0, 255);
    const KRAISP_ROI_RECT region{2, 1, 70, 18};
    Rescaler rescaler(packed.Size(), 1700, kLanczos);
    for (const Resampler& resampler : kResamplers) {
        // Besides giving the packed result, this prepares the resampler for the same region and
        // scale, which is why the planar calls below can do without an init.
        const Rgb8 packedResult = rescaler.Run(resampler, packed, region);

        std::vector<Mono8> planes;
        std::vector<Mono8> results;
        KRAISP_SUPERRES_IN in{{kRgb8Planar, 75, 21, {75}}, region};
        KRAISP_SUPERRES_OUT out{};
        for (int c = 0; c < 3; ++c) {
            planes.push_back(
                Mono8::Generate(75, 21, [&](int x, int y) { return packed.At(x, y, c); }));
            // Comes before plane c is set, so it runs with none, one and two of the three planes
            // present, and has to fail each time.
            EXPECT_EQ(rescaler.Process(resampler.resample, in, out), kErrImageNull);
            in.image.pPlane[c] = planes[c].Data();
            out.image.pPlane[c] = results.emplace_back(40, 10).Data();
        }
        ASSERT_EQ(rescaler.Process(resampler.resample, in, out), kOk);
        // The 70 x 18 region at scale 1700 gives 40 x 10. Three planes get a stride, and the
        // unused fourth stays at 0.
        EXPECT_THAT(out.image.nStride, testing::ElementsAre(40, 40, 40, 0));

        for (int c = 0; c < 3; ++c) {
            const Mono8 mono = rescaler.Run(resampler, planes[c], region);
            const auto channel =
                Mono8::Generate(40, 10, [&](int x, int y) { return packedResult.At(x, y, c); });
            // The last packed pixel may add its float products in another order than a mono image
            // does, so it is left out of the exact comparison and only held to within one level
            // below.
            const KRAISP_ROI_RECT butLastColumn{0, 0, 39, 10};
            EXPECT_TRUE(SameSamples(results[c], mono));
            EXPECT_TRUE(test::SameSamples(channel.View().Crop(butLastColumn),
                                          mono.View().Crop(butLastColumn)));
            EXPECT_LE(LargestDifference(channel, mono), 1);
        }
    }
}

// Flat images matter here: their sums lie on the edge between two levels.
template <class Picture>
void ExpectSameOnEveryPath(int maxSample) {
    for (int width = 8; width <= 70; ++width) {
        // The remainder is taken before the sum, so scales stay between 1001 and 2800 and jump
        // about from one width to the next; width 8 gives 1777.
        const int scale = 1001 + width * 997 % 1800;
        Rescaler rescaler({width, 11}, scale, width % 2 == 0 ? kBicubic : kLanczos);
        // Covers the full range, values close to 0, values at the 8-bit limit and a flat image,
        // where a changed order of addition shows most easily.
        for (const auto& [low, high] : {std::pair{0, maxSample}, {0, 2}, {254, 255}, {201, 201}}) {
            const auto src = Picture::Random(width, 11, low, high);
            // Empty on the first path, whose result becomes the reference for the later ones. The
            // source is made once outside, so all paths work on the same samples.
            std::optional<Picture> portable;
            test::ForEachCpuPath([&](CpuPath) {
                Picture result = rescaler.Run(kFourTap, src);
                if (portable) {
                    EXPECT_TRUE(SameSamples(result, *portable)) << scale;
                } else {
                    portable = std::move(result);
                }
            });
        }
    }
}

TEST(SuperResResample, EveryCpuPathGivesTheSameSamples) {
    ExpectSameOnEveryPath<Mono8>(255);
    // Samples above 4095 make every path saturate as well.
    ExpectSameOnEveryPath<Mono12>(5000);
    ExpectSameOnEveryPath<Rgb8>(255);
}

TEST(SuperResResample, ThreadsGiveTheSameSamples) {
    const auto src = Rgb8::Random(131, 203, 0, 255);
    const Rgb8 alone = Rescaler(src.Size(), 1370).Run(kFourTap, src);
    // The result has 203 / 1.37 = 148 rows, which 2 divides evenly and 7 does not.
    for (const int threads : {2, 7}) {
        EXPECT_TRUE(
            SameSamples(Rescaler(src.Size(), 1370, kBicubic, threads).Run(kFourTap, src), alone));
    }
}

}  // namespace
}  // namespace pixtune::superres
