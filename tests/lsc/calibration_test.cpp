// Making a gain map from a flat field.
#include "calibration.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "fixture.h"

namespace pixtune::lsc {
namespace {

using test::Image;
using testing::ElementsAre;
using Levels = std::array<int, kPhases>;

constexpr int kUnitGain = 8192;

TEST(LscCalibration, FlattensAVignettedField) {
    constexpr Levels kLevels{2000, 3000, 3000, 1500};
    const auto field = Image<uint16_t>::Generate(640, 480, [&](int x, int y) {
        // The corners lie at a radius of 0.998, so they keep about 60% of the level at the centre.
        const double radius = std::hypot(x - 319.5, y - 239.5) / 400;
        return std::lround(kLevels[PhaseAt(x, y)] * (1 - 0.4 * radius * radius));
    });
    Instance instance(kModeCalibrate, kBayerRg12, field.Size(), {16, 12});
    const GainMap gains(640, 480);
    // While it calibrates, Correct makes the map from the field, stores it in `gains` and applies
    // it in the same call. With the default settings each phase returns to its own level at the
    // centre, hence the comparison with kLevels.
    const auto flattened = instance.Correct(field, gains);
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            const int level = kLevels[PhaseAt(x, y)];
            ASSERT_NEAR(flattened.At(x, y), level, level / 100.0) << x << ", " << y;
        }
    }

    // Switched to correction, the instance leaves the map alone.
    instance.Set(kKeyMode, kModeCorrect);
    // A unit map must return the field as it is. Had the instance still been calibrating, it would
    // have replaced the map and flattened the shading.
    EXPECT_TRUE(SameSamples(instance.Correct(field, GainMap::Flat(640, 480, kUnitGain)), field));
}

// The levels to which a calibration takes a field that is at `kCommon` but for one brighter
// section.
Levels Targets(KRAISP_DATA_TYPE type, Method method, int sectionLength) {
    constexpr Levels kCommon{512, 1024, 2048, 256};
    constexpr Levels kBright{600, 2100, 2500, 700};
    const int side = 8 * sectionLength;
    // With 8 sections along a side of 8 * sectionLength, the bright square fills exactly the first
    // section. The centre stays at kCommon, so kBright shows in the result only if the method
    // searches all sections.
    const auto field = Image<uint16_t>::Generate(side, side, [&](int x, int y) {
        return (x < sectionLength && y < sectionLength ? kBright : kCommon)[PhaseAt(x, y)];
    });
    Instance instance(kModeCalibrate, type, field.Size(), {8, 8});
    instance.Set(kKeyMethod, method);
    instance.Set(kKeyTargetGray, 1000);
    // Four integer bits allow gains just below 16. Taking the darkest phase from 256 to 2500 needs
    // 9.8, which three bits would cut off below 8.
    instance.Set(kKeyGainIntegerBits, 4);
    const auto flattened = instance.Correct(field, GainMap(side, side));
    const int at = side / 2;
    return {flattened.At(at, at), flattened.At(at + 1, at), flattened.At(at, at + 1),
            flattened.At(at + 1, at + 1)};
}

TEST(LscCalibration, TheMethodChoosesTheTargetLevels) {
    EXPECT_THAT(Targets(kMono12, kMethodCentre, 32), testing::Each(2048));
    EXPECT_THAT(Targets(kMono12, kMethodBrightestArea, 32), testing::Each(2500));
    EXPECT_THAT(Targets(kMono12, kMethodTargetGray, 32), testing::Each(1000));
    EXPECT_THAT(Targets(kBayerRg12, kMethodCentre, 32), ElementsAre(512, 1024, 2048, 256));
    EXPECT_THAT(Targets(kBayerRg12, kMethodTargetGray, 32), ElementsAre(250, 500, 1000, 125));
    // Each Bayer phase takes its own maximum, except that the two greens share the larger of
    // theirs. Here they are phases 1 and 2, and 2500 replaces 2100; in the next loop they are 0
    // and 3, and 700 replaces 600.
    for (const KRAISP_DATA_TYPE type : {kBayerRg12, kBayerBg14}) {
        EXPECT_THAT(Targets(type, kMethodBrightestArea, 32), ElementsAre(600, 2500, 2500, 700));
    }
    for (const KRAISP_DATA_TYPE type : {kBayerGr16, kBayerGb12}) {
        EXPECT_THAT(Targets(type, kMethodBrightestArea, 32), ElementsAre(700, 2100, 2500, 700));
    }
    // With small sections the brightest one is not trusted.
    EXPECT_THAT(Targets(kMono12, kMethodBrightestArea, 16), testing::Each(2048));
}

