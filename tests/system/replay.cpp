// Runs every operation on fixed input, to compare one build or processor with another.
//
//     replay record FOLDER [SSE AVX]   stores the results, with the CPU level capped if given
//     replay same FOLDER               fails unless every result is the stored one
//     replay close FOLDER              allows one level where the maths library enters
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "host/color_chart.h"
#include "host/home.h"
#include "host/image_cases.h"
#include "host/parameter_files.h"
#include "host/scene.h"
#include "runtime/cpu_level.h"

namespace {

using namespace pixtune::host;

// 203 is 6 * 32 + 11, so a row of bytes ends in a partial vector at every SIMD width.
constexpr uint32_t kWidth = 203;
constexpr uint32_t kHeight = 78;

// Samples of every type are widened to 32 bits, so one file format and one comparison serve them
// all. A result added without the flag counts as using the maths library, and so gets the
// tolerance in close mode.
struct Result {
    std::string name;
    std::vector<int32_t> values;
    bool usesMathsLibrary = true;
};

// The byte count must be a multiple of the sample size: the division rounds down, but memcpy
// copies every byte. Copying also spares the source any alignment requirement.
template <class Sample>
std::vector<int32_t> Widen(std::span<const uint8_t> bytes) {
    std::vector<Sample> samples(bytes.size() / sizeof(Sample));
    std::memcpy(samples.data(), bytes.data(), bytes.size());
    return {samples.begin(), samples.end()};
}

void AddImages(std::vector<Result>& results) {
    for (const ImageCase& operation : ImageCases()) {
        operation.WriteFiles(kWidth, kHeight);
        Handle handle(operation.ispType, kWidth, kHeight);
        operation.Configure(handle, 3);
        const Frame out = handle.Run(Scene(operation.pixelType, kWidth, kHeight));
        results.push_back(
            {operation.name,
             DepthOf(out.pixelType) == 8 ? Widen<uint8_t>(out.bytes) : Widen<uint16_t>(out.bytes),
             operation.usesMathsLibrary});
    }
}

void AddParameterFiles(std::vector<Result>& results) {
    // Addresses change from run to run, so comparing them would fail even when the profile is the
    // same. The rest is compared exactly, because the flag is false.
    constexpr size_t kProfileHeader = 256;  // it holds addresses
    for (const uint32_t type : {ZT_ISP_PIXEL_MONO12, ZT_ISP_PIXEL_BAYER_RG8, ZT_ISP_PIXEL_RGB8}) {
        const Bytes profile = NoiseProfile(type);
        results.push_back({"NoiseProfile" + std::to_string(type),
                           Widen<int32_t>(std::span(profile).subspan(kProfileHeader)), false});
    }
    results.push_back({"ToneTable", Widen<uint16_t>(ToneTable(ZT_ISP_PIXEL_MONO16))});
    results.push_back({"ShadingGains",
                       Widen<uint16_t>(ShadingGains(ZT_ISP_PIXEL_BAYER_RG12, kWidth, kHeight)),
                       false});
}

void AddColorCalibrations(std::vector<Result>& results) {
    // The handle is a temporary that is gone when the call returns. The output stays in `param`,
    // which is why it is taken by reference and read afterwards.
    const auto process = [](uint32_t ispType, uint32_t prcType, auto& param) {
        Handle(ispType, 16, 16).Process(prcType, param);
    };

    CcmCalibration ccm;
    process(ZT_ISP_TYPE_CCM_CALIB, ZT_ISP_PRC_CCM_CALIB, ccm.param);
    results.push_back({"CcmCalibration", Widen<int32_t>(BytesOf(ccm.param.nOutCCMat))});

    ZT_ISP_SATURATION_PARAM saturation{
        {1200, -100, -76, -90, 1204, -90, 0, -176, 1200}, 1024, ZT_ISP_CCM_INTEGER, {}, 1.3F};
    process(ZT_ISP_TYPE_SATURATION, ZT_ISP_PRC_SATURATION, saturation);
    results.push_back({"Saturation", Widen<int32_t>(BytesOf(saturation.nOutCCMat)), false});

    ClutCalibration clut;
    process(ZT_ISP_TYPE_CLUT_CALIB, ZT_ISP_PRC_CLUT_CALIB, clut.param);
    results.push_back({"ClutCalibration", clut.clut});

    // The fit works on the patches of the CCM calibration above through plain pointers, so `ccm`
    // has to outlive this call.
    ZT_ISP_SIXAXIS_CALIB_PARAM axes{ccm.measured.data(), ccm.reference.data(), ccm.param.nPatchNum};
    process(ZT_ISP_TYPE_SIXAXIS_CALIB, ZT_ISP_PRC_SIXAXIS_CALIB, axes);
    // The reference points into the vector, so nothing else may be added to `results` while the
    // values are being filled in.
    Result& fit = results.emplace_back(Result{"SixAxisCalibration"});
    for (const ZT_ISP_AXIS_SETTING& axis : axes.stAxis) {
        for (const float value : {axis.fTonal, axis.fSaturation}) {
            // Floats are stored in steps of 1/1024: 1.5 becomes 1536. The tolerance of one in
            // close mode therefore allows about 0.001 here.
            fit.values.push_back(static_cast<int32_t>(std::lround(1024 * value)));
        }
    }
}

bool Matches(const Result& result, const std::filesystem::path& file, int tolerance) {
    const std::vector<int32_t> stored = Widen<int32_t>(BytesOf(ReadFile(file)));
    // The 64-bit parameters keep the difference of two distant 32-bit values from overflowing.
    const auto near = [&](int64_t a, int64_t b) { return std::abs(a - b) <= tolerance; };
    // Given both ends of both ranges, std::equal also fails when the lengths differ.
    if (std::equal(stored.begin(), stored.end(), result.values.begin(), result.values.end(),
                   near)) {
        return true;
    }
    std::printf("%s differs\n", result.name.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return EXIT_FAILURE;
    const std::string mode = argv[1];
    // Made absolute before TemporaryHome exists, so a later change of the working directory cannot
    // redirect it.
    const std::filesystem::path folder = std::filesystem::absolute(argv[2]);
#ifdef PIXTUNE_CAN_CAP_SIMD_LEVEL
    // The cap needs both levels, and has to be set before the first operation runs.
    if (argc == 5) {
        pixtune::CapSimdLevel(
            {pixtune::SseLevel{std::atoi(argv[3])}, pixtune::AvxLevel{std::atoi(argv[4])}});
    }
#endif

    const TemporaryHome home;
    std::vector<Result> results;
    for (const auto add : {AddImages, AddParameterFiles, AddColorCalibrations}) add(results);

    size_t failed = 0;
    for (const Result& result : results) {
        // Any mode but record compares. With close, a stored 100 accepts 99 to 101 if the result
        // uses the maths library, and only 100 otherwise.
        if (mode == "record") {
            WriteFile((folder / result.name).string(), result.values);
        } else if (!Matches(result, folder / result.name,
                            mode == "close" && result.usesMathsLibrary ? 1 : 0)) {
            ++failed;
        }
    }
    if (mode != "record") {
        std::printf("replay: %zu passed, %zu failed\n", results.size() - failed, failed);
    }
    return failed == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
