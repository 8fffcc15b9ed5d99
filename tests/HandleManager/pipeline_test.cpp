/*
 * Builds pipeline handles from camera files and checks what they give against single-stage handles
 * run by hand on the same frames. CameraFile lists the stages and their settings and is installed
 * under a folder name, which creation then looks up through the two halves of the camera id. A
 * file therefore has to be installed before Open or TryCreate is called. Where the output cannot
 * show what happened inside, the tests read the log instead. Other cases cover faulty files,
 * refused calls, buffer needs and recovery after a bad data file.
 */
#include <algorithm>
#include <chrono>
#include <iomanip>
#include <sstream>
#include <thread>
#include <variant>

#include "host/image_cases.h"
#include "host/parameter_files.h"
#include "support/host.h"

namespace pixtune {
namespace {

using host::CameraFile;
using host::Frame;
using host::Handle;
using testing::ContainsRegex;

Status TryCreate(const char* cameraId) {
    return Handle::TryCreate(ZT_ISP_TYPE_PIPELINE, 64, 48, cameraId);
}

// Needs a usable file installed for "SN1" or "Model" beforehand, as the id names both.
Handle Open() {
    return {ZT_ISP_TYPE_PIPELINE, 64, 48, "Model;SN1"};
}

// The output type tells which file was used: a lone CFA stage turns the mosaic into RGB8, or into
// BGRA8 with "DstPixelType" 5, while a pipeline without a working CFA stage leaves it BAYER_RG8.
uint32_t OutputTypeOfPipeline() {
    return Open().Run(host::Scene(ZT_ISP_PIXEL_BAYER_RG8, 64, 48)).pixelType;
}

// A setting as a camera's file spells it.
std::string TextOf(const host::ImageCase::Value& value) {
    std::ostringstream text;
    // Nine significant digits are enough for any float to be read back as the same value; the
    // stream's default of six is not, and the staged bytes could then differ from those of the
    // lone handle.
    text << std::setprecision(9);
    std::visit(
        [&](const auto& setting) {
            // A single number is written bare. The elements of a list are each followed by a
            // space, so {8, 8, 16, 16} becomes "8 8 16 16 ".
            if constexpr (std::is_arithmetic_v<std::decay_t<decltype(setting)>>) {
                text << setting;
            } else {
                for (const int32_t element : setting) text << element << ' ';
            }
        },
        value);
    return text.str();
}

// The same settings reach the stage by two ways, through the camera's file and through direct
// calls on a lone handle. Equal size, format and bytes show that the name made the right stage and
// that its settings arrived.
TEST(Pipeline, EveryStageNameMakesItsStage) {
    struct Stage {
        const char* name;
        uint32_t ispType;
        // The category can differ from the stage's name: "PurpleFringing" takes its settings from
        // "PurpleFringingCorrect".
        const char* category;
    };
    const Stage stages[] = {
        {"SpatialDenoise", 0x20001, "SpatialDenoise"},
        {"CCM", 0x20002, "CCM"},
        {"CLUT", 0x20003, "CLUT"},
        {"SixAxis", 0x20004, "SixAxis"},
        {"PurpleFringing", 0x2000A, "PurpleFringingCorrect"},
        {"CFA", 0x20005, "CFA"},
        {"DDS", 0x20009, "DDS"},
        {"Contrast", 0x20007, "Contrast"},
        {"Sharpen", 0x20006, "Sharpen"},
        {"LUT", 0x20008, "LUT"},
        {"SuperBinning", 0x2000B, "SuperBinning"},
        {"LSC", 0x2000C, "LSC"},
    };
    const std::vector<host::ImageCase> operations = host::ImageCases();
    for (const Stage& stage : stages) {
        SCOPED_TRACE(stage.name);
        // The first case of the stage's operation, its settings written into the camera's file.
        const auto operation = std::find_if(
            operations.begin(), operations.end(),
            [&](const host::ImageCase& known) { return known.ispType == stage.ispType; });
        ASSERT_NE(operation, operations.end());
        operation->WriteFiles(64, 48);
        CameraFile file({stage.name});
        for (const auto& [key, value] : operation->settings) {
            file.Set(stage.category, key, TextOf(value));
        }
        file.Install("Model");
        const Status created = TryCreate("Model;SN1");
        EXPECT_EQ(created, kOk);
        // Without a pipeline there is nothing to compare, but the remaining stages should still be
        // tried.
        if (created != kOk) continue;
        Handle alone(stage.ispType, 64, 48);
        operation->Configure(alone, 1);

        const Frame frame = host::Scene(operation->pixelType, 64, 48);
        const Frame expected = alone.Run(frame);
        Frame staged;
        EXPECT_EQ(Open().TryRun(frame, staged), kOk);
        EXPECT_EQ(std::tuple(staged.width, staged.height, staged.pixelType),
                  std::tuple(expected.width, expected.height, expected.pixelType));
        EXPECT_EQ(staged.bytes, expected.bytes);
    }
}

// The three steps build on each other: no file at all, then the model's file, then the camera's.
// The model's file is still there in the last step, so BGRA8 proves that the camera's own file
// goes first.
TEST(Pipeline, TakesTheCamerasFileAndElseTheModels) {
    EXPECT_EQ(TryCreate("Model;SN1"), kApiErrFile);
    CameraFile({"CFA"}).Install("Model");
    EXPECT_EQ(OutputTypeOfPipeline(), ZT_ISP_PIXEL_RGB8);
    CameraFile({"CFA"}).Set("CFA", "DstPixelType", "5").Install("SN1");
    EXPECT_EQ(OutputTypeOfPipeline(), ZT_ISP_PIXEL_BGRA8);
}

TEST(Pipeline, AFailedFirstAttemptLeavesNoStageAndKeepsTheLog) {
    // Level 2 lets the success lines into the log; it has to be set before the handle is created.
    host::SetLogLevel(2);
    // Stage names are matched with their case, so "sharpen" fails after "Sharpen" has already been
    // read. The model's file is then used instead.
    CameraFile({"Sharpen", "sharpen"}).Install("SN1");
    CameraFile({"CFA"}).Install("Model");
    const Frame mosaic = host::Scene(ZT_ISP_PIXEL_BAYER_RG8, 64, 48);
    const Frame rgb = Open().Run(mosaic);
    const std::string log = host::ReadLog();
    // While the files are being tried the device text is still empty; the line of the finished
    // creation carries "SN1".
    EXPECT_THAT(log, ContainsRegex("DevID:  [^\n]*Pipeline Name.CFA."));
    EXPECT_THAT(log, ContainsRegex("DevID:SN1  [^\n]*Init success strCameraID.Model;SN1."));
    // Equality with a lone CFA handle shows that no Sharpen stage was left over from the first
    // file.
    EXPECT_EQ(rgb.bytes, Handle(ZT_ISP_TYPE_CFA, 64, 48).Run(mosaic).bytes);
}

TEST(Pipeline, TheCameraIdMustNameTwoFoldersUnderTheRoot) {
    const std::string longest(63, 'n');
    // 63 characters is the longest name taken. Dots are refused only where ".." is a whole path
    // element, so "..a/b.." passes.
    for (const std::string& folder : {longest, std::string("..a/b..")}) {
        CameraFile({"CFA"}).Install(folder);
        EXPECT_EQ(TryCreate((folder + ";" + folder).c_str()), kOk);
    }
    // The first semicolon divides; the camera's name may hold more.
    CameraFile({"CFA"}).Install("b;c");
    EXPECT_EQ(TryCreate("a;b;c"), kOk);
    // Each half of the id is tested separately with 64 characters and with a ".." element. A
    // backslash divides path elements just as a slash does, which is why "a\\.." is refused.
    const std::string refused[] = {"",
                                   "Model",
                                   longest + "n;" + longest,
                                   longest + ";n" + longest,
                                   "..;" + longest,
                                   longest + ";a/../b",
                                   longest + ";a\\.."};
    for (const std::string& id : refused) EXPECT_EQ(TryCreate(id.c_str()), kApiErrArgument) << id;
    EXPECT_EQ(TryCreate(nullptr), kApiErrArgument);
}

// No file is installed for "SN1", so each text is read from the model's folder, where the next one
// replaces it. A setting that the stage itself refuses, such as a "ThreadNum" of 65, gives the
// stage's own status. "PurpleFringingCorrect" is a category but not a stage name, hence
// unsupported.
TEST(Pipeline, AFaultyFileGivesItsStatus) {
    const std::pair<std::string, Status> cases[] = {
        {"<ISPParam>", kApiErrArgument},
        {CameraFile({}).Text(), kApiErrEmptyPipeline},
        {CameraFile({"CFA", "PurpleFringingCorrect"}).Text(), kApiErrUnsupported},
        {CameraFile({"CFA"}).Add("Pipeline", "<Stage/>").Text(), kApiErrResource},
        {CameraFile({"CFA"}).Add("CFA", "<Integer Name='Extra'/>").Text(), kApiErrResource},
        {CameraFile({"CFA"}).Set("CFA", "ThreadNum", "65").Text(), kErrArgument},
        {CameraFile({"CFA"}).Remove("CFA").Text(), kOk},
    };
    for (const auto& [text, expected] : cases) {
        CameraFile::InstallText("Model", text);
        EXPECT_EQ(TryCreate("Model;SN1"), expected);
    }
}

TEST(Pipeline, EachStageTakesTheSizeAndFormatOfTheOneBefore) {
    // Both SuperBinning stages read the one "SuperBinning" category, so a single "Scale" serves
    // them both.
    CameraFile({"CFA", "SuperBinning", "Sharpen", "SuperBinning"})
        .Set("SuperBinning", "Scale", "2000")
        .Install("SN1");
    Handle pipeline = Open();
    Handle demosaic(ZT_ISP_TYPE_CFA, 64, 48);
    Handle shrink(ZT_ISP_TYPE_SUPER_BINNING, 64, 48);
    Handle sharpen(ZT_ISP_TYPE_SHARPEN, 64, 48);
    // 2000 halves each side. Two such stages divide by four, so 48 rows become 12 and a width of
    // 64 becomes 16.
    shrink.Set("Scale", 2000);
    for (const uint32_t width : {32, 64, 48}) {  // the buffers between the stages grow, then stay
        const Frame mosaic = host::Scene(ZT_ISP_PIXEL_BAYER_GB12, width, 48);
        const Frame out = pipeline.Run(mosaic);
        EXPECT_EQ(std::tuple(out.width, out.height, out.pixelType),
                  std::tuple(width / 4, 12U, ZT_ISP_PIXEL_RGB8));
        // The innermost call is the first stage, so this nesting follows the order of the camera's
        // file.
        EXPECT_EQ(out.bytes, shrink.Run(sharpen.Run(shrink.Run(demosaic.Run(mosaic)))).bytes);
    }
}

TEST(Pipeline, EachStagesLineGivesWhatTheStageWasGiven) {
    host::SetLogLevel(2);
    CameraFile({"CFA", "SuperBinning", "Sharpen"})
        .Set("SuperBinning", "Scale", "2000")
        .Install("SN1");
    {
        Handle pipeline = Open();
        // The lines of the frame alone then fit the log's queue.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Lines reach the file from a writer thread, so the test has to poll for the line that
        // ends the creation. The deadline turns a missing line into a failure instead of an
        // endless wait.
        while (host::ReadLog().find("InitByConfig success") == std::string::npos) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        pipeline.Run(host::Scene(ZT_ISP_PIXEL_BAYER_GB12, 48, 40));
    }
    const std::string log = host::ReadLog();
    size_t position = 0;
    // Each line gives the input of its stage: CFA gets the 48 by 40 mosaic, SuperBinning the same
    // size in the new format, and Sharpen the halved 24 by 20.
    for (const char* input : {"nWidth[48], nHeight[40], PixelType[1100012]",
                              "nWidth[48], nHeight[40], PixelType[2180014]",
                              "nWidth[24], nHeight[20], PixelType[2180014]"}) {
        // Each search starts at the previous match, so the lines must also come in the order of
        // the stages. After a miss the position is npos, and the later searches fail too.
        position = log.find(
            std::string("[Pipeline]Process success, enPrcType[0x00000001], ") + input, position);
        EXPECT_NE(position, std::string::npos) << input;
    }
}

// CFA is the 33rd stage. Had it run, the output would be RGB8; a mosaic coming out shows that it
// was left out without an error.
TEST(Pipeline, RunsOnlyTheFirstThirtyTwoStages) {
    std::vector<std::string> stages(32, "Contrast");
    stages.emplace_back("CFA");
    CameraFile(stages).Set("Contrast", "ThreadNum", "1").Install("SN1");
    EXPECT_EQ(OutputTypeOfPipeline(), ZT_ISP_PIXEL_BAYER_RG8);
}

TEST(Pipeline, RefusesWhatItCannotRun) {
    CameraFile({"Contrast", "CFA"}).Install("SN1");
    Handle pipeline = Open();
    const Frame mosaic = host::Scene(ZT_ISP_PIXEL_BAYER_RG8, 64, 48);
    // One byte short of the 64 * 48 * 3 = 9216 bytes that the RGB8 output takes.
    std::vector<uint8_t> rgb(64 * 48 * 3 - 1);
    ZT_ISP_IMAGE_PARAM param = host::ImageParam(mosaic, rgb);

    EXPECT_EQ(pipeline.TrySet("Factor", 1), kApiErrNotReady);
    EXPECT_EQ(pipeline.TryProcess(ZT_ISP_PRC_NOISE_EST_INIT, param), kApiErrUnsupported);
    EXPECT_EQ(pipeline.TryProcess(ZT_ISP_PRC_IMAGE, nullptr), kApiErrArgument);
    EXPECT_EQ(pipeline.TryRun(host::Scene(ZT_ISP_PIXEL_MONO8, 64, 48)), kApiErrUnsupported);

    // A buffer that is too small gets the needed length back in nDstBufLen, so the caller can
    // allocate and try again. The other output fields stay untouched, as the width of 0 shows.
    EXPECT_EQ(pipeline.TryProcess(ZT_ISP_PRC_IMAGE, param), kApiErrBufferSize);
    EXPECT_EQ(param.nDstBufLen, 64U * 48 * 3);
    EXPECT_EQ(param.nDstWidth, 0U);

    rgb.push_back(0);  // exactly the need
    // The parameters have to be built again: the failed call overwrote nDstBufLen, and push_back
    // may have moved the vector's storage.
    param = host::ImageParam(mosaic, rgb);
    EXPECT_EQ(pipeline.TryProcess(ZT_ISP_PRC_IMAGE, param), kOk);
    EXPECT_EQ(std::tuple(param.nDstWidth, param.nDstBufLen), std::tuple(64U, 64U * 48 * 3));
}

TEST(Pipeline, TheCamerasNameIsTheDeviceTextOfItsLines) {
    CameraFile({"CFA"}).Install("SN1");
    // A null image alone would give kApiErrArgument, so this status shows that the process type is
    // judged first.
    EXPECT_EQ(Open().TryProcess(ZT_ISP_PRC_NOISE_EST_INIT, nullptr), kApiErrUnsupported);
    EXPECT_THAT(host::ReadLog(), ContainsRegex("DevID:SN1  [^\n]*Not support process type"));
}

TEST(Pipeline, RecoversWhenACutFileIsPutRightAndThenKeepsIt) {
    struct Case {
        const char* stage;
        const char* file;
        uint32_t pixelType;
        host::Bytes contents;
        // The status expected while the data file is one byte short. Entries that name none expect
        // kApiErrFile; SpatialDenoise and LUT report statuses of their own.
        Status refusal = kApiErrFile;
    };
    constexpr uint32_t kMono = ZT_ISP_PIXEL_MONO8;
    const Case cases[] = {
        {"SpatialDenoise", "NoiseProfile.bin", kMono, host::NoiseProfile(kMono),
         Status{ZT_ISP_E_PROFILE_LENGTH}},
        {"DDS", "NoiseCurve.bin", ZT_ISP_PIXEL_BAYER_RG8, host::NoiseCurve(8)},
        {"CCM", "GammaCurve.bin", ZT_ISP_PIXEL_RGB8, host::GammaCurve(8)},
        {"CLUT", "CLUT.bin", ZT_ISP_PIXEL_RGB8, host::ColorTable(17)},
        {"LUT", "LUT.bin", kMono, host::ToneTable(kMono), kErrNullPointer},
        {"LSC", "LSCCalib.bin", kMono, host::ShadingGains(kMono, 64, 48)},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.stage);
        CameraFile({test.stage})
            .Set("CCM", "GammaType", "2")
            .Set("CLUT", "Method", "0")
            .Install("SN1");
        // Opened before the data file is written, so it is the frame that loads the file, not the
        // creation.
        Handle pipeline = Open();
        const Frame frame = host::Scene(test.pixelType, 64, 48);
        host::WriteFile(test.file, std::span(test.contents).first(test.contents.size() - 1));
        EXPECT_EQ(pipeline.TryRun(frame), test.refusal);
        host::WriteFile(test.file, test.contents);
        const Frame expected = pipeline.Run(frame);

        // With the file gone, the last run can succeed only on data the pipeline still holds. The
        // frame of another format and height in between must fail without costing it that data.
        std::filesystem::remove(test.file);
        EXPECT_NE(pipeline.TryRun(host::Scene(ZT_ISP_PIXEL_MONO12, 64, 50)), kOk);
        EXPECT_EQ(pipeline.Run(frame).bytes, expected.bytes);
    }
}

TEST(Pipeline, NeedsAreWorkedOutWithoutWrapping) {
    CameraFile({"Sharpen"}).Install("SN1");
    Handle pipeline = Open();
    uint8_t byte = 0;
    ZT_ISP_IMAGE_PARAM param =
        host::ImageParam(10000, 9000, ZT_ISP_PIXEL_RGB16, std::span(&byte, 1), std::span(&byte, 1));
    EXPECT_EQ(pipeline.TryProcess(ZT_ISP_PRC_IMAGE, param), kApiErrBufferSize);
    // 10000 * 9000 * 6 bytes per pixel, which still fits 32 bits.
    EXPECT_EQ(param.nDstBufLen, 540'000'000U);
    // Ten times the height needs 5,400,000,000 bytes, more than 32 bits hold. Wrapped, it would
    // come out as 1,105,032,704, a plausible but far too small need, so the call must refuse the
    // size instead.
    param.nHeight = 90000;
    EXPECT_EQ(pipeline.TryProcess(ZT_ISP_PRC_IMAGE, param), kApiErrArgument);
}

// The value 1 lies inside its range of 0 to 2, so the range is not what fails the frame. The
// status is that of something unsupported, and it comes from the run.
TEST(Pipeline, AnIndexedFloatFailsEveryFrame) {
    CameraFile({"Sharpen"})
        .Add("Sharpen",
             "<Float Name='F'><AlgorithmIndex>0x03060001</AlgorithmIndex><CurValue>1</CurValue>"
             "<MinValue>0</MinValue><MaxValue>2</MaxValue></Float>")
        .Install("SN1");
    EXPECT_EQ(Open().TryRun(host::Scene(ZT_ISP_PIXEL_MONO8, 64, 48)), kApiErrUnsupported);
}

}  // namespace
}  // namespace pixtune
