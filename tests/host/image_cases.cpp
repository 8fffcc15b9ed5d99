/*
 * Builds the list of image operations that a test can run and prepares the files and settings each
 * entry needs. ImageCases passes one CaseList through four adders, each of which combines
 * operations and settings with a choice of pixel formats. For a case taken from the list,
 * WriteFiles puts the parameter file that its operation reads into the current folder, and
 * Configure copies the settings to a handle. A case holds no handle or image, so it can serve
 * several sizes and thread counts.
 */
#include "host/image_cases.h"

#include "host/home.h"
#include "host/parameter_files.h"
#include "host/scene.h"

namespace pixtune::host {
namespace {

// `name` ends the name of a case, and `pixelType` is what the case hands on to the parameter
// files.
struct Format {
    const char* name;
    uint32_t pixelType;
};

constexpr Format kMono8{"Mono8", ZT_ISP_PIXEL_MONO8};
constexpr Format kMono10{"Mono10", ZT_ISP_PIXEL_MONO10};
constexpr Format kMono12{"Mono12", ZT_ISP_PIXEL_MONO12};
constexpr Format kMono16{"Mono16", ZT_ISP_PIXEL_MONO16};
constexpr Format kBayer8{"BayerRG8", ZT_ISP_PIXEL_BAYER_RG8};
constexpr Format kBayer10{"BayerGB10", ZT_ISP_PIXEL_BAYER_GB10};
constexpr Format kBayer12{"BayerGR12", ZT_ISP_PIXEL_BAYER_GR12};
constexpr Format kBayer16{"BayerBG16", ZT_ISP_PIXEL_BAYER_BG16};
constexpr Format kRgb8{"RGB8", ZT_ISP_PIXEL_RGB8};
constexpr Format kBgr8{"BGR8", ZT_ISP_PIXEL_BGR8};
constexpr Format kRgb16{"RGB16", ZT_ISP_PIXEL_RGB16};

using Settings = decltype(ImageCase::settings);
// Names the last argument of Add, for results that may differ by one level between platforms.
constexpr bool kMaths = true;

class CaseList {
public:
    // One case for each format.
    void Add(std::initializer_list<Format> formats, const char* name, uint32_t ispType,
             const Settings& settings = {}, bool usesMathsLibrary = false) {
        for (const Format& format : formats) {
            // The format suffix keeps the cases of one call apart: "Bf" becomes "Bf_Mono8",
            // "Bf_Mono10" and so on.
            cases.push_back({std::string(name) + "_" + format.name, ispType, format.pixelType,
                             settings, usesMathsLibrary});
        }
    }

