#include "XmlParse/XmlParse.h"

#include <clocale>
#include <cmath>

#include "XmlParse/NumberText.h"
#include "support/host.h"

namespace pixtune {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;

std::string Repeat(const std::string& text, int count) {
    std::string all;
    while (count-- > 0) all += text;
    return all;
}

class XmlParse : public testing::Test {
protected:
    void Load(const std::string& entries) {
        host::WriteFile("tree.xml",
                        "<ISPParam><Category Name='C'>" + entries + "</Category></ISPParam>");
        ASSERT_EQ(reader.Init("tree.xml"), kOk);
    }

    Status ReadKey(const std::string& tag, const std::string& children) {
        Load("<" + tag + " Name='K'>" + children + "</" + tag + ">");
        item = {};
        return reader.GetValueFromXml("C", "K", item);
    }

    CXmlParse reader;
    ParamItem item;
    ParamNameList names;
};

TEST(NumberText, ReadsAsFarAsItMakesSense) {
    EXPECT_EQ(ParseUnsigned("0x03020501"), ParseUnsigned("50464001"));
    EXPECT_EQ(ParseUnsigned("0XFFFFFFFF"), UINT32_MAX);
    EXPECT_EQ(ParseSigned("x3"), 0);
    EXPECT_EQ(ParseSigned(" -012 px"), -12);
    EXPECT_EQ(ParseSigned("99999999999"), INT32_MAX);
    EXPECT_EQ(ParseFloat("\n +2.5e-1f"), 0.25F);
    EXPECT_EQ(ParseFloat("none"), 0.0F);
    EXPECT_TRUE(std::isinf(ParseFloat("1e50")));
    EXPECT_EQ(ParseBoolean("tRUE"), 1);
    EXPECT_EQ(ParseBoolean("False"), 0);
    EXPECT_EQ(ParseBoolean("0x2"), 2);
    EXPECT_EQ(ParseBoolean("2"), std::nullopt);
}

TEST(NumberText, FloatsIgnoreTheHostsLocale) {
    host::WriteFile(
        "comma.def",
        "LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \"\"\ngrouping -1\nEND LC_NUMERIC\n"s);
    std::ignore = std::system("localedef -c -i ./comma.def ./comma 2>/dev/null");
    setenv("LOCPATH", std::filesystem::current_path().c_str(), 1);
    if (std::setlocale(LC_NUMERIC, "comma") == nullptr) GTEST_SKIP() << "cannot make a locale here";
    EXPECT_EQ(std::strtof("0.5", nullptr), 0.0F);
    EXPECT_EQ(ParseFloat("0.5"), 0.5F);
    std::setlocale(LC_NUMERIC, "C");
}

TEST_F(XmlParse, RefusesAMissingOrMalformedFile) {
    EXPECT_EQ(reader.Init(""), kApiErrArgument);
    EXPECT_EQ(reader.Init("missing.xml"), kApiErrFile);
    EXPECT_EQ(reader.Init("."), kApiErrArgument);
    host::WriteFile("cut.xml", "<ISPParam><Category"s);
    EXPECT_EQ(reader.Init("cut.xml"), kApiErrArgument);
    EXPECT_EQ(reader.InitFromResource(0), kApiErrArgument);
    EXPECT_EQ(reader.InitFromResource(124), kApiErrResource);
}

TEST_F(XmlParse, ListsEntriesByNameOrElseByText) {
    Load("<a>CFA</a><!-- skipped --><b Name='DDS'>CFA</b>");
    EXPECT_EQ(reader.GetCategoryList("C", names), kOk);
    EXPECT_THAT(names, ElementsAre("CFA", "DDS"));
    EXPECT_EQ(reader.GetCategoryList("Missing", names), kOk);
    EXPECT_TRUE(names.empty());

    Load(Repeat("<a>" + std::string(63, 'n') + "</a>", 40));
    EXPECT_EQ(reader.GetCategoryList("C", names), kOk);
    EXPECT_EQ(names.size(), 32U);

    for (const std::string& entry :
         {"<a/>"s, "<a Name=''>CFA</a>"s, "<a>" + std::string(64, 'n') + "</a>"}) {
        Load(entry);
        EXPECT_EQ(reader.GetCategoryList("C", names), kApiErrResource) << entry;
    }
}

TEST_F(XmlParse, AnEntryNeedsEveryElementOfItsType) {
    const std::string current = "<CurValue>1</CurValue>";
    const std::string initial = "<DefaultValue>0</DefaultValue>";
    const std::string range = "<MinValue>0</MinValue><MaxValue>9</MaxValue>";
    const std::string entry = "<EnumEntry><Value>3</Value></EnumEntry>";
    const auto fileName = [](int length) {
        return "<FileName>" + std::string(length, 'f') + "</FileName>";
    };
    const std::tuple<const char*, std::string, Status> cases[] = {
        {"Integer", current + initial + range, kOk},
        {"Integer", current + range, kApiErrResource},
        {"Integer", "<CurValue/>" + initial + range, kApiErrResource},
        {"Integer", "<AlgorithmIndex/>" + current + initial + range, kApiErrResource},
        {"Float", current + range, kOk},
        {"Boolean", current + initial, kOk},
        {"Boolean", "<CurValue>yes</CurValue>" + initial, kApiErrArgument},
        {"String", fileName(1023), kOk},
        {"String", fileName(1024), kApiErrResource},
        {"Enumeration", current + initial, kApiErrResource},
        {"Enumeration", current + initial + Repeat(entry, 64), kOk},
        {"Enumeration", current + initial + Repeat(entry, 65), kApiErrResource},
        {"IntegerArray", "<Length>4</Length>" + range, kApiErrResource},
        {"IntegerArray", "<Length>4</Length><Value>1</Value>" + range, kOk},
        {"Command", current + initial + range, kApiErrResource},
    };
    for (const auto& [tag, children, expected] : cases) {
        EXPECT_EQ(ReadKey(tag, children), expected) << tag << children.substr(0, 200);
    }
}

TEST_F(XmlParse, TheDefaultTreeReadsInFull) {
    ASSERT_EQ(reader.InitFromResource(kDefaultTreeResource), kOk);
    const std::pair<const char*, size_t> categories[] = {
        {"Pipeline", 0},     {"SpatialDenoise", 17},
        {"CCM", 10},         {"CLUT", 14},
        {"SixAxis", 13},     {"PurpleFringingCorrect", 6},
        {"CFA", 5},          {"DDS", 7},
        {"Contrast", 4},     {"Sharpen", 8},
        {"LUT", 7},          {"SuperBinning", 5},
        {"LSC", 2},          {"NoiseEstimate", 5},
        {"CCMCalib", 8},     {"CLUTCalib", 8},
        {"SixAxisCalib", 4}, {"LUTGen", 4},
        {"LSCCalib", 4},     {"DDSCalib", 4}};
    for (const auto& [category, count] : categories) {
        ASSERT_EQ(reader.GetCategoryList(category, names), kOk);
        EXPECT_EQ(names.size(), count) << category;
        for (const std::string& key : names) {
            item = {};
            EXPECT_EQ(reader.GetValueFromXml(category, key.c_str(), item), kOk) << category << key;
        }
    }

    item = {};
    ASSERT_EQ(reader.GetValueFromXml("CCMCalib", "ColorWeights", item), kOk);
    EXPECT_EQ(item.value.stFloatArray.nLength, 24U);
    EXPECT_THAT(item.value.stFloatArray.fValue, testing::Each(1.0F));  // the first 64 of 140
    EXPECT_EQ(item.value.stFloatArray.fMinValue, 0.0F);

    item = {};
    ASSERT_EQ(reader.GetValueFromXml("SpatialDenoise", "DenoiseMethod", item), kOk);
    EXPECT_EQ(item.AlgorithmIndex, 0x03020501U);
    EXPECT_EQ(item.Int(), 3);
    EXPECT_THAT(std::span(item.value.stEnum.nEntryValue, item.value.stEnum.nEntryNum),
                testing::SizeIs(3));
}

}  // namespace
}  // namespace pixtune