// Four tables, of which the tests look at the first.
struct Tables {
    // The tables lie one below the other in a single image, table i from row i * height. The views
    // point into `entries`, which has to live as long as they do.
    Tables(int width, int height) : entries(GainMap::Flat(width, kPhases * height, 0)) {
        for (int i = 0; i < kPhases; ++i) views[i] = entries.View().Rows(i * height, height);
    }

    [[nodiscard]] std::vector<int> Row(int y) const {
        return {views[0].Row(y), views[0].Row(y) + views[0].width};
    }

    GainMap entries;
    SectionTables views;
};

TEST(LscCalibration, SmallSectionsAverageABlockAtTheCentre) {
    // Sections of 16 x 8 pixels: the block is 2 across and 3 down.
    const Tables tables(5, 6);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 5; ++x) *tables.views[0].Pixel(x, y) = 100 + x + 10 * y;
    }
    // An axis is given by its number of sections with the padding, their length in pixels and the
    // start of the first inner one. The block begins at row (6 - 3) / 2 = 1 and column (5 - 2) / 2
    // = 1.
    LSC_ComputeGains({{5, 16, 0}, {6, 8, 0}}, {kBayerRg12, kMethodCentre, 0, 13}, tables.views);
    EXPECT_EQ(tables.Row(2)[1], kUnitGain);  // 121, the truncated mean of 111 to 132
    EXPECT_EQ(tables.Row(0)[0], 121 * kUnitGain / 100);
}

TEST(LscCalibration, PaddingContinuesTheSlopeAndSaturates) {
    constexpr int kMeans[2][3] = {{100, 400, 30000}, {130, 0, 5000}};
    const auto field =
        Image<uint16_t>::Generate(6, 4, [&](int x, int y) { return kMeans[y / 2][x / 2]; });
    const Tables tables(5, 4);
    // With a coefficient of 3, a border entry is 3 times its neighbour less twice the next one
    // inwards: 3 x 100 - 2 x 130 = 40, while 3 x 30000 - 2 x 5000 saturates. The mean of 0 is
    // stored as 1, so the first corner is 3 x 100 - 2 x 1 = 298.
    LSC_MeasureSections(field.ConstView(), {{5, 2, 0}, {4, 2, 0}}, 3, tables.views);
    EXPECT_THAT(tables.Row(0), ElementsAre(298, 40, 1198, 65535, 65535));
    EXPECT_THAT(tables.Row(1), ElementsAre(0, 100, 400, 30000, 65535));
    EXPECT_THAT(tables.Row(2), ElementsAre(388, 130, 1, 5000, 14998));
    EXPECT_THAT(tables.Row(3), ElementsAre(0, 190, 0, 0, 14200));

    // One inner row is repeated; its corners still follow their diagonals.
    const Tables narrow(5, 3);
    LSC_MeasureSections(field.ConstView(), {{5, 2, 0}, {3, 2, 0}}, 2, narrow.views);
    EXPECT_THAT(narrow.Row(0), ElementsAre(0, 100, 400, 30000, 59600));

    // So is one inner column, while the rows continue their slope: 2 x 100 - 130 above, and
    // 2 x 130 - 100 below, at the corners too.
    const Tables column(3, 4);
    LSC_MeasureSections(field.ConstView(), {{3, 2, 0}, {4, 2, 0}}, 2, column.views);
    EXPECT_THAT(column.Row(0), ElementsAre(70, 70, 70));
    EXPECT_THAT(column.Row(1), ElementsAre(100, 100, 100));
    EXPECT_THAT(column.Row(2), ElementsAre(130, 130, 130));
    EXPECT_THAT(column.Row(3), ElementsAre(160, 160, 160));
}

