/*
 * Checks how parameter trees are read from XML, and how the text of numbers inside them is parsed.
 * The fixture writes a one-category tree to a file, loads it into a reader and looks entries up by
 * category and key. The embedded default tree is checked against a table: each item read is turned
 * into one line of text and compared with its row, and the rows also give the expected key lists.
 * The reader is reused for several trees within a test, so each load has to replace the tree
 * before it.
 */
#include "XmlParse/XmlParse.h"

#include <array>
#include <charconv>
#include <clocale>
#include <cmath>
#include <iomanip>
#include <map>
#include <sstream>

#include "XmlParse/NumberText.h"
#include "support/host.h"

namespace pixtune {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;

// A count of zero or less gives an empty string.
std::string Repeat(const std::string& text, int count) {
    std::string all;
    while (count-- > 0) all += text;
    return all;
}

// An item as one line: type, index, then its values in the order of the tree's tables.
std::string Describe(const ParamItem& item) {
    std::ostringstream text;
    // std::to_chars gives the shortest digits that read back to the same value, so a float of 0.1
    // prints as 0.1. It also ignores the locale and the hex state of the stream.
    const auto number = [&](auto value) {
        std::array<char, 32> digits{};
        text << ' '
             << std::string_view(digits.data(),
                                 std::to_chars(digits.begin(), digits.end(), value).ptr);
    };
    const auto values = [&](const auto& array) {
        // The count starts at the declared length and grows to the last nonzero value, so data
        // stored beyond the length still shows. Four zeros with a length of 4 print as four zeros,
        // not as nothing. The length has to stay within the array's size.
        size_t count = array.nLength;
        for (size_t i = 0; i < std::size(array.nValue); ++i) {
            if (array.nValue[i] != 0) count = std::max(count, i + 1);
        }
        number(array.nLength);
        number(array.nMinValue);
        number(array.nMaxValue);
        text << " values";
        for (size_t i = 0; i < count; ++i) number(array.nValue[i]);
    };
    const auto floats = [&](const ZT_ISP_FLOAT_ARRAY_VALUE& array) {
        // The same rule as for integers, under the float field names. ColorWeights relies on it:
        // its length is 24, yet the ones stored after the 24th appear in its description too.
        size_t count = array.nLength;
        for (size_t i = 0; i < std::size(array.fValue); ++i) {
            if (array.fValue[i] != 0) count = std::max(count, i + 1);
        }
        number(array.nLength);
        number(array.fMinValue);
        number(array.fMaxValue);
        text << " values";
        for (size_t i = 0; i < count; ++i) number(array.fValue[i]);
    };
    const ZT_ISP_PARAM_VALUE& value = item.value;
    // Indexed by the numeric value of ParamType, so the order must follow the enum and a new type
    // needs a name here.
    const char* const names[] = {"Unknown", "Integer",     "Boolean",      "Float",
                                 "String",  "Enumeration", "IntegerArray", "FloatArray"};
    text << names[static_cast<size_t>(item.type)] << ' ';
    // Zero prints as a bare 0, anything else as eight hex digits, so 0x18 becomes 0x00000018. The
    // width applies to this one number only, but the base would persist, hence the return to
    // decimal.
    if (item.AlgorithmIndex == 0) {
        text << '0';
    } else {
        text << "0x" << std::hex << std::setw(8) << std::setfill('0') << item.AlgorithmIndex
             << std::dec;
    }
    // Scalars print as current, default, minimum, maximum. A dash holds the place of a value that
    // the type does not have, so columns keep their meaning: a float has no default, and booleans
    // and enumerations have no range.
    switch (item.type) {
        case ParamType::kInteger:
            number(value.stInteger.nCurValue);
            number(value.stInteger.nDefaultValue);
            number(value.stInteger.nMinValue);
            number(value.stInteger.nMaxValue);
            break;
        case ParamType::kBoolean:
            number(value.stBoolean.bCurValue);
            number(value.stBoolean.bDefaultValue);
            text << " - -";
            break;
        case ParamType::kFloat:
            number(value.stFloat.fCurValue);
            text << " -";
            number(value.stFloat.fMinValue);
            number(value.stFloat.fMaxValue);
            break;
        case ParamType::kString: text << ' ' << value.stString.szCurValue; break;
        case ParamType::kEnumeration:
            number(value.stEnum.nCurValue);
            number(value.stEnum.nDefaultValue);
            text << " - - entries";
            // Only the first nEntryNum entries print; unlike the arrays, anything stored after
            // them stays hidden.
            for (uint32_t i = 0; i < value.stEnum.nEntryNum; ++i) {
                number(value.stEnum.nEntryValue[i]);
            }
            break;
        case ParamType::kIntegerArray: values(value.stIntegerArray); break;
        case ParamType::kFloatArray: floats(value.stFloatArray); break;
        case ParamType::kUnknown: break;
    }
    return text.str();
}

// Holds one reader and the two output objects, which the tests reuse from call to call. That reuse
// lets them see whether a call clears what an earlier one left behind.
class XmlParse : public testing::Test {
protected:
    // Puts the entries into a category named C and loads the result, under the same file name each
    // time. Returns void because ASSERT_EQ needs it; a failed load ends only this function, and
    // the caller goes on.
    void Load(const std::string& entries) {
        host::WriteFile("tree.xml",
                        "<ISPParam><Category Name='C'>" + entries + "</Category></ISPParam>");
        ASSERT_EQ(reader.Init("tree.xml"), kOk);
    }

