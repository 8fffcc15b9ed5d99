/*
 * Checks a 4x4 Walsh shrinkage denoiser against a slow reference that follows the definition
 * sample by sample. Defined slides a block of 16 samples, two apart, over the image; Walsh
 * transforms it, ShrinkAsDefined cuts the coefficients and returns a weight, a second Walsh goes
 * back, and the weighted estimates are averaged and mixed with the source. Swwalsh hands the
 * library the same Keys that Defined reads, so both sides work from the same settings. The tests
 * compare whole images and also check how a noise profile turns into the level.
 */
#include <gtest/gtest.h>

#include "denoise/fixture.h"
#include "support/cpu.h"

namespace pixtune::denoise {
namespace {

using test::Curve;
using test::FlatCurve;
using test::Image;
using test::ProfileFile;

// The defaults are neutral: strength 128 takes the whole estimate, sharpen 0 scales kept
// coefficients by 16/16, and noiseCorrect 128 multiplies the level by 1.
struct Keys {
    int strength = 128;
    int sharpen = 0;
    int noiseCorrect = 128;
};

struct Swwalsh : test::Denoiser {
    explicit Swwalsh(KRAISP_SIZE size, const Keys& keys = {})
        : Denoiser(size, kEnableBayerDenoise) {
        Set(kKeyDenoiseMethod, kMethodSwwalsh);
        Set(kKeyBayerDenoiseStrength, keys.strength);
        Set(kKeyBayerSharpenStrength, keys.sharpen);
        Set(kKeyBayerNoiseCorrect, keys.noiseCorrect);
    }
};

// The definition, by matrix products and on whole planes.
using Block = std::array<int64_t, 16>;

// The shift applies to both passes, so a shift of 2 divides by 16 in total, rounding down each
// time. The sign matrix is symmetric and its square is 4 times the identity, so two unshifted
// calls return 16 times the block.
Block Walsh(const Block& in, int shift) {
    constexpr int kSigns[4][4] = {{1, 1, 1, 1}, {1, 1, -1, -1}, {1, -1, -1, 1}, {1, -1, 1, -1}};
    const auto rowsTransposed = [&](const Block& block) {
        Block out{};
        for (int k = 0; k < 16; ++k) {
            // Row k % 4 of the input lands in column k % 4 of the output, so the second pass works
            // on the columns and also restores the orientation.
            for (int i = 0; i < 4; ++i) out[k] += kSigns[k / 4][i] * block[k % 4 * 4 + i];
            out[k] >>= shift;
        }
        return out;
    };
    return rowsTransposed(rowsTransposed(in));
}

// Returns the block's weight.
int ShrinkAsDefined(Block& block, int64_t level, int sharpen) {
    // Coefficient 0 carries the mean: the loop skips it and it counts as kept, so kept runs from 1
    // to 16.
    int kept = 1;
    for (int k = 1; k < 16; ++k) {
        const int64_t limit = k / 4 + k % 4 < 4 ? 2 * level : level;
        const int64_t excess = std::max<int64_t>(0, std::abs(block[k]) - limit / 2);
        // For a limit of 128, magnitudes below 72 are removed, 72 to 87 are halved three times, 88
        // to 103 twice, 104 to 127 once, and from 128 on they stay whole.
        const int halvings = excess < limit / 16 + limit / 8         ? 3
                             : excess < limit / 16 + 2 * (limit / 8) ? 2
                             : excess < limit / 2                    ? 1
                                                                     : 0;
        // At a level below 8 both limits are under 16, so limit / 16 is 0 and nothing is removed,
        // not even a coefficient of 0; the block then gets weight 1.
        const bool removed = excess < limit / 16;
        block[k] = removed ? 0 : ((block[k] >> halvings) * (16 + sharpen)) >> 4;
        kept += removed ? 0 : 1;
    }
    return kept == 1 ? 16 : kept == 2 ? 8 : kept <= 6 ? 4 : kept <= 10 ? 2 : 1;
}

template <class T>
Image<T> Defined(const Image<T>& image, int depth, const Curve& curve, const Keys& keys) {
    const int64_t max = (1 << depth) - 1;
    const auto sums = Image<int64_t>::Flat(image.Width(), image.Height(), 0);
    const auto weights = Image<int64_t>::Flat(image.Width(), image.Height(), 0);
    // The last start is Width() - 9 and a block reaches 6 further, so the last two columns and
    // rows get no estimate, and a side of 8 holds no block.
    for (int y = 0; y < image.Height() - 8; ++y) {
        for (int x = 0; x < image.Width() - 8; ++x) {
            int sum = 0;
            for (int k = 0; k < 25; ++k) sum += image.At(x + k % 5, y + k / 5);
            // The mean is brought to 8 bits to index the curve. The cap at 255 is needed for
            // samples above their depth: 5000 in 12 bits would give index 312.
            const int64_t deviation = curve[std::min(sum / 25 >> (depth - 8), 255)] / 16;

            Block block;
            for (int k = 0; k < 16; ++k) block[k] = image.At(x + k % 4 * 2, y + k / 4 * 2);
            // Eight-bit blocks keep full scale and are divided by 16 after the way back. Deeper
            // ones lose that 16 here, so their coefficients meet the level at a sixteenth of the
            // size.
            block = Walsh(block, depth == 8 ? 0 : 2);
            const int weight =
                ShrinkAsDefined(block, deviation * keys.noiseCorrect / 128, keys.sharpen);
            block = Walsh(block, 0);
            for (int k = 0; k < 16; ++k) {
                const int64_t sample =
                    std::clamp<int64_t>(block[k] / (depth == 8 ? 16 : 1), 0, max);
                sums.At(x + k % 4 * 2, y + k / 4 * 2) += weight * sample;
                weights.At(x + k % 4 * 2, y + k / 4 * 2) += weight;
            }
        }
    }
    return Image<T>::Generate(image.Width(), image.Height(), [&](int x, int y) {
        const int64_t source = image.At(x, y);
        const int64_t estimate = weights.At(x, y) > 0 ? sums.At(x, y) / weights.At(x, y) : source;
        // The 64 rounds the mix to nearest. The cap matters where the source itself is above the
        // depth, even at samples without an estimate.
        return std::min(max,
                        (source * (128 - keys.strength) + estimate * keys.strength + 64) / 128);
    });
}

template <class T>
void ExpectAsDefined(KRAISP_DATA_TYPE type, int depth) {
    const int top = std::numeric_limits<T>::max();
    const int max = (1 << depth) - 1;
    const int step = depth == 8 ? 16 : 1 << (depth - 8);
    // In the last case a deviation of 134217727 times 12800 / 128 comes to about 1.3e10, so the
    // level needs more than 32 bits.
    const struct {
        int low, high;
        Curve curve;
        Keys keys;
    } cases[] = {
        {0, max, test::RampCurve(0, 5 * step), {}},
        {0,
         max,
         test::RampCurve(0, 5 * step),
         {.strength = 90, .sharpen = 32, .noiseCorrect = 100}},
        {0, 6, FlatCurve(6 * 16), {.sharpen = 5}},  // some of the shrink's steps are 0
        {max - 40, max, test::RampCurve(0, 2), {.sharpen = 16}},
        {0, top, FlatCurve(INT32_MAX), {.noiseCorrect = 12800}},  // over range
    };
    for (int width = 8; width <= 26; ++width) {
        for (const auto& [low, high, curve, keys] : cases) {
            const auto image = Image<T>::Random(width, 8 + width % 11, low, high, width);
            const auto expected = Defined(image, depth, curve, keys);
            const ProfileFile profile(type, curve);
            Swwalsh swwalsh(image.Size(), keys);
            test::ForEachSimdLevel(
                [&] { EXPECT_TRUE(SameSamples(swwalsh.Denoise(image, profile), expected)); });
        }
    }
}

TEST(Swwalsh, FollowsTheDefinitionOnAllCpuPathsAtEveryWidth) {
    ExpectAsDefined<uint8_t>(kBayerGr8, 8);
    ExpectAsDefined<uint16_t>(kBayerRg10, 10);
    ExpectAsDefined<uint16_t>(kBayerBg12, 12);
    ExpectAsDefined<uint16_t>(kBayerGb16, 16);
}

// A spike of 32 makes every coefficient 32. Against a level of 64 the nine of limit 128 are
// removed, and so are the six of limit 64, whose excess of 0 is below 4. The mean, 102, remains.
TEST(Swwalsh, ANineByNineImageHasOneBlock) {
    // The mean coefficient is 16 x 100 + 32 = 1632, and 1632 / 16 gives the 102.
    const auto image = Image<uint8_t>::Flat(9, 9, 100);
    image.At(0, 0) = 132;
    const auto result = Swwalsh({9, 9}).Denoise(image, ProfileFile(kBayerRg8, FlatCurve(64 * 16)));
    EXPECT_TRUE(SameSamples(result, Image<uint8_t>::Generate(9, 9, [](int x, int y) {
                                return x % 2 == 0 && y % 2 == 0 && x < 8 && y < 8 ? 102 : 100;
                            })));
}

TEST(Swwalsh, OnlyAProfileOfLevelsTakesTheLevelAndTheWholeFactor) {
    const auto image = Image<uint16_t>::Noisy(24, 20, 2048, 40, 4095);
    // 383 / 128 is just under 3. As a whole factor it is 2, and 2 x (335 / 16) = 40; applied to
    // the curve's 5 it gives 1915 / 128 = 14.
    Swwalsh swwalsh(image.Size(), {.noiseCorrect = 383});
    ProfileFile profile(kBayerRg12, FlatCurve(5 * 16));
    profile.Level(0) = 20 * 16 + 15;
    profile.Kind() = kKindLevels;
    EXPECT_TRUE(
        SameSamples(swwalsh.Denoise(image, profile), Defined(image, 12, FlatCurve(40 * 16), {})));
    profile.Kind() = kKindReserved;
    EXPECT_TRUE(
        SameSamples(swwalsh.Denoise(image, profile), Defined(image, 12, FlatCurve(14 * 16), {})));
}

// Levels of 10, 20 and 40 (and 15 16ths) at gains 1, 2 and 4. At gain 3 an entry with the mean of
// its neighbours' levels is inserted; outside the gains the nearest entry serves.
TEST(Swwalsh, AProfileOfLevelsTakesTheLevelOfTheEntryForTheGain) {
    const auto image = Image<uint16_t>::Noisy(24, 20, 2048, 40, 4095);
    ProfileFile stored(kBayerRg12);
    stored.Kind() = kKindLevels;
    for (const auto& [gain, level] : {std::pair{1.0F, 10}, {2.0F, 20}, {4.0F, 40}}) {
        // Taking the curve instead of the level would give 14 at every gain, which matches none of
        // the expected 20 to 80.
        stored.Add(gain, FlatCurve(5 * 16));
        stored.Level(stored.GainCount() - 1) = level * 16 + 15;
    }
    const std::pair<float, int> cases[] = {{0.5F, 10}, {1, 10}, {2, 20}, {3, 30}, {4, 40}, {9, 40}};
    for (const auto& [gain, level] : cases) {
        SCOPED_TRACE(testing::Message() << "gain " << gain);
        Swwalsh swwalsh(image.Size(), {.noiseCorrect = 383});
        EXPECT_TRUE(SameSamples(swwalsh.Denoise(image, stored, gain),
                                Defined(image, 12, FlatCurve(2 * level * 16), {})));
    }
}

TEST(Swwalsh, LeavesAboutASixthOfGaussianNoiseInPlace) {
    const auto image = Image<uint16_t>::Noisy(256, 256, 2048, 128, 4095);
    const double before = InnerDeviation(image);
    ProfileFile profile(kBayerRg12, FlatCurve(128 * 16));
    Swwalsh swwalsh(image.Size());
    // This has to run before the in-place call below, which overwrites image; the same goes for
    // the deviation taken above.
    const auto apart = swwalsh.Denoise(image, profile);
    ASSERT_EQ(swwalsh.TryDenoise(image.Describe(kBayerRg12), image.Describe(kBayerRg12), profile),
              kOk);
    EXPECT_TRUE(SameSamples(image, apart));
    EXPECT_NEAR(InnerDeviation(image) / before, 0.17, 0.015);
}

}  // namespace
}  // namespace pixtune::denoise