// Entries of 0 and 1 divide as 1, and at 8 bits (9 fraction bits) such a gain need not saturate.
TEST(LscCalibration, ADarkSectionTakesTheTargetAsItsGain) {
    const Tables tables(5, 4);
    for (int phase = 0; phase < kPhases; ++phase) {
        for (int y = 0; y < 4; ++y) std::fill_n(tables.views[phase].Row(y), 5, 100);
    }
    *tables.views[0].Pixel(0, 0) = 0;
    *tables.views[0].Pixel(1, 1) = 1;
    *tables.views[0].Pixel(3, 2) = 200;
    // The target is the entry at column 2 of row 1, one of the unchanged 100s. So 0 and 1 both
    // give 100 x 512 / 1 = 51200, and 200 gives 256.
    LSC_ComputeGains({{5, 64, 0}, {4, 64, 0}}, {kBayerRg8, kMethodCentre, 0, 9}, tables.views);
    EXPECT_THAT(tables.Row(0), ElementsAre(51200, 512, 512, 512, 512));
    EXPECT_THAT(tables.Row(1), ElementsAre(512, 51200, 512, 512, 512));
    EXPECT_THAT(tables.Row(2), ElementsAre(512, 512, 512, 256, 512));
}

TEST(LscCalibration, TheMapIsBilinearBetweenSectionCentres) {
    // Gains on a plane, with steps that leave the divisions no remainder.
    const Tables tables(5, 4);
    for (int phase = 0; phase < kPhases; ++phase) {
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 5; ++x) {
                *tables.views[phase].Pixel(x, y) = 8000 * phase + 40 * x + 800 * y;
            }
        }
    }
    const GainMap map(33, 17);
    LSC_BuildGainMap({{5, 10, 2}, {4, 8, 0}}, tables.views, map.View());

    // A cell counts from its middle, and the first centre lies half a section before the origin.
    EXPECT_TRUE(SameSamples(map, GainMap::Generate(33, 17, [](int x, int y) {
                                // The plane rises by 40 / 10 = 4 per pixel across and 800 / 8 =
                                // 100 down. Columns 0 and 1 share the middle `x | 1` = 1, which is
                                // 1 + 5 - 2 = 4 pixels from the first centre and adds 16.
                                return 8000 * PhaseAt(x, y) + 4 * ((x | 1) + 5 - 2) +
                                       100 * ((y | 1) + 4);
                            })));
}

// What a calibration should write, evaluated step by step from the flat field: the section counts
// of the size query, the grid of the create call (ny x nx sections with the padding, Sr x Sc pixels
// each, the inner ones from row Or and column Oc), the means, the padding, the targets, the gains
// and the interpolation to every pixel.
struct Calibration {
    KRAISP_DATA_TYPE type;
    KRAISP_SIZE image;
    KRAISP_SIZE requested;
    Method method;
    // 1 repeats the outermost inner section, 2 continues the slope and more exaggerates it.
    int padCoef;
    int targetGray;
    int integerBits;
};