    std::vector<ImageCase> cases;
};

void AddDemosaic(CaseList& list) {
    // Takes `settings` by value because the inner lambda changes it. One call adds seven cases,
    // the first of them "NearestToRGB8_BayerRG8".
    const auto add = [&](const std::string& name, uint32_t ispType, Settings settings) {
        const auto to = [&](const char* output, int32_t dstPixelType,
                            std::initializer_list<Format> formats) {
            // Add stores a copy of the settings, so this entry can be taken off again at once.
            // Without the pop_back the next output would carry this DstPixelType as well as its
            // own.
            settings.emplace_back("DstPixelType", dstPixelType);
            list.Add(formats, (name + "To" + output).c_str(), ispType, settings);
            settings.pop_back();
        };
        to("RGB8", ZT_ISP_DST_RGB8, {kBayer8, kBayer12});
        to("BGRA8", ZT_ISP_DST_BGRA8, {kBayer8, kBayer16});
        to("BGR16", ZT_ISP_DST_BGR16, {kBayer12, kBayer16});
        to("RGBA16", ZT_ISP_DST_RGBA16, {kBayer10});
    };
    add("Nearest", ZT_ISP_TYPE_CFA, {{"Method", ZT_ISP_CFA_NEAREST}});
    add("Bilinear", ZT_ISP_TYPE_CFA, {{"Method", ZT_ISP_CFA_BILINEAR}});
    add("CfaH", ZT_ISP_TYPE_CFA, {{"Method", ZT_ISP_CFA_H}});
    add("CfaNh", ZT_ISP_TYPE_CFA, {{"Method", ZT_ISP_CFA_NH}});
    add("Dds", ZT_ISP_TYPE_DDS, {{"NoiseCorrect", 300}, {"DenoiseStrength", 100}});
    list.Add({kBayer8, kBayer12}, "CfaHSmoothed", ZT_ISP_TYPE_CFA,
             {{"Method", ZT_ISP_CFA_H}, {"FilterType", 1}});
    // Sets no "Method", so the operation's default runs. As in the call above, the output type is
    // left at its default too.
    list.Add({kBayer8, kBayer16}, "CfaNhSmoothed", ZT_ISP_TYPE_CFA, {{"FilterType", 1}});
}

void AddDenoise(CaseList& list) {
    constexpr uint32_t kType = ZT_ISP_TYPE_SPATIAL_DENOISE;
    // The profile that WriteFiles makes is for the gains 0 and 10, so 2.5 falls between them. The
    // two calls below leave "Gain" at its default of 0, which the profile has.
    list.Add({kMono8, kMono10, kMono12, kMono16, kRgb8, kBayer8, kBayer12, kBayer16}, "Bf", kType,
             {{"Gain", 2.5F},
              {"RGBNoiseCorrectLumBF", 500},
              {"RGBNoiseCorrectChromBF", 700},
              {"BayerNoiseCorrect", 500}});
    list.Add({kMono8, kMono12, kRgb8}, "Swdct", kType, {{"DenoiseMethod", ZT_ISP_DENOISE_SWDCT}});
    list.Add({kBayer8, kBayer10, kBayer12, kBayer16}, "Swwalsh", kType,
             {{"DenoiseMethod", ZT_ISP_DENOISE_SWWALSH},
              {"BayerNoiseCorrect", 600},
              {"BayerSharpenStrength", 4}});
}

void AddColor(CaseList& list) {
    const auto with = [](Settings settings) {
        settings.emplace_back("CCMType", ZT_ISP_CCM_INTEGER);
        // Each row sums to 1024, for example 1638 - 410 - 204, so a grey input stays grey. The
        // vector deduces int elements, which select the third alternative of ImageCase::Value.
        settings.emplace_back("CCMat",
                              std::vector{1638, -410, -204, -307, 1536, -205, -102, -512, 1638});
        return settings;
    };
    list.Add({kRgb8}, "Ccm", ZT_ISP_TYPE_CCM, with({{"GammaType", ZT_ISP_GAMMA_LRGB2SRGB}}),
             kMaths);
    list.Add({kBgr8}, "CcmCurve", ZT_ISP_TYPE_CCM, with({{"GammaType", ZT_ISP_GAMMA_USER_CURVE}}));
    // Shares the name "Ccm" with the first call; the suffixes "_RGB8" and "_RGB16" tell them
    // apart.
    list.Add(
        {kRgb16}, "Ccm", ZT_ISP_TYPE_CCM,
        with({{"ImageBit", 16}, {"GammaType", ZT_ISP_GAMMA_USER_VALUE}, {"GammaValue", 0.45F}}),
        kMaths);
    list.Add({kRgb8, kBgr8}, "ClutCalculate", ZT_ISP_TYPE_CLUT,
             with({{"Method", ZT_ISP_COLOR_CALCULATE}}));
    list.Add({kRgb16}, "ClutCalculate", ZT_ISP_TYPE_CLUT,
             {{"Method", ZT_ISP_COLOR_CALCULATE}, {"ImageBit", 16}});
    list.Add({kRgb8}, "ClutLookup", ZT_ISP_TYPE_CLUT);
    list.Add({kRgb8, kBgr8}, "SixAxisCalculate", ZT_ISP_TYPE_SIXAXIS,
             with({{"Method", ZT_ISP_COLOR_CALCULATE}}));
    list.Add({kBgr8}, "SixAxisLookup", ZT_ISP_TYPE_SIXAXIS);
    list.Add({kRgb8}, "FringeSaturation", ZT_ISP_TYPE_PURPLE_FRINGING, {{"EdgeThreshold", 40}});
    list.Add(
        {kBgr8}, "FringeChroma", ZT_ISP_TYPE_PURPLE_FRINGING,
        {{"EdgeThreshold", 40}, {"MethodType", ZT_ISP_FRINGE_CHROMA_DENOISE}, {"KernelSize", 15}});
}

void AddTheRest(CaseList& list) {
    // A named list keeps its elements alive until the function ends, so the calls below can share
    // it.
    const std::initializer_list<Format> toneFormats = {kMono8,  kMono12,  kMono16,
                                                       kBayer8, kBayer10, kRgb8};
    list.Add(toneFormats, "Sharpen1", ZT_ISP_TYPE_SHARPEN);
    list.Add(toneFormats, "Sharpen7", ZT_ISP_TYPE_SHARPEN,
             {{"Radius", 7}, {"Threshold", 2}, {"PosAmount", 300}});
    list.Add({kMono8}, "Sharpen21", ZT_ISP_TYPE_SHARPEN, {{"Radius", 21}});
    list.Add(toneFormats, "Contrast", ZT_ISP_TYPE_CONTRAST);
    list.Add(toneFormats, "Lut", ZT_ISP_TYPE_LUT, {}, kMaths);
    list.Add({kMono8, kMono12, kRgb8}, "Bicubic", ZT_ISP_TYPE_SUPER_BINNING, {{"Scale", 1500}},
             kMaths);
    list.Add({kMono8, kRgb8}, "Lanczos", ZT_ISP_TYPE_SUPER_BINNING,
             {{"Scale", 2777}, {"InterMethod", ZT_ISP_INTER_LANCZOS}}, kMaths);
    list.Add({kMono12}, "Unscaled", ZT_ISP_TYPE_SUPER_BINNING);
    list.Add({kMono8, kBayer8, kBayer12, kMono16}, "Shading", ZT_ISP_TYPE_LSC);
}

}  // namespace

void ImageCase::WriteFiles(uint32_t width, uint32_t height) const {
    // The operation alone decides, not its settings: "ClutCalculate" gets a CLUT.bin just as
    // "ClutLookup" does. A type that is not listed writes nothing.
    switch (ispType) {
        case ZT_ISP_TYPE_SPATIAL_DENOISE:
            return WriteFile("NoiseProfile.bin", NoiseProfile(pixelType));
        case ZT_ISP_TYPE_DDS: return WriteFile("NoiseCurve.bin", NoiseCurve(DepthOf(pixelType)));
        case ZT_ISP_TYPE_CCM: return WriteFile("GammaCurve.bin", GammaCurve(DepthOf(pixelType)));
        case ZT_ISP_TYPE_CLUT: return WriteFile("CLUT.bin", ColorTable(17));
        case ZT_ISP_TYPE_LUT: return WriteFile("LUT.bin", ToneTable(pixelType));
        // Holds a gain for each pixel, so this is the one file here whose contents depend on the
        // image size.
        case ZT_ISP_TYPE_LSC:
            return WriteFile("LSCCalib.bin", ShadingGains(pixelType, width, height));
        default: return;
    }
}

void ImageCase::Configure(Handle& handle, int32_t threads) const {
    // The shading operation is the one type that gets no thread count. The settings follow in list
    // order, each passed to Set with the type that its variant holds.
    if (ispType != ZT_ISP_TYPE_LSC) handle.Set("ThreadNum", threads);
    for (const auto& setting : settings) {
        std::visit([&](const auto& value) { handle.Set(setting.first, value); }, setting.second);
    }
}

std::vector<ImageCase> ImageCases() {
    CaseList list;
    // The braces deduce a list of function pointers, which needs every adder to have the same
    // signature. Their order is the order of the cases.
    for (const auto add : {AddDemosaic, AddDenoise, AddColor, AddTheRest}) add(list);
    return list.cases;
}

}  // namespace pixtune::host
