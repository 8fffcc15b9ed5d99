// The colour stages and calibrations, through the exports.
#include <array>
#include <cstring>
#include <functional>
#include <numeric>

#include "host/color_chart.h"
#include "support/host.h"

namespace pixtune {
namespace {

using host::CameraFile;
using host::Colors;
using host::Frame;
using host::Handle;
using testing::ElementsAre;
using testing::HasSubstr;

// Lays the colours out as an image one pixel high, so 24 patches become a 24 x 1 frame whose bytes
// can be compared directly with a list of colours.
Frame RowOf(const Colors& colors) {
    return {static_cast<uint32_t>(colors.size()), 1, ZT_ISP_PIXEL_RGB8,
            host::Interleave<uint8_t>(colors)};
}

// Average absolute difference per byte, in 8-bit levels. The length of a decides the count: a
// shorter b throws from at(), and an empty a gives NaN, which fails any EXPECT_LT.
double MeanDistance(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i) sum += std::abs(a[i] - b.at(i));
    return sum / a.size();
}

// Entries are 16 bits wide, so the 256 that an 8-bit image needs take 512 bytes.
void WriteFlatCurve(const std::string& path, uint16_t level, size_t entries) {
    host::WriteFile(path, std::vector<uint16_t>(entries, level));
}

// A host's record may end with its last field, so the four bytes of padding must stay as they are.
template <class Record>
void ProcessUnpadded(Handle& handle, uint32_t prcType, Record& record) {
    // Holds only for a record that ends in exactly four bytes of padding. With another layout this
    // would cut off a field or leave padding inside the copied part.
    constexpr size_t kUsed = sizeof(Record) - 4;
    const test::GuardedBuffer buffer(sizeof(Record));
    // The padding is not copied in, so it keeps the buffer's junk pattern until the callee writes
    // there.
    std::memcpy(buffer.data(), &record, kUsed);
    handle.Process(prcType, *reinterpret_cast<Record*>(buffer.data()));
    std::memcpy(&record, buffer.data(), kUsed);
    // A callee that stored the whole record back, padding included, would overwrite the junk.
    EXPECT_EQ(buffer.data()[kUsed], std::byte{test::GuardedBuffer::kJunk});
}

TEST(ColorModule, ACalibratedMatrixRestoresTheChartAndTakesASaturation) {
    // Owns the arrays that its param points to, so it must outlive the call.
    host::CcmCalibration chart;
    Handle calibration(ZT_ISP_TYPE_CCM_CALIB, 8, 8);
    ProcessUnpadded(calibration, ZT_ISP_PRC_CCM_CALIB, chart.param);
    EXPECT_EQ(chart.param.nResultNum, 24);
    EXPECT_THAT(chart.deltaE, testing::Each(testing::Lt(6)));

    Handle stage(ZT_ISP_TYPE_CCM, 8, 8);
    // Type, scale and matrix belong together: the nine entries mean nothing without the scale and
    // the number format that the calibration chose for them.
    stage.Set("CCMType", chart.param.enOutCCMType);
    stage.Set("CCMScale", chart.param.nOutCCMScale);
    stage.Set("CCMat", std::vector(chart.param.nOutCCMat, chart.param.nOutCCMat + 9));
    stage.Set("GammaType", ZT_ISP_GAMMA_LRGB2SRGB);
    EXPECT_LT(MeanDistance(stage.Run(RowOf(host::MeasuredChart())).bytes, chart.reference), 4);

    // A saturation of 1.5 gives a matrix with 1.5 on the diagonal and (1 - 1.5) / 2 = -0.25
    // elsewhere, so each row sums to 1 and greys stay grey. It is applied after the input matrix,
    // whose doubled green therefore scales the whole second column: -0.25 * 512 = -128 and 1.5 *
    // 512 = 768. The opposite order would have doubled the second row instead.
    ZT_ISP_SATURATION_PARAM vivid{
        {256, 0, 0, 0, 512, 0, 0, 0, 256}, 256, ZT_ISP_CCM_INTEGER, {}, 1.5};
    Handle(ZT_ISP_TYPE_SATURATION, 8, 8).Process(ZT_ISP_PRC_SATURATION, vivid);
    EXPECT_THAT(vivid.nOutCCMat, ElementsAre(384, -128, -64, -64, 768, -64, -64, -128, 384));
    EXPECT_EQ(vivid.nOutCCMScale, 256);
    EXPECT_EQ(vivid.enOutCCMType, ZT_ISP_CCM_INTEGER);
}

TEST(ColorModule, ACalibratedTableRestoresTheChartInBothMethods) {
    host::ClutCalibration chart;
    Handle calibration(ZT_ISP_TYPE_CLUT_CALIB, 8, 8);
    ProcessUnpadded(calibration, ZT_ISP_PRC_CLUT_CALIB, chart.param);
    // The stage reads its table from this file, so it has to be written before the first run.
    host::WriteFile("CLUT.bin", chart.clut);

    Handle stage(ZT_ISP_TYPE_CLUT, 8, 8);
    stage.Set("CLUTScale", chart.param.nOutCLUTScale);
    stage.Set("CLUTSize", chart.param.nOutCLUTSize);
    // The table is applied even with this key at 0, as both the corrected chart and the white
    // result below show.
    stage.Set("CLUTEnable", 0);
    stage.Set("CCMScale", 3);  // unused
    stage.Set("GammaType", ZT_ISP_GAMMA_LRGB2SRGB);
    const Frame measured = RowOf(host::MeasuredChart());
    for (const int32_t method : {ZT_ISP_COLOR_CALCULATE, ZT_ISP_COLOR_LOOKUP}) {
        stage.Set("Method", method);
        EXPECT_LT(MeanDistance(stage.Run(measured).bytes, RowOf(host::kChart).bytes), 3);
    }

    host::WriteFile("White.bin", std::vector<int32_t>(chart.clut.size(), 2000));
    // Naming a file loads it at once and replaces the table in use. The method is still the
    // lookup, the last one of the loop, so whatever it derived from the old table must be renewed
    // too.
    stage.Set("CLUT", std::string("White.bin"));
    EXPECT_THAT(stage.Run(measured).bytes, testing::Each(255));
    // The key takes the value, but no method answers to it when a frame runs.
    stage.Set("Method", 2);
    EXPECT_EQ(stage.TryRun(measured), kApiErrUnsupported);
    // One above the highest factor is again found only by the run, with the library's range status
    // instead of an argument error.
    calibration.Set("SmoothFactor", 101);
    EXPECT_EQ(calibration.TryProcess(ZT_ISP_PRC_CLUT_CALIB, chart.param), kErrRange);
}

TEST(ColorModule, CalibratedAxesReachTheirTargetsInBothMethods) {
    // Red, green, blue, cyan, magenta and yellow, one colour for each axis. Each target shifts its
    // source a little in hue and strength.
    const Frame sources = RowOf({{200, 40, 40},
                                 {40, 200, 40},
                                 {40, 40, 200},
                                 {40, 200, 200},
                                 {200, 40, 200},
                                 {200, 200, 40}});
    const Frame targets = RowOf({{200, 60, 100},
                                 {40, 200, 80},
                                 {70, 90, 200},
                                 {60, 190, 210},
                                 {180, 60, 220},
                                 {180, 220, 80}});
    ZT_ISP_SIXAXIS_CALIB_PARAM param{sources.bytes.data(), targets.bytes.data(), 6, 1};
    Handle(ZT_ISP_TYPE_SIXAXIS_CALIB, 8, 8).Process(ZT_ISP_PRC_SIXAXIS_CALIB, param);
    EXPECT_EQ(param.bReserved, 0);

    std::vector<float> tonal;
    std::vector<float> saturation;
    // The calibration returns one record per axis, while the stage wants two separate lists. Both
    // keep the order of stAxis, which is what ties a value to its axis.
    for (const ZT_ISP_AXIS_SETTING& axis : param.stAxis) {
        tonal.push_back(axis.fTonal);
        saturation.push_back(axis.fSaturation);
    }
    Handle stage(ZT_ISP_TYPE_SIXAXIS, 8, 8);
    stage.Set("Tonal", tonal);
    stage.Set("Saturation", saturation);
    for (const int32_t method : {ZT_ISP_COLOR_CALCULATE, ZT_ISP_COLOR_LOOKUP}) {
        stage.Set("Method", method);
        EXPECT_LT(MeanDistance(stage.Run(sources).bytes, targets.bytes), 1);
    }
    // Switched off, the stage must return the input untouched, although the axis settings are
    // still in place.
    stage.Set("SixAxisEnable", 0);
    EXPECT_EQ(stage.Run(sources).bytes, sources.bytes);
}

template <class Record>
void ExpectArgumentsRefused(uint32_t ispType, uint32_t prcType, const Record& valid,
                            const std::vector<std::function<void(Record&)>>& faults) {
    // The faults run one at a time on a single handle, so a refused record must not spoil the
    // handle for the next one.
    Handle handle(ispType, 8, 8);
    EXPECT_EQ(handle.TryProcess(prcType, nullptr), kApiErrArgument);
    // The record is null here as well, so the different status shows that the kind of processing
    // is checked before the pointer.
    EXPECT_EQ(handle.TryProcess(ZT_ISP_PRC_IMAGE, nullptr), kApiErrUnsupported);
    for (size_t i = 0; i < faults.size(); ++i) {
        // A fresh copy each time, so one fault cannot hide behind the one before it. The copies
        // still share the arrays that the original points to.
        Record record = valid;
        faults[i](record);
        EXPECT_EQ(handle.TryProcess(prcType, record), kApiErrArgument)
            << prcType << ", fault " << i;
    }
}

TEST(ColorModule, CalibrationsRefuseBadRecords) {
    static constexpr uint16_t kCurve[256] = {};
    // The length is in bytes: 256 levels of two bytes need 512, and this is one byte less.
    const auto shortCurve = [](auto& param) {
        param.enGammaType = ZT_ISP_GAMMA_USER_CURVE;
        param.pGammaCurve = kCurve;
        param.nGammaCurveLen = 511;
    };
    // One more than the 240 patches a calibration accepts.
    const auto tooMany = [](auto& param) { param.nPatchNum = 241; };
    const auto noColors = [](auto& param) { param.pCorrectedColor = nullptr; };
    // The temporary calibration lives until the call returns, which keeps the arrays behind its
    // param valid for all the faults.
    ExpectArgumentsRefused(
        ZT_ISP_TYPE_CCM_CALIB, ZT_ISP_PRC_CCM_CALIB, host::CcmCalibration().param,
        {shortCurve, tooMany, noColors, [](auto& param) { param.pDeltaE = nullptr; }});
    ExpectArgumentsRefused(
        ZT_ISP_TYPE_CLUT_CALIB, ZT_ISP_PRC_CLUT_CALIB, host::ClutCalibration().param,
        {shortCurve, tooMany, noColors, [](auto& param) { param.pCLUT = nullptr; },
         [](auto& param) { param.pColorError = nullptr; }});
    ExpectArgumentsRefused(ZT_ISP_TYPE_SATURATION, ZT_ISP_PRC_SATURATION, ZT_ISP_SATURATION_PARAM{},
                           {[](auto& param) { param.enCCMType = 1; }});

    // The fit that takes red to white leaves the ranges.
    const uint8_t red[] = {200, 40, 40};
    const uint8_t white[] = {200, 200, 200};
    // The first fault changes nothing, because the record is already one that cannot be fitted.
    // The second exceeds the limit of 1000 pairs.
    ExpectArgumentsRefused(ZT_ISP_TYPE_SIXAXIS_CALIB, ZT_ISP_PRC_SIXAXIS_CALIB,
                           ZT_ISP_SIXAXIS_CALIB_PARAM{red, white, 1},
                           {[](auto&) {}, [](auto& param) { param.nPairNum = 1001; }});
    // The library call itself returns 0 and only its calibration status reports the failure, so
    // both have to be checked to get an error out to the host.
    EXPECT_THAT(host::ReadLog(), HasSubstr("KRAISP_COLOR_Process failed, PrcType[8], "
                                           "nRet[0x00000000], CalibStatus error[-1]"));

    // The bounds themselves are taken: a whole curve of 256 levels, and 1000 pairs.
    std::array<uint16_t, 256> identity{};
    // Level i maps to i, a curve that changes nothing.
    std::iota(identity.begin(), identity.end(), uint16_t{0});
    host::CcmCalibration curved;
    curved.param.enGammaType = ZT_ISP_GAMMA_USER_CURVE;
    curved.param.pGammaCurve = identity.data();
    curved.param.nGammaCurveLen = 512;
    EXPECT_EQ(Handle(ZT_ISP_TYPE_CCM_CALIB, 8, 8).TryProcess(ZT_ISP_PRC_CCM_CALIB, curved.param),
              kOk);
    std::vector<uint8_t> colours(3 * 1000);
    // Spreads the samples over 0 to 250. Source and target are the same array, so the fit has
    // nothing to correct.
    for (size_t i = 0; i < colours.size(); ++i) colours[i] = static_cast<uint8_t>(i * 7 % 251);
    ZT_ISP_SIXAXIS_CALIB_PARAM most{colours.data(), colours.data(), 1000, 1};
    EXPECT_EQ(Handle(ZT_ISP_TYPE_SIXAXIS_CALIB, 8, 8).TryProcess(ZT_ISP_PRC_SIXAXIS_CALIB, most),
              kOk);
}

// Ten noisy charts make 240 patches, the most that a calibration handle is made for.
TEST(ColorModule, CalibrationsTakeTheLargestPatchCount) {
    Colors measured;
    Colors reference;
    for (unsigned seed = 1; seed <= 10; ++seed) {
        // Each seed gives other noise on the same 24 patches, so the reference is simply the chart
        // repeated ten times.
        const Colors chart = host::MeasuredChart(seed);
        measured.insert(measured.end(), chart.begin(), chart.end());
        reference.insert(reference.end(), host::kChart.begin(), host::kChart.end());
    }
    host::CcmCalibration matrix;
    matrix.measured = host::Interleave<uint8_t>(measured);
    matrix.reference = host::Interleave<uint8_t>(reference);
    matrix.weights.assign(240, 1);
    matrix.corrected.assign(3 * 240, 0);
    // Filled with -1, which no real error can be, so a patch that the calibration skips fails the
    // check for at least 0.
    matrix.deltaE.assign(240, -1);
    // The arrays were replaced by larger ones above, so every pointer in the record has to be set
    // again. The old ones would refer to storage for 24 patches that may have been freed.
    matrix.param.pSrcColor = matrix.measured.data();
    matrix.param.pDstColor = matrix.reference.data();
    matrix.param.pWeight = matrix.weights.data();
    matrix.param.pCorrectedColor = matrix.corrected.data();
    matrix.param.pDeltaE = matrix.deltaE.data();
    matrix.param.nPatchNum = 240;
    Handle(ZT_ISP_TYPE_CCM_CALIB, 8, 8).Process(ZT_ISP_PRC_CCM_CALIB, matrix.param);
    EXPECT_EQ(matrix.param.nResultNum, 240);
    EXPECT_THAT(matrix.deltaE, testing::Each(testing::AllOf(testing::Ge(0), testing::Lt(6))));
    // The last patch started as zeros, so values above 0 prove that the results reach the very end
    // of the array.
    EXPECT_THAT(std::vector(matrix.corrected.end() - 3, matrix.corrected.end()),
                testing::Each(testing::Gt(0)));

    host::ClutCalibration table;
    // The table calibration takes its colours as 32-bit integers, unlike the bytes of the matrix
    // calibration.
    table.measured = host::Interleave<int32_t>(measured);
    table.reference = host::Interleave<int32_t>(reference);
    table.corrected.assign(3 * 240, -1);
    table.errors.assign(240, -1);
    table.param.pSrcColor = table.measured.data();
    table.param.pDstColor = table.reference.data();
    table.param.pCorrectedColor = table.corrected.data();
    table.param.pColorError = table.errors.data();
    table.param.nPatchNum = 240;
    Handle(ZT_ISP_TYPE_CLUT_CALIB, 8, 8).Process(ZT_ISP_PRC_CLUT_CALIB, table.param);
    EXPECT_EQ(table.param.nOutCLUTSize, 17);
    EXPECT_THAT(table.errors, testing::Each(testing::AllOf(testing::Ge(0), testing::Lt(0.1))));
    EXPECT_THAT(table.corrected, testing::Each(testing::AllOf(testing::Ge(0), testing::Le(255))));
}

TEST(ColorModule, KeepsACurveUntilAnotherLoadsAndRefusesAShortOne) {
    const Frame frame = RowOf({{1, 2, 3}});
    {
        Handle handle(ZT_ISP_TYPE_CCM, 8, 8);
        handle.Set("GammaType", ZT_ISP_GAMMA_USER_CURVE);
        // No curve file exists yet, so the run fails. The next run looks for the file again.
        EXPECT_EQ(handle.TryRun(frame), kApiErrFile);
        // More entries than the 256 needed are accepted.
        WriteFlatCurve("GammaCurve.bin", 7, 300);
        EXPECT_THAT(handle.Run(frame).bytes, ElementsAre(7, 7, 7));

        // Only the file changes here. The handle goes on using the curve it holds, so the next
        // frame still gives 7.
        WriteFlatCurve("GammaCurve.bin", 8, 256);
        // A failed load must leave both the old name and the old curve in place.
        EXPECT_EQ(handle.TrySet("GammaCurve", std::string("Missing.bin")), kApiErrFile);
        EXPECT_STREQ(handle.Get("GammaCurve").stString.szCurValue, "GammaCurve.bin");
        EXPECT_THAT(handle.Run(frame).bytes, ElementsAre(7, 7, 7));
        // Setting the name again, even the same one, is what reads the file anew.
        handle.Set("GammaCurve", std::string("GammaCurve.bin"));
        EXPECT_THAT(handle.Run(frame).bytes, ElementsAre(8, 8, 8));

        const Frame deep = host::Scene(ZT_ISP_PIXEL_RGB16, 8, 8);
        // Twelve bits need 4096 entries of two bytes, or 8192 bytes, and the loaded curve has 512.
        handle.Set("ImageBit", 12);
        EXPECT_EQ(handle.TryRun(deep), kApiErrFile);
        // Too large for any curve, and reported as a bad range rather than as a short file.
        handle.Set("ImageBit", 40);
        EXPECT_EQ(handle.TryRun(deep), kErrRange);
        // An unused curve is not measured.
        handle.Set("ImageBit", 12);
        handle.Set("GammaType", ZT_ISP_GAMMA_NONE);
        EXPECT_EQ(handle.TryRun(deep), kOk);
    }
    const std::string log = host::ReadLog();
    EXPECT_THAT(log,
                HasSubstr("[ColorCorrect]Load Gamma file, path[GammaCurve.bin], nRet[8000000f]"));
    EXPECT_THAT(log, HasSubstr("[ColorCorrect]Gamma file is too short, Len[512], NeedSize[8192]"));
    EXPECT_THAT(log, HasSubstr("KRAISP_COLOR_Process failed, PrcType[2], nRet[0x10000012]"));

    // The six-axis stage does not look for the file itself.
    Handle sixAxis(ZT_ISP_TYPE_SIXAXIS, 8, 8);
    // Unlike CCM, this stage reaches the library without a curve, hence the null pointer status.
    // GammaCurve.bin is still on disk from above, holding 8s, but is loaded only once its key is
    // set.
    sixAxis.Set("GammaType", ZT_ISP_GAMMA_USER_CURVE);
    EXPECT_EQ(sixAxis.TryRun(frame), kErrNullPointer);
    sixAxis.Set("GammaCurve", std::string("GammaCurve.bin"));
    EXPECT_THAT(sixAxis.Run(frame).bytes, ElementsAre(8, 8, 8));
}

TEST(ColorModule, RefusesATableThatIsMissingOrShortForItsSize) {
    const Frame frame = RowOf({{1, 2, 3}});
    Handle handle(ZT_ISP_TYPE_CLUT, 8, 8);
    handle.Set("Method", ZT_ISP_COLOR_CALCULATE);
    EXPECT_EQ(handle.TryRun(frame), kApiErrFile);
    // A table of 17 steps needs 3 * 17^3 = 14739 values, and this has one less. At 16 steps 12288
    // are enough, so the same file then passes.
    host::WriteFile("CLUT.bin", std::vector<int32_t>(3 * 17 * 17 * 17 - 1));
    // The huge size must be refused as out of range, not wrapped into a small byte count that the
    // file would satisfy.
    const std::pair<int32_t, Status> sizes[] = {
        {17, kApiErrFile}, {16, kOk}, {INT32_MAX, kErrRange}};
    for (const auto& [size, status] : sizes) {
        handle.Set("CLUTSize", size);
        EXPECT_EQ(handle.TryRun(frame), status);
    }
}

TEST(ColorModule, StagesCheckBuffersAndFormats) {
    host::WriteFile("CLUT.bin", std::vector<int32_t>(3 * 17 * 17 * 17));
    const Frame frame = host::Scene(ZT_ISP_PIXEL_BGR8, 16, 8);
    // The status for a format the stage cannot process comes from the library and differs between
    // stages.
    const std::pair<uint32_t, Status> stages[] = {{ZT_ISP_TYPE_CCM, kErrRange},
                                                  {ZT_ISP_TYPE_CLUT, kErrRange},
                                                  {ZT_ISP_TYPE_SIXAXIS, kErrDataType},
                                                  {ZT_ISP_TYPE_PURPLE_FRINGING, kErrDataType}};
    for (const auto& [ispType, wrongFormat] : stages) {
        Handle handle(ispType, 16, 8);
        EXPECT_EQ(handle.Get("Version").stInteger.nCurValue, 0x04402B0A);
        EXPECT_EQ(handle.TryRun(host::Scene(ZT_ISP_PIXEL_MONO8, 16, 8)), wrongFormat);
        EXPECT_EQ(handle.TryRun(host::Scene(ZT_ISP_PIXEL_RGB16, 16, 8)), wrongFormat);

        // One byte less than the 16 x 8 x 3 = 384 that the frame needs.
        std::vector<uint8_t> output(383);
        ZT_ISP_IMAGE_PARAM param = host::ImageParam(frame, output);
        EXPECT_EQ(handle.TryProcess(ZT_ISP_PRC_IMAGE, param), kApiErrBufferSize);
        EXPECT_EQ(param.nDstBufLen, 384U);
        EXPECT_EQ(handle.Run(frame).pixelType, ZT_ISP_PIXEL_BGR8);
    }

    // The keys, then the files, then the pixel type: a missing curve and a sized format that no
    // library knows, then an indexed Float as well.
    const Frame packed{16, 8, 0x010C0004, std::vector<uint8_t>(16 * 8 * 3 / 2)};
    const char* const indexedFloat =
        "<Float Name='F'><AlgorithmIndex>0x03050102</AlgorithmIndex><CurValue>1</CurValue>"
        "<MinValue>0</MinValue><MaxValue>2</MaxValue></Float>";
    for (const auto& [ispType, stage] :
         {std::pair(ZT_ISP_TYPE_CCM, "CCM"), std::pair(ZT_ISP_TYPE_CLUT, "CLUT")}) {
        Handle handle(ispType, 16, 8);
        handle.Set("GammaType", ZT_ISP_GAMMA_USER_CURVE);
        // There is no GammaCurve.bin, and the file error wins over the unsupported pixel type.
        EXPECT_EQ(handle.TryRun(packed), kApiErrFile) << stage;
        CameraFile({stage}).Set(stage, "GammaType", "2").Add(stage, indexedFloat).Install("SN1");
        // The frame is a good one here and the curve is still missing, so kApiErrUnsupported can
        // only come from the Float key, which is handled before the files.
        EXPECT_EQ(Handle(ZT_ISP_TYPE_PIPELINE, 16, 8, "Model;SN1").TryRun(frame),
                  kApiErrUnsupported)
            << stage;
    }
    Handle fringes(ZT_ISP_TYPE_PURPLE_FRINGING, 16, 8);
    fringes.Set("KernelSize", 102);
    // The bad key is reported although the pixel type is unsupported as well.
    EXPECT_EQ(fringes.TryRun(packed), kErrRange);
}

TEST(ColorModule, PurpleFringingFollowsItsKeysAndRegion) {
    const auto step =
        test::Image<uint8_t, 3>::Generate(32, 16, [](int x, int) { return x < 16 ? 40 : 200; });
    const Frame clean = test::ToFrame(step, ZT_ISP_PIXEL_RGB8);
    // Raises red and blue to 240 in the first bright column and leaves green at 200, which makes a
    // purple edge. The clean frame has to be taken before this, as it is the expected result.
    for (int y = 0; y < 16; ++y) step.At(16, y, 0) = step.At(16, y, 2) = 240;
    const Frame fringed = test::ToFrame(step, ZT_ISP_PIXEL_RGB8);
    const auto redAt = [](const Frame& frame, int y) {
        return *test::ViewOf<uint8_t, 3>(frame).Pixel(16, y);
    };

    Handle handle(ZT_ISP_TYPE_PURPLE_FRINGING, 32, 16);
    // The default method only lowers the red from 240 towards the clean 200, while the chroma
    // method below restores the image exactly.
    EXPECT_EQ(redAt(handle.Run(fringed), 0), 211);
    handle.Set("MethodType", ZT_ISP_FRINGE_CHROMA_DENOISE);
    EXPECT_EQ(handle.Run(fringed).bytes, clean.bytes);
    handle.Set("ROIRect", {8, 8, 16, 8});
    const Frame half = handle.Run(fringed);
    // The region covers rows 8 to 15, so row 7 keeps its fringe and row 8 is the first one
    // corrected.
    EXPECT_THAT((std::array{redAt(half, 7), redAt(half, 8)}), ElementsAre(240, 200));
    // An even kernel is refused with the library's own status.
    handle.Set("KernelSize", 4);
    EXPECT_EQ(handle.TryRun(fringed), Status{ZT_ISP_E_FRINGE_KERNEL});

    CameraFile({"PurpleFringing", "CCM"})
        .Remove("PurpleFringingCorrect", "MethodType")
        .Set("CCM", "CCMType", "2")
        .Set("CCM", "CCMScale", "2048")
        .Install("SN1");
    // The matrix stage halves what it gets, so 105 comes from 211, the result of the default
    // method. The chroma method's 200 would give 100 and an uncorrected 240 would give 120, so a
    // file without MethodType leaves the default in force.
    EXPECT_EQ(redAt(Handle(ZT_ISP_TYPE_PIPELINE, 32, 16, "Model;SN1").Run(fringed), 0), 105);
}

}  // namespace
}  // namespace pixtune