// Recomputes the map with plain loops but with the same roundings and truncations that the library
// is held to, because ExpectCalibration compares every gain exactly.
template <class Sample>
GainMap ExpectedGains(const Calibration& c, const Image<Sample>& field) {
    const int W = c.image.nWidth;
    const int H = c.image.nHeight;

    // A section is at least a pair of pixels, hence the limit of half the side. Fewer than ten
    // sections are raised along the axis that has more, or across on a tie: 2 x 2 becomes 6 across
    // and 2 down.
    int secW = std::clamp(c.requested.nWidth, 1, W / 2);
    int secH = std::clamp(c.requested.nHeight, 1, H / 2);
    if (secW * secH < 10) {
        if (secH > secW) {
            secH = 10 / secW + 1;
        } else {
            secW = 10 / secH + 1;
        }
    }
    // For 178 rows and 8 sections, each takes 89 / 8 = 11 pairs, 178 / 22 = 8 of them fit, and 2 *
    // (8 + 2) = 20 makes ny 10, two of which are padding.
    secH = 2 * (H / (2 * ((H / 2) / secH)) + 2);
    secW = 2 * (W / (2 * ((W / 2) / secW)) + 2);

    const int ny = secH / 2;
    const int nx = secW / 2;
    // Lengths and origins are even, so that every section starts on phase 0. What is left over is
    // split between the two ends: 254 - 10 x 24 = 14 columns give Oc = 8.
    const int Sr = 2 * (H / std::max(secH - 4, 1));
    const int Sc = 2 * (W / std::max(secW - 4, 1));
    const int Or = ((H - (ny - 2) * Sr + 2) / 4) * 2;
    const int Oc = ((W - (nx - 2) * Sc + 2) / 4) * 2;

    std::array<std::vector<int>, kPhases> tables;
    for (auto& table : tables) table.assign(static_cast<size_t>(ny) * nx, 0);
    const auto entry = [&](int p, int t, int m) -> int& { return tables[p][t * nx + m]; };

    // Means of the inner sections, rounded half up.
    const int64_t N = (Sr * Sc) >> 2;
    for (int t = 1; t <= ny - 2; ++t) {
        for (int m = 1; m <= nx - 2; ++m) {
            int64_t sum[kPhases] = {};
            const int top = Or + (t - 1) * Sr;
            const int left = Oc + (m - 1) * Sc;
            for (int y = top; y < top + Sr; y += 2) {
                for (int x = left; x < left + Sc; x += 2) {
                    sum[0] += field.At(x, y);
                    sum[1] += field.At(x + 1, y);
                    sum[2] += field.At(x, y + 1);
                    sum[3] += field.At(x + 1, y + 1);
                }
            }
            for (int p = 0; p < kPhases; ++p) {
                const int mean = static_cast<uint16_t>((N / 2 + sum[p]) / N);
                entry(p, t, m) = mean < 2 ? 1 : mean;
            }
        }
    }

    // Padding: rows, columns, then the corners.
    const int a = c.padCoef;
    const auto e = [](int value) { return std::clamp(value, 0, 0xFFFF); };
    for (int p = 0; p < kPhases; ++p) {
        // With a single inner row, row 2 is the opposite padding and not filled yet. A coefficient
        // of 1 drops that term and repeats the inner row.
        const int a1 = ny == 3 ? 1 : a;
        for (int j = 1; j <= nx - 2; ++j) {
            entry(p, 0, j) = e(a1 * entry(p, 1, j) - (a1 - 1) * entry(p, 2, j));
            entry(p, ny - 1, j) = e(a1 * entry(p, ny - 2, j) - (a1 - 1) * entry(p, ny - 3, j));
        }
        const int a2 = nx == 3 ? 1 : a;
        for (int j = 1; j <= ny - 2; ++j) {
            entry(p, j, 0) = e(a2 * entry(p, j, 1) - (a2 - 1) * entry(p, j, 2));
            entry(p, j, nx - 1) = e(a2 * entry(p, j, nx - 2) - (a2 - 1) * entry(p, j, nx - 3));
        }
        // The corners come last and keep the full coefficient. When one side of the grid has just
        // three entries, entry (2, 2) is itself padding and must have been filled by the loops
        // above.
        entry(p, 0, 0) = e(a * entry(p, 1, 1) - (a - 1) * entry(p, 2, 2));
        entry(p, 0, nx - 1) = e(a * entry(p, 1, nx - 2) - (a - 1) * entry(p, 2, nx - 3));
        entry(p, ny - 1, 0) = e(a * entry(p, ny - 2, 1) - (a - 1) * entry(p, ny - 3, 2));
        entry(p, ny - 1, nx - 1) =
            e(a * entry(p, ny - 2, nx - 2) - (a - 1) * entry(p, ny - 3, nx - 3));
    }

    // Centre values, from a block of sections when they are small.
    int C[kPhases];
    for (int p = 0; p < kPhases; ++p) C[p] = entry(p, (ny + 1) / 2 - 1, (nx + 1) / 2 - 1);
    Method method = c.method;
    if ((Sr <= 16 && Sc <= 16) || Sr * Sc < 256) {
        // The block takes as many sections as fit in 16 pixels, plus one: 3 of length 8, or 9 of
        // length 2. A grid that is not larger than the block both ways keeps its single centre
        // value and its method.
        const int fr = (Sr + 16) / Sr;
        const int fc = (Sc + 16) / Sc;
        if (ny > fr && nx > fc) {
            for (int p = 0; p < kPhases; ++p) {
                int sum = 0;
                for (int t = (ny - fr) / 2; t < (ny - fr) / 2 + fr; ++t) {
                    for (int m = (nx - fc) / 2; m < (nx - fc) / 2 + fc; ++m) sum += entry(p, t, m);
                }
                C[p] = sum / (fr * fc);
            }
            if (method == kMethodBrightestArea) method = kMethodCentre;
        }
    }

    // Targets.
    const bool mono = c.type == kMono8 || c.type == kMono10 || c.type == kMono12 ||
                      c.type == kMono14 || c.type == kMono16;
    // Used for Bayer types alone: a remainder of 1 or 2 puts the greens on phases 1 and 2, and
    // otherwise they are on 0 and 3.
    const bool greensOn12 = (c.type - 300) % 4 == 1 || (c.type - 300) % 4 == 2;
    const int Cmax = std::max({C[0], C[1], C[2], C[3]});
    int G[kPhases];
    for (int p = 0; p < kPhases; ++p) {
        if (method == kMethodCentre) {
            G[p] = mono ? Cmax : C[p];
        } else if (method == kMethodBrightestArea) {
            G[p] = 0;
            for (int q = 0; q < kPhases; ++q) {
                // Mono types search all four tables and so share one target, while a Bayer phase
                // searches its own. The padding is left out, as it can extrapolate beyond every
                // measured mean.
                if (!mono && q != p) continue;
                for (int t = 1; t <= ny - 2; ++t) {
                    for (int m = 1; m <= nx - 2; ++m) G[p] = std::max(G[p], entry(q, t, m));
                }
            }
        } else if (mono) {
            G[p] = c.targetGray;
        } else {
            // Ratios to the brightest phase are kept in 10 bits: 512 of 2048 is 256, and with a
            // target of 1000 that gives (256 x 1000 + 512) >> 10 = 250. V is at least 1 so that a
            // black field does not divide by zero.
            const int V = std::max(1, Cmax);
            const int T = c.targetGray;
            G[p] = ((((C[p] * 1024 + V / 2) / V) & 0xFFFF) * T + 512) >> 10;
        }
    }
    if (method == kMethodBrightestArea && !mono) {
        const int g1 = greensOn12 ? 1 : 0;
        const int g2 = greensOn12 ? 2 : 3;
        G[g1] = G[g2] = std::max(G[g1], G[g2]);
    }

    // Section gains.
    const int s = 16 - c.integerBits;
    for (int p = 0; p < kPhases; ++p) {
        for (int& value : tables[p]) value = std::min((G[p] << s) / std::max(value, 1), 0xFFFF);
    }

    // Bilinear interpolation, each share truncated.
    return GainMap::Generate(W, H, [&](int x, int y) {
        const int p = 2 * (y % 2) + x % 2;
        // Both pixels of a pair share the weight at their middle, which is why `o` and `r` add 1.
        // They run from 1 to the section length, so the unsigned differences below cannot wrap.
        const int y1 = y % 2 == 1 ? y - 1 : y;
        const int x1 = x % 2 == 1 ? x - 1 : x;
        const int u = y1 + Sr / 2 - Or;
        const int t = u / Sr;
        const uint32_t o = u - t * Sr + 1;
        const int v = x1 + Sc / 2 - Oc;
        const int m = v / Sc;
        const uint32_t r = v - m * Sc + 1;
        const auto g = [&](int tt, int mm) { return static_cast<uint32_t>(entry(p, tt, mm)); };
        const uint32_t sr = Sr;
        const uint32_t sc = Sc;
        // Truncating the shares one by one can lose a level: a gain of 512 with sr = 6 and o = 1
        // gives 426 + 85 = 511. The blend across divides once, so equal ends lose nothing more.
        const uint32_t L = g(t, m) * (sr - o) / sr + g(t + 1, m) * o / sr;
        const uint32_t R = g(t, m + 1) * (sr - o) / sr + g(t + 1, m + 1) * o / sr;
        return std::min<uint32_t>((L * (sc - r) + R * r) / sc, 0xFFFF);
    });
}