    // Builds a single entry K of the given type and reads it back. Load expects success even when
    // the entry is incomplete, so a bad entry is reported by the lookup, not by Init. The item is
    // cleared first to drop the values of the previous case.
    Status ReadKey(const std::string& tag, const std::string& children) {
        Load("<" + tag + " Name='K'>" + children + "</" + tag + ">");
        item = {};
        return reader.GetValueFromXml("C", "K", item);
    }

    CXmlParse reader;
    ParamItem item;
    ParamNameList names;
};

// Parsing skips leading space, takes the longest sensible prefix and ignores the rest; with no
// digits at all the result is 0.
TEST(NumberText, ReadsAsFarAsItMakesSense) {
    // The same number in both bases: 3 * 16777216 + 2 * 65536 + 5 * 256 + 1 = 50464001.
    EXPECT_EQ(ParseUnsigned("0x03020501"), ParseUnsigned("50464001"));
    EXPECT_EQ(ParseUnsigned("0XFFFFFFFF"), UINT32_MAX);
    EXPECT_EQ(ParseSigned("x3"), 0);
    // A leading zero does not mean octal, which would give -10 here.
    EXPECT_EQ(ParseSigned(" -012 px"), -12);
    // Integers out of range stop at the limit, whereas a float too large, such as 1e50 below,
    // becomes infinity.
    EXPECT_EQ(ParseSigned("99999999999"), INT32_MAX);
    EXPECT_EQ(ParseFloat("\n +2.5e-1f"), 0.25F);
    EXPECT_EQ(ParseFloat("none"), 0.0F);
    EXPECT_TRUE(std::isinf(ParseFloat("1e50")));
    EXPECT_EQ(ParseBoolean("tRUE"), 1);
    EXPECT_EQ(ParseBoolean("False"), 0);
    // Hexadecimal is taken as a number, so 0x2 gives 2, but a plain decimal 2 is no boolean and
    // yields no value.
    EXPECT_EQ(ParseBoolean("0x2"), 2);
    EXPECT_EQ(ParseBoolean("2"), std::nullopt);
}

// Builds a locale whose decimal point is a comma and checks that 0.5 still parses as one half
// under it.
TEST(NumberText, FloatsIgnoreTheHostsLocale) {
    host::WriteFile(
        "comma.def",
        "LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \"\"\ngrouping -1\nEND LC_NUMERIC\n"s);
    // The exit status is ignored, because the setlocale call below decides whether the locale is
    // usable.
    std::ignore = std::system("localedef -c -i ./comma.def ./comma 2>/dev/null");
    // LOCPATH has to be set before setlocale, which looks there for the compiled locale directory.
    setenv("LOCPATH", std::filesystem::current_path().c_str(), 1);
    if (std::setlocale(LC_NUMERIC, "comma") == nullptr) GTEST_SKIP() << "cannot make a locale here";
    // Proves that the comma locale is in force: strtof stops at the point and returns 0. Without
    // this the next check could pass under the ordinary locale and show nothing.
    EXPECT_EQ(std::strtof("0.5", nullptr), 0.0F);
    EXPECT_EQ(ParseFloat("0.5"), 0.5F);
    // The locale belongs to the whole process, so it is put back for later tests. The checks above
    // use EXPECT, so a failure still reaches this line.
    std::setlocale(LC_NUMERIC, "C");
}

// Only a path that does not exist gives the file error. An empty path, a directory and a document
// that breaks off all count as bad arguments, and so does resource 0, while 124 fails with the
// resource error.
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
    // The Name attribute wins over the text, so the second entry is listed as DDS although its
    // text is CFA. Comments between entries are passed over.
    Load("<a>CFA</a><!-- skipped --><b Name='DDS'>CFA</b>");
    EXPECT_EQ(reader.GetCategoryList("C", names), kOk);
    EXPECT_THAT(names, ElementsAre("CFA", "DDS"));
    // An unknown category is no error. It must empty the list, which still holds the two names
    // from the call above.
    EXPECT_EQ(reader.GetCategoryList("Missing", names), kOk);
    EXPECT_TRUE(names.empty());

