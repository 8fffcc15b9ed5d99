// Plays a sequence of calls on the six exports: any operation, size, format, parameter value, file
// content, thread count and CPU level.

#include "XmlParse/XmlParse.h"
#include "harness.h"
#include "host/home.h"
#include "records.h"
#include "runtime/cpu_level.h"

namespace pixtune::fuzz {
namespace {

// One kind of handle: the type it is created with, the category that lists its parameters, the
// process types that belong to it, and the parameters as read from the default tree.
struct Operation {
    uint32_t ispType;
    const char* category;
    std::vector<int32_t> prcTypes;
    std::vector<ParamItem> parameters = {};
};

const std::vector<Operation>& Operations() {
    static const std::vector<Operation> operations = [] {
        // AnyOf picks by position, so the repeated 3 takes up two of the four places and comes up
        // more often.
        std::vector<Operation> all = {{0x10001, "NoiseEstimate", {2, 3, 3, 4}},
                                      {0x10002, "NoiseEstimate", {4}},
                                      {0x10003, "CCMCalib", {5}},
                                      {0x10004, "CLUTCalib", {6}},
                                      {0x10005, "CCMCalib", {8}},
                                      {0x10006, "SixAxis", {9}},
                                      {0x10007, "LSCCalib", {10}},
                                      {0x10008, "LUTGen", {7}},
                                      {0x20001, "SpatialDenoise", {1}},
                                      {0x20002, "CCM", {1}},
                                      {0x20003, "CLUT", {1}},
                                      {0x20004, "SixAxis", {1}},
                                      {0x20005, "CFA", {1}},
                                      {0x20006, "Sharpen", {1}},
                                      {0x20007, "Contrast", {1}},
                                      {0x20008, "LUT", {1}},
                                      {0x20009, "DDS", {1}},
                                      {0x2000A, "PurpleFringingCorrect", {1}},
                                      {0x2000B, "SuperBinning", {1}},
                                      {0x2000C, "LSC", {1}}};
        CXmlParse tree;
        host::Require(tree.InitFromResource(kDefaultTreeResource), "tree");
        for (Operation& operation : all) {
            ParamNameList keys;
            host::Require(tree.GetCategoryList(operation.category, keys), "list");
            for (const std::string& key : keys) {
                host::Require(tree.GetValueFromXml(operation.category, key.c_str(),
                                                   operation.parameters.emplace_back()),
                              key);
            }
        }
        return all;
    }();
    return operations;
}

template <class T>
const T& AnyOf(Choices& choose, const std::vector<T>& values) {
    return values[choose.Between(0, static_cast<int32_t>(values.size()) - 1)];
}

// Owns one handle and lives for one input. The constructor draws the operation and the first
// stream before creating the handle, Play sets parameters and processes frames, and the destructor
// gives the handle back.
class Host {
public:
    explicit Host(Choices& choose) : choose_(choose), operation_(AnyOf(choose, Operations())) {
        // Braced lists are evaluated from left to right, so a given input always yields the same
        // width, height and pixel type.
        stream_ = {Side(), Side(), choose_.PixelType()};
        const ZT_ISP_IMAGE_INFO info{HandleSide(stream_.width), HandleSide(stream_.height)};
        ZT_ISP_CreateHandle(&handle_, nullptr, operation_.ispType, &info);
    }
    ~Host() { ZT_ISP_DestroyHandle(handle_); }

    void Play() {
        for (const ParamItem& item : operation_.parameters) {
            if (item.type == ParamType::kString) WriteFileOf(item);
            // ThreadNum is left alone in this pass; only the draws before each call can change it.
            if (item.key != "ThreadNum" && choose_.Between(0, 1) == 1) Set(item);
        }
        // One round runs even on an exhausted input; further ones need input left, and six is the
        // limit.
        for (int step = 0; step < kMaxSteps && (step == 0 || !choose_.Exhausted()); ++step) {
            while (choose_.Between(0, 2) == 2) Set(AnyOf(choose_, operation_.parameters));
            // The handle keeps the size it was created with, so a new stream may be larger than
            // what it was planned for.
            if (choose_.Rarely()) stream_ = {Side(), Side(), stream_.pixelType};
            if (choose_.Rarely()) stream_.pixelType = choose_.PixelType();
            // Must come after the draws above, which may have changed Method again.
            AvoidSlowTables();
            Process(choose_, handle_,
                    choose_.Rarely() ? choose_.Int(1, 10) : AnyOf(choose_, operation_.prcTypes),
                    stream_);
        }
    }

private:
    static constexpr int kMaxSteps = 6;

    // Int can also give a value outside 0 to 16, and -1 becomes 4294967295 as an unsigned side.
    uint32_t Side() {
        return choose_.Rarely() ? choose_.Int(0, 16) : choose_.Between(16, kMaxSide);
    }