// A shaded field, off centre, tilted, with noise and a level of its own for each phase.
template <class T>
Image<T> ShadedField(KRAISP_SIZE size, int maxSample, unsigned seed) {
    constexpr double kLevels[kPhases] = {0.45, 0.75, 0.7, 0.3};
    const double width = size.nWidth;
    const double height = size.nHeight;
    std::mt19937 random(seed);
    // Standard libraries may turn the same seed into different normal values. The comparison still
    // holds, because the instance and ExpectedGains read the same field.
    std::normal_distribution<double> noise(0, 0.01 * maxSample);
    return Image<T>::Generate(size.nWidth, size.nHeight, [&](int x, int y) {
        const double radius = std::hypot((x - 0.6 * width) / width, (y - 0.4 * height) / height);
        const double shade = (1 - 1.1 * radius * radius) * (1 + 0.25 * (x / width - 0.5));
        const double level = kLevels[PhaseAt(x, y)] * maxSample * shade + noise(random);
        return std::clamp<long>(std::lround(level), 0, maxSample);
    });
}

template <class T>
void ExpectCalibration(const Calibration& c, int maxSample, unsigned seed) {
    const auto field = ShadedField<T>(c.image, maxSample, seed);
    Instance instance(kModeCalibrate, c.type, c.image, c.requested);
    instance.Set(kKeyMethod, c.method);
    instance.Set(kKeyPadCoef, c.padCoef);
    instance.Set(kKeyTargetGray, c.targetGray);
    instance.Set(kKeyGainIntegerBits, c.integerBits);
    EXPECT_TRUE(SameSamples(instance.Calibrate(field), ExpectedGains(c, field)));
}