    // Names of 63 characters are the longest accepted. Of the 40 entries the first call lists 32
    // and still succeeds.
    Load(Repeat("<a>" + std::string(63, 'n') + "</a>", 40));
    EXPECT_EQ(reader.GetCategoryList("C", names), kOk);
    EXPECT_EQ(names.size(), 32U);

    // Three ways to have no usable name: neither attribute nor text, an empty attribute, which
    // does not fall back to the text, and 64 characters, one too many.
    for (const std::string& entry :
         {"<a/>"s, "<a Name=''>CFA</a>"s, "<a>" + std::string(64, 'n') + "</a>"}) {
        Load(entry);
        EXPECT_EQ(reader.GetCategoryList("C", names), kApiErrResource) << entry;
    }
}

// Each case is one entry made from the pieces below, most of them just inside or just outside a
// rule.
TEST_F(XmlParse, AnEntryNeedsEveryElementOfItsType) {
    const std::string current = "<CurValue>1</CurValue>";
    const std::string initial = "<DefaultValue>0</DefaultValue>";
    const std::string range = "<MinValue>0</MinValue><MaxValue>9</MaxValue>";
    const std::string entry = "<EnumEntry><Value>3</Value></EnumEntry>";
    const auto fileName = [](int length) {
        return "<FileName>" + std::string(length, 'f') + "</FileName>";
    };
    // An integer needs a default but a float does not, and an empty element counts as missing.
    // AlgorithmIndex may be left out, but not left empty. A boolean with unreadable text gives the
    // argument error instead of the resource error. File names may have up to 1023 characters and
    // enumerations 1 to 64 entries. An array needs at least one Value, though fewer than its
    // Length are accepted. A tag that names no known type is refused.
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
        // The message is cut to 200 characters, because the long file names and the repeated
        // entries would flood it.
        EXPECT_EQ(ReadKey(tag, children), expected) << tag << children.substr(0, 200);
    }
}

