#include <gmock/gmock.h>

#include "cfa_nh/site_rules.h"
#include "nh_model.h"

namespace pixtune::cfa {
namespace {

using ::testing::ElementsAre;

void ExpectModelOnEveryPath(const Options& options, const Mosaic& mosaic) {
    Demosaicer demosaicer(options, mosaic.Size());
    test::ForEachCpuPath([&](CpuPath path) {
        EXPECT_TRUE(SameSamples(demosaicer.Run(mosaic), ModelNh(options, path, mosaic)));
    });
}

TEST(CfaNh, SiteRulesGiveTheValuesWorkedByHand) {
    EXPECT_THAT(std::span(CfaBlendWeights[0]).first(8),
                ElementsAre(16, 16, 21, 24, 26, 27, 27, 28));

    // Roughness 46 across and 4 down, where the sides suggest 141 / 2 and 143 / 2.
    const uint8_t mosaic[] = {90, 100, 95, 140, 180,  //
                              60, 98,  70, 150, 120,  //
                              92, 104, 96, 160, 200,  //
                              62, 106, 72, 155, 124,  //
                              94, 102, 97, 150, 190};
    const SiteRules<uint8_t> rules(5, 8);
    EXPECT_EQ(rules.Green(&mosaic[12]), 71);

    // The sides suggest 100 and 0, with gradients 1 and 2: the first weighs 21 / 32.
    const uint8_t green[] = {40, 50, 65};
    const uint8_t colors[] = {90, 50, 15};
    EXPECT_EQ(rules.ColorAcross({&green[1], &colors[1]}), 66);
}

// The widths lie on both sides of each path's first vector of exact weights.
TEST(CfaNh, MatchesTheModelInEveryFormatAndPhase) {
    constexpr KRAISP_SIZE kSizes[] = {{12, 12}, {13, 31}, {28, 13}, {29, 12}, {60, 12},
                                      {61, 13}, {64, 12}, {95, 12}, {33, 30}};
    size_t turn = 0;
    ForEachFormatAndPhase({.method = kMethodNH}, [&](Options options) {
        options.filter = turn % 5 < 2 ? kFilterSmoothGreen : kFilterNone;
        options.guard = turn % 7 < 3 ? test::Guard::kStart : test::Guard::kEnd;
        ForEachNoise(kSizes[turn++ % std::size(kSizes)], options.depth,
                     [&](const Mosaic& mosaic) { ExpectModelOnEveryPath(options, mosaic); });
    });
}

// Such data gives the largest products, and ties between estimates outside the range.
TEST(CfaNh, MatchesTheModelOnSamplesAtTheEndsOfTheRange) {
    const Mosaic coins = Mosaic::Random(131, 40, 0, 1);
    for (const int depth : {8, 10, 16}) {
        const Mosaic mosaic = Mosaic::Generate(
            131, 40, [&](int x, int y) { return coins.At(x, y) * MaxSample(depth); });
        ExpectModelOnEveryPath({kMethodNH, kPhaseGrbg, depth, depth == 8 ? kRgb8 : kRgb16}, mosaic);
    }
}

TEST(CfaNh, TheLaterMethodValuesRunIt) {
    const Mosaic mosaic = Mosaic::Random(20, 12, 0, 255);
    EXPECT_TRUE(SameSamples(Demosaic({kLastMethod}, mosaic), Demosaic({kMethodNH}, mosaic)));
}

// The flat image leaves too little scratch for every worker to have its own.
TEST(CfaNh, ThreadsChangeNoPixel) {
    for (const int threads : {3, 16}) {
        ExpectModelOnEveryPath({.method = kMethodNH, .threads = threads},
                               Mosaic::Random(70, 151, 0, 255));
        ExpectModelOnEveryPath({kMethodNH, kPhaseGbrg, 12, kBgr16, kFilterSmoothGreen, threads},
                               Mosaic::Random(200, 13, 0, 4095));
    }
}

}  // namespace
}  // namespace pixtune::cfa