TEST(LscCalibration, GivesTheMapOfAShadedNoisyField) {
    const Calibration cases[] = {
        // Sections of 24 x 22 from (8, 2), gains of 15 fraction bits of which some saturate.
        {kBayerRg12, {254, 178}, {10, 8}, kMethodTargetGray, 3, 3000, 1},
        {kBayerGr16, {250, 174}, {10, 6}, kMethodBrightestArea, 5, 0, 3},
        {kMono8, {254, 178}, {9, 7}, kMethodBrightestArea, 1, 0, 7},
        // 32 x 8 is not small, 16 x 16 is.
        {kBayerBg8, {160, 96}, {5, 12}, kMethodBrightestArea, 2, 0, 6},
        {kMono10, {136, 104}, {8, 6}, kMethodCentre, 4, 0, 3},
        // Small by area only: 24 x 10.
        {kBayerGb14, {100, 40}, {4, 4}, kMethodCentre, 2, 0, 2},
        // Just room for a block of 9 x 3 sections, which takes in padding.
        {kBayerGr10, {16, 16}, {2, 2}, kMethodBrightestArea, 2, 0, 4},
        // A single inner row.
        {kMono14, {64, 16}, {6, 1}, kMethodTargetGray, 3, 9000, 5},
    };
    unsigned seed = 0;
    for (const Calibration& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.type << " at " << c.image.nWidth << " x " << c.image.nHeight);
        const int depth = DescribeDataType(c.type).depth;
        if (depth == 8) {
            ExpectCalibration<uint8_t>(c, 255, ++seed);
        } else {
            ExpectCalibration<uint16_t>(c, (1 << depth) - 1, ++seed);
        }
    }
}

TEST(LscCalibration, EverySmallSizeAndCountGivesAnEvenFieldAUnitGain) {
    for (int side = 16; side <= 45; ++side) {
        // Goes one step past each end of the range from 1 to side / 2, so that requests which need
        // clamping are covered. The first pair varies the width and the second the height, against
        // an odd side of 17 or 19.
        for (int sections = 0; sections <= side / 2 + 1; ++sections) {
            for (const auto& [size, requested] :
                 {std::pair<KRAISP_SIZE, KRAISP_SIZE>{{side, 17}, {sections, 1}},
                  {{19, side}, {1, sections}}}) {
                Instance instance(kModeCalibrate, kBayerGr8, size, requested);
                const GainMap gains =
                    instance.Calibrate(Image<uint8_t>::Flat(size.nWidth, size.nHeight, 90));
                // The two shares of a vertical blend are truncated separately.
                ASSERT_THAT(gains.Samples(), testing::Each(testing::AnyOf(511, 512)))
                    << side << " in " << sections;
            }
        }
    }
}

TEST(LscCalibration, TheLongestSideWorksWithTheFewestAndTheMostSections) {
    const auto field = Image<uint16_t>::Flat(65535, 16, 65535);
    // By the rules in ExpectedGains, one section across is 2 * (65535 / 2) = 65534 pixels long,
    // and 32767 of them are 2 pixels each. With one integer bit a gain of 1.0 is 32768.
    for (const KRAISP_SIZE requested : {KRAISP_SIZE{1, 8}, KRAISP_SIZE{32767, 1}}) {
        Instance instance(kModeCalibrate, kMono16, field.Size(), requested);
        instance.Set(kKeyGainIntegerBits, 1);
        EXPECT_TRUE(SameSamples(instance.Calibrate(field), GainMap::Flat(65535, 16, 32768)));
    }
}

}  // namespace
}  // namespace pixtune::lsc