// Every entry of the embedded tree, in document order, with its type, index and values.
TEST_F(XmlParse, TheDefaultTreeHoldsEveryEntryWithItsValues) {
    // The description is the exact text that Describe returns, so a change to its format means
    // changing the rows.
    struct Entry {
        const char* category;
        const char* key;
        const char* description;
    };
    // Example: "Integer 0x03020201 100 100 0 10000" is the index, then current 100, default 100
    // and the range 0 to 10000. "Float 0 0 - 0 20" has index 0, current 0, no default and the
    // range 0 to 20. Rows of one category must keep the tree's order, since the key lists are
    // compared in order as well.
    const Entry entries[] = {
        {"SpatialDenoise", "Version", "Integer 0 0 0 0 0"},
        {"SpatialDenoise", "ThreadNum", "Integer 0 0 0 0 64"},
        {"SpatialDenoise", "DenoiseMethod", "Enumeration 0x03020501 3 3 - - entries 1 2 3"},
        {"SpatialDenoise", "Gain", "Float 0 0 - 0 20"},
        {"SpatialDenoise", "RGBNoiseCorrectLumSD", "Integer 0x03020201 100 100 0 10000"},
        {"SpatialDenoise", "RGBNoiseCorrectChromSD", "Integer 0x03020202 100 100 0 10000"},
        {"SpatialDenoise", "RGBStrengthLumSD", "Integer 0x03020203 100 100 0 100"},
        {"SpatialDenoise", "RGBStrengthChromSD", "Integer 0x03020204 100 100 0 100"},
        {"SpatialDenoise", "RGBStrengthSharpenSD", "Integer 0x03020205 100 100 1 1000"},
        {"SpatialDenoise", "RGBNoiseCorrectLumBF", "Integer 0x03020301 128 128 0 12800"},
        {"SpatialDenoise", "RGBNoiseCorrectChromBF", "Integer 0x03020302 128 128 0 12800"},
        {"SpatialDenoise", "RGBStrengthLumBF", "Integer 0x03020303 128 128 0 128"},
        {"SpatialDenoise", "RGBStrengthChromBF", "Integer 0x03020304 128 128 0 128"},
        {"SpatialDenoise", "BayerDenoiseStrength", "Integer 0x03020101 100 100 0 100"},
        {"SpatialDenoise", "BayerSharpenStrength", "Integer 0x03020102 0 0 0 32"},
        {"SpatialDenoise", "BayerNoiseCorrect", "Integer 0x03020103 128 128 0 1280"},
        {"SpatialDenoise", "NoiseProfile", "String 0 NoiseProfile.bin"},
        {"CCM", "Version", "Integer 0 0 0 0 0"},
        {"CCM", "ThreadNum", "Integer 0 0 0 0 64"},
        {"CCM", "GammaType", "Enumeration 0 0 0 - - entries 0 1 2 3 4"},
        {"CCM", "GammaValue", "Float 0 0 - 0.1 3.9"},
        {"CCM", "GammaCurve", "String 0 GammaCurve.bin"},
        {"CCM", "CCMType", "Enumeration 0 0 0 - - entries 0 2"},
        {"CCM", "CCMScale", "Integer 0 1024 1024 2 65536"},
        {"CCM", "CCMat", "IntegerArray 0 9 -65536 65536 values 1024 0 0 0 1024 0 0 0 1024"},
        {"CCM", "ImageBit", "Enumeration 0 8 8 - - entries 8 10 12 16"},
        {"CCM", "ColorSaturation", "Float 0 1 - 0 2"},
        {"CLUT", "Version", "Integer 0 0 0 0 0"},
        {"CLUT", "ThreadNum", "Integer 0 0 0 0 64"},
        {"CLUT", "Method", "Enumeration 0 1 1 - - entries 0 1"},
        {"CLUT", "GammaType", "Enumeration 0 0 0 - - entries 0 1 2 3 4"},
        {"CLUT", "GammaValue", "Float 0 1 - 0.1 3.9"},
        {"CLUT", "GammaCurve", "String 0 GammaCurve.bin"},
        {"CLUT", "CCMType", "Enumeration 0 0 0 - - entries 0 2"},
        {"CLUT", "CCMScale", "Integer 0 1024 1024 2 65536"},
        {"CLUT", "CCMat", "IntegerArray 0 9 -65536 65536 values 1024 0 0 0 1024 0 0 0 1024"},
        {"CLUT", "CLUTEnable", "Boolean 0 1 1 - -"},
        {"CLUT", "CLUTScale", "Integer 0 1024 1024 2 65536"},
        {"CLUT", "CLUTSize", "Integer 0 17 17 17 33"},
        {"CLUT", "CLUT", "String 0 CLUT.bin"},
        {"CLUT", "ImageBit", "Enumeration 0 8 8 - - entries 8 10 12 16"},
        {"SixAxis", "Version", "Integer 0 0 0 0 0"},
        {"SixAxis", "ThreadNum", "Integer 0 0 0 0 64"},
        {"SixAxis", "Method", "Enumeration 0 1 1 - - entries 0 1"},
        {"SixAxis", "GammaType", "Enumeration 0 0 0 - - entries 0 1 2 3 4"},
        {"SixAxis", "GammaValue", "Float 0 0.4 - 0.1 3.9"},
        {"SixAxis", "GammaCurve", "String 0 GammaCurve.bin"},
        {"SixAxis", "CCMType", "Enumeration 0 0 0 - - entries 0 2"},
        {"SixAxis", "CCMScale", "Integer 0 1024 1024 2 65536"},
        {"SixAxis", "CCMat", "IntegerArray 0 9 -65536 65536 values 1024 0 0 0 1024 0 0 0 1024"},
        {"SixAxis", "SixAxisEnable", "Boolean 0 1 1 - -"},
        {"SixAxis", "Tonal",
         "FloatArray 0 6 -1 1 values 0.2978723 -0.78723407 0.01829486 -0.05426909 -0.09860591 "
         "0.023547633"},
        {"SixAxis", "Saturation",
         "FloatArray 0 6 0 2 values 0.32978722 0.26595744 0.6495155 0.7567028 0.5378418 0.6094402"},
        {"SixAxis", "ImageBit", "Enumeration 0 8 8 - - entries 8 10 12 16"},
        {"PurpleFringingCorrect", "Version", "Integer 0 0 0 0 0"},
        {"PurpleFringingCorrect", "ThreadNum", "Integer 0 0 0 0 64"},
        {"PurpleFringingCorrect", "KernelSize", "Integer 0x03050100 5 5 3 101"},
        {"PurpleFringingCorrect", "MethodType", "Enumeration 0x03050101 2 2 - - entries 1 2"},
        {"PurpleFringingCorrect", "EdgeThreshold", "Integer 0x03050102 180 180 0 2040"},
        {"PurpleFringingCorrect", "ROIRect", "IntegerArray 0 4 8 65535 values 0 0 0 0"},
        {"CFA", "Version", "Integer 0 0 0 0 0"},
        {"CFA", "ThreadNum", "Integer 0 0 0 0 64"},
        {"CFA", "Method", "Enumeration 0x03010001 3 3 - - entries 0 1 2 3"},
        {"CFA", "FilterType", "Boolean 0x03010004 0 0 - -"},
        {"CFA", "DstPixelType", "Enumeration 0 0 0 - - entries 0 1 2 3 4 5 6 7"},
        {"DDS", "Version", "Integer 0 0 0 0 0"},
        {"DDS", "ThreadNum", "Integer 0 0 0 0 64"},
        {"DDS", "NoiseCorrect", "Integer 0x03010101 128 128 0 12800"},
        {"DDS", "DenoiseStrength", "Integer 0x03010102 128 128 0 128"},
        {"DDS", "NoiseCurve", "String 0 NoiseCurve.bin"},
        {"DDS", "PointNum", "Integer 0 100 100 1 256"},
        {"DDS", "DstPixelType", "Enumeration 0 0 0 - - entries 0 1 2 3 4 5 6 7"},
        {"Contrast", "Version", "Integer 0 0 0 0 0"},
        {"Contrast", "ThreadNum", "Integer 0 0 0 0 64"},
        {"Contrast", "Factor", "Integer 0x03060102 100 100 1 10000"},
        {"Contrast", "ROIRect", "IntegerArray 0 4 8 65535 values 0 0 0 0"},
        {"Sharpen", "Version", "Integer 0 0 0 0 0"},
        {"Sharpen", "ThreadNum", "Integer 0 0 0 0 64"},
        {"Sharpen", "Amount", "Integer 0x03060001 50 50 0 500"},
        {"Sharpen", "Radius", "Integer 0x03060002 1 1 1 21"},
        {"Sharpen", "Threshold", "Integer 0x03060003 0 0 0 255"},
        {"Sharpen", "PosAmount", "Integer 0x03060004 50 50 0 500"},
        {"Sharpen", "NegAmount", "Integer 0x03060005 50 50 0 500"},
        {"Sharpen", "ROIRect", "IntegerArray 0 4 8 65535 values 0 0 0 0"},
        {"LUT", "Version", "Integer 0 0 0 0 0"},
        {"LUT", "ThreadNum", "Integer 0 0 0 0 64"},
        {"LUT", "LUT", "String 0 LUT.bin"},
        {"LUT", "ROIRect", "IntegerArray 0 4 8 65535 values 0 0 0 0"},
        {"LUT", "Gamma", "Float 0 21 - 0 100"},
        {"LUT", "Contrast", "Float 0 1 - -1 1"},
        {"LUT", "Lum", "Float 0 0 - -1 1"},
        {"SuperBinning", "Version", "Integer 0 0 0 0 0"},
        {"SuperBinning", "ThreadNum", "Integer 0 0 0 0 64"},
        {"SuperBinning", "InterMethod", "Integer 0x03060001 1 1 1 2"},
        {"SuperBinning", "Scale", "Integer 0x03060002 1000 1000 1000 2800"},
        {"SuperBinning", "ROIRect", "IntegerArray 0 4 8 65535 values 0 0 0 0"},
        {"LSC", "Version", "Integer 0 0 0 0 0"},
        {"LSC", "LSCCalib", "String 0 LSCCalib.bin"},
        {"NoiseEstimate", "Version", "Integer 0 0 0 0 0"},
        {"NoiseEstimate", "ThreadNum", "Integer 0 0 0 0 64"},
        {"NoiseEstimate", "BayerNoiseThreshold", "Integer 0x03020001 100 100 0 4095"},
        {"NoiseEstimate", "ROIWidth", "Integer 0 50 50 8 65536"},
        {"NoiseEstimate", "ROIHeight", "Integer 0 50 50 8 65536"},
        {"CCMCalib", "Version", "Integer 0 0 0 0 0"},
        {"CCMCalib", "ThreadNum", "Integer 0 0 0 0 64"},
        {"CCMCalib", "ROIWidth", "Integer 0 50 50 8 65536"},
        {"CCMCalib", "ROIHeight", "Integer 0 50 50 8 65536"},
        {"CCMCalib", "GammaType", "Enumeration 0 0 0 - - entries 0 1 2 3 4"},
        {"CCMCalib", "GammaValue", "Float 0 0.5 - 0 3.9"},
        {"CCMCalib", "KeepWhiteBalance", "Boolean 0 1 1 - -"},
        {"CCMCalib", "ColorWeights",
         "FloatArray 0 24 0 1 values 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 "
         "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1"},
        {"CLUTCalib", "Version", "Integer 0 0 0 0 0"},
        {"CLUTCalib", "ThreadNum", "Integer 0 0 0 0 64"},
        {"CLUTCalib", "SmoothFactor", "Integer 0x03050000 25 25 1 100"},
        {"CLUTCalib", "ROIWidth", "Integer 0 50 50 8 65536"},
        {"CLUTCalib", "ROIHeight", "Integer 0 50 50 8 65536"},
        {"CLUTCalib", "GammaType", "Enumeration 0 0 0 - - entries 0 1 2 3 4"},
        {"CLUTCalib", "GammaValue", "Float 0 0.5 - 0 3.9"},
        {"CLUTCalib", "CLUTScale", "Integer 0 1024 1024 2 65536"},
        {"SixAxisCalib", "Version", "Integer 0 0 0 0 0"},
        {"SixAxisCalib", "ThreadNum", "Integer 0 0 0 0 64"},
        {"SixAxisCalib", "ROIWidth", "Integer 0 50 50 8 65536"},
        {"SixAxisCalib", "ROIHeight", "Integer 0 50 50 8 65536"},
        {"LUTGen", "Version", "Integer 0 0 0 0 0"},
        {"LUTGen", "ThreadNum", "Integer 0 0 0 0 64"},
        {"LUTGen", "ROIWidth", "Integer 0 50 50 8 65536"},
        {"LUTGen", "ROIHeight", "Integer 0 50 50 8 65536"},
        {"LSCCalib", "Version", "Integer 0 0 0 0 0"},
        {"LSCCalib", "PadCoef", "Integer 0x00000018 2 2 1 5"},
        {"LSCCalib", "Method", "Enumeration 0x00000014 0 0 - - entries 0 1 2"},
        {"LSCCalib", "TargetGray", "Integer 0x00000015 0 0 0 4095"},
        {"DDSCalib", "Version", "Integer 0 0 0 0 0"},
        {"DDSCalib", "ThreadNum", "Integer 0 0 0 0 64"},
        {"DDSCalib", "ROIWidth", "Integer 0 50 50 8 65536"},
        {"DDSCalib", "ROIHeight", "Integer 0 50 50 8 65536"},
    };
    // Stops here on failure, as otherwise each row would fail in turn.
    ASSERT_EQ(reader.InitFromResource(kDefaultTreeResource), kOk);
    // Keys keep the order of the rows within their category. The map sorts the categories
    // themselves, so their order in the tree is not checked.
    std::map<std::string, std::vector<std::string>> keysOf;
    for (const Entry& entry : entries) {
        SCOPED_TRACE(std::string(entry.category) + "/" + entry.key);
        keysOf[entry.category].emplace_back(entry.key);
        // Clearing matters because Describe also prints values beyond the length: a matrix read
        // earlier could otherwise show up in the ROIRect that follows.
        item = {};
        ASSERT_EQ(reader.GetValueFromXml(entry.category, entry.key, item), kOk);
        EXPECT_EQ(Describe(item), entry.description);
    }
    // These two have no rows above: Pipeline lists nothing, and the two keys of Calib are checked
    // by name only.
    keysOf["Pipeline"] = {};
    keysOf["Calib"] = {"NoiseEstimate", "CLUTCalib"};
    for (const auto& [category, keys] : keysOf) {
        ASSERT_EQ(reader.GetCategoryList(category.c_str(), names), kOk);
        // Equality covers number and order, so an entry in the tree without a row here fails the
        // test.
        EXPECT_EQ(names, keys) << category;
    }
}

}  // namespace
}  // namespace pixtune