    // Mostly just large enough, so that an overrun of the plan shows.
    uint32_t HandleSide(uint32_t side) {
        return choose_.Rarely() ? choose_.Int(8, 2 * kMaxSide) : std::min<uint32_t>(side, kMaxSide);
    }

    // The content starts out valid for the stream of the moment. A stream changed later meets
    // files made for the old one until the parameter is drawn again.
    void WriteFileOf(const ParamItem& item) {
        host::WriteFile(item.Text(), choose_.Damage(ValidFile(choose_, item.key, stream_)));
    }

    void AvoidSlowTables() {
        const bool hasTable =
            operation_.ispType == ZT_ISP_TYPE_CLUT || operation_.ispType == ZT_ISP_TYPE_SIXAXIS;
        const int32_t calculate = ZT_ISP_COLOR_CALCULATE;
        if (hasTable && !choose_.MayBeSlow()) {
            ZT_ISP_SetValue(handle_, "Method", &calculate, sizeof(calculate));
        }
    }

    int32_t IntegerFor(const ParamItem& item) {
        const ZT_ISP_INTEGER_VALUE& range = item.value.stInteger;
        // OneOf does not stray from its list as Int may, so the thread count cannot exceed 65.
        if (item.key == "ThreadNum") return choose_.OneOf({1, 2, 3, 5, -1, 65});
        if (item.key == "CCMScale" || item.key == "CLUTScale") {
            return choose_.Int({1024, 1, 2, 65536});
        }
        // Int may step outside the list, here to 1 or 34, right next to the smallest and largest
        // usual size.
        if (item.key == "CLUTSize") return choose_.Int({17, 2, 9, 32, 33});
        return choose_.Int(range.nMinValue, range.nMaxValue);
    }

    // Reads the present value first so that only the current field changes; the limits for the
    // draw come from the default tree, not from the handle.
    void Set(const ParamItem& item) {
        ZT_ISP_PARAM_VALUE value{};
        ZT_ISP_GetValue(handle_, item.key.c_str(), &value, sizeof(value));
        switch (item.type) {
            case ParamType::kInteger: value.stInteger.nCurValue = IntegerFor(item); break;
            case ParamType::kBoolean: value.stBoolean.bCurValue = choose_.Int(0, 1); break;
            case ParamType::kEnumeration: {
                const ZT_ISP_ENUM_VALUE& entries = item.value.stEnum;
                value.stEnum.nCurValue =
                    choose_.Int(entries.nEntryValue[0], entries.nEntryValue[entries.nEntryNum - 1]);
                if (item.key == "ImageBit") {
                    value.stEnum.nCurValue = choose_.Int({8, 10, 12, 14, 16});
                }
                break;
            }
            case ParamType::kFloat:
                value.stFloat.fCurValue =
                    choose_.Float(item.value.stFloat.fMinValue, item.value.stFloat.fMaxValue);
                break;
            case ParamType::kIntegerArray:
                for (int32_t& entry :
                     std::span(value.stIntegerArray.nValue, item.value.stIntegerArray.nLength)) {
                    // An offset and a length of at most half kMaxSide each mostly keep the
                    // rectangle's ends within kMaxSide.
                    entry = item.key == "ROIRect" ? choose_.Int(0, kMaxSide / 2)
                                                  : choose_.Int(-65536, 65536);
                }
                break;
            case ParamType::kFloatArray:
                for (float& entry : std::span(value.stFloatArray.fValue, 6)) {
                    entry = choose_.Float(item.value.stFloatArray.fMinValue,
                                          item.value.stFloatArray.fMaxValue);
                }
                break;
            // A string parameter keeps its name; what changes is the content of the file.
            default: WriteFileOf(item); break;
        }
        ZT_ISP_SetValue(handle_, item.key.c_str(), &value,
                        choose_.BufferSize(sizeof(ZT_ISP_FLOAT_ARRAY_VALUE)));
    }

    Choices& choose_;
    const Operation& operation_;
    Stream stream_{};
    void* handle_ = nullptr;  // stays null when the creation fails, and is used all the same
};

}  // namespace
}  // namespace pixtune::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace pixtune;
    fuzz::EnterHome();
    fuzz::Choices choose({data, size});
    // Drawn first and set before the handle exists, for each input anew, so that no input depends
    // on the level of the one before.
    CapSimdLevel(choose.OneOf<KRAISP_SIMD_LEVEL>(
        {kNoSimdCap, {kSse42, kNoAvx}, {kSse41, kNoAvx}, {kSse2, kNoAvx}}));
    // The temporary Host is destroyed at the end of this statement, while choose, which it refers
    // to, still exists.
    fuzz::Host(choose).Play();
    return 0;
}
