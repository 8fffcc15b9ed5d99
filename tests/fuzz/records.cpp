/*
 * Makes process calls whose records are drawn from the fuzzer's input. Process looks up a builder
 * by process type; the builder draws sizes and contents through Choices, keeps the buffers as
 * locals, and passes a record that points at them to Call or ProcessImage while they are still
 * alive. A count in a record may be hostile, but the buffer lengths are taken from the buffers.
 * ValidFile supplies intact file contents, which ParseProfile damages before use.
 */
#include "records.h"

#include <map>

#include "Tools/PixelFormat.h"
#include "harness.h"
#include "host/parameter_files.h"

namespace pixtune::fuzz {
namespace {

using host::Bytes;
using host::SizeOf;

// Takes the record by value, so whatever the library writes back lands in a copy. The status is
// dropped, because a refusal is as acceptable here as a success.
template <class Record>
void Call(void* handle, uint32_t prcType, Record record) {
    ZT_ISP_Process(handle, prcType, &record, sizeof(record));
}

// The library refuses a count that is hostile, and then must not read what lies behind it.
size_t Backed(int32_t count, int32_t largest) {
    // With a largest count of 240, 12 gives 12, while -1, 0 and 241 give 0: the buffers are then
    // empty although the record still carries the drawn count.
    return count > 0 && count <= largest ? count : 0;
}

// Makes `count` interleaved triples in 0..max. Only the first 24 values and the step cost input;
// the rest are computed from them, so that a long list does not use the input up.
template <class T>
std::vector<T> Colours(Choices& choose, size_t count, int32_t max) {
    std::vector<T> colours(3 * count);
    const int32_t step = choose.Between(0, max);
    for (size_t i = 0; i < colours.size(); ++i) {
        // With step 7, max 255 and a first value of 10, value 24 is (24 * 24 * 7 / 7 + 10) % 256 =
        // 74.
        colours[i] = static_cast<T>(i < 24 ? choose.Between(0, max)
                                           : (i * i * step / 7 + colours[i % 24]) % (max + 1));
    }
    // The last value may leave 0..max, which a wide T keeps and uint8_t wraps. Without the count
    // check, back() would be called on an empty vector.
    if (count > 0 && choose.Rarely()) colours.back() = static_cast<T>(choose.Int(0, max));
    return colours;
}

// `colours`, or something near them, or something else.
template <class T>
std::vector<T> Targets(Choices& choose, const std::vector<T>& colours, int32_t max) {
    std::vector<T> targets = Colours<T>(choose, colours.size() / 3, max);
    // The share of the new draw: 0 keeps `colours` and 16 replaces them. At 4, a draw of 100 over
    // a colour of 20 gives (4 * 100 + 12 * 20) / 16 = 40. It has 64 bits because an extreme
    // int32_t value times 16 would overflow 32.
    const int64_t sixteenths = choose.Between(0, 16);
    for (size_t i = 0; i < targets.size(); ++i) {
        targets[i] =
            static_cast<T>((sixteenths * targets[i] + (16 - sixteenths) * colours[i]) / 16);
    }
    return targets;
}

// A template because two calibration records carry gamma fields of the same names. The record
// keeps a pointer into `curve`, so the curve must outlive the call and not be resized before it.
template <class Record>
void ChooseGamma(Choices& choose, Record& record, Bytes& curve) {
    record.pGammaCurve = reinterpret_cast<const uint16_t*>(choose.Pointer(curve));
    record.nGammaCurveLen = SizeOf(curve);
    record.fGammaValue = choose.Float(0.1F, 3.9F);
    record.enGammaType = choose.Int(0, 3);
}

void Image(Choices& choose, void* handle, const Stream& stream) {
    Bytes src = choose.Pixels(stream.pixelType, stream.width, stream.height);
    // An exhausted input makes OneOf return its first entry, so the 8 in front gives such inputs
    // the roomiest destination.
    const uint32_t pixelBytes = choose.OneOf({8, 1, 2, 3, 4, 6});
    ProcessImage(handle, {.nWidth = stream.width,
                          .nHeight = stream.height,
                          .enSrcPixelType = stream.pixelType,
                          .pSrcBuf = choose.Pointer(src),
                          .nSrcBufLen = SizeOf(src),
                          .nDstBufSize = choose.BufferSize(uint64_t{stream.width} * stream.height *
                                                           pixelBytes)});
}

void NoiseInit(Choices& choose, void* handle, const Stream& stream) {
    // Braced initialisers are evaluated from left to right, so the same input gives the same
    // record with every compiler. Plain function arguments would not promise that.
    Call(handle, ZT_ISP_PRC_NOISE_EST_INIT,
         ZT_ISP_NOISE_EST_INIT_PARAM{stream.pixelType, choose.Float(0, 2), choose.Float(2, 6),
                                     choose.Float(0, 4)});
}

void NoiseStep(Choices& choose, void* handle, const Stream& stream) {
    Bytes src = choose.Pixels(stream.pixelType, stream.width, stream.height);
    // The size depends on the pixel type, and BufferSize may fall short of it, which tests the
    // library's own size check. One drawn byte fills the whole buffer.
    Bytes profile(choose.BufferSize(stream.pixelType == ZT_ISP_PIXEL_RGB8 ? 165632 : 42240),
                  choose.Between(0, 255));
    Bytes shortForm(choose.BufferSize(2304));
    std::vector<ZT_ISP_ROI_RECT> regions(choose.Between(0, 3));
    for (ZT_ISP_ROI_RECT& region : regions) {
        region = {choose.Int(0, 9), choose.Int(0, 9), choose.Int(8, 60), choose.Int(8, 60)};
    }
    // The calls share the handle, the picture and both profile buffers, so a later call meets what
    // an earlier one left behind. Gain and pointers are drawn again for each.
    for (int images = choose.Between(1, 3); images > 0; --images) {
        Call(handle, ZT_ISP_PRC_NOISE_EST,
             ZT_ISP_NOISE_EST_PARAM{
                 .nWidth = stream.width,
                 .nHeight = stream.height,
                 .enPixelType = stream.pixelType,
                 .pSrcBuf = choose.Pointer(src),
                 .nSrcBufLen = SizeOf(src),
                 .fGain = choose.Float(0, 6),
                 .pROI = choose.Pointer(regions),
                 .nROINum = choose.Rarely() ? -1 : static_cast<int32_t>(regions.size()),
                 .pNoiseProfile = choose.Pointer(profile),
                 .nNoiseProfileSize = SizeOf(profile),
                 .pUSBNoiseProfile = choose.Pointer(shortForm),
                 .nUSBNoiseProfileSize = SizeOf(shortForm)});
    }
}

void ParseProfile(Choices& choose, void* handle, const Stream& stream) {
    // For a pixel type that has no profile, ValidFile gives empty contents, and Damage starts from
    // those.
    Bytes profile = choose.Damage(ValidFile(choose, "NoiseProfile", stream));
    Call(handle, ZT_ISP_PRC_NOISE_PROFILE_PARSE,
         ZT_ISP_NOISE_PROFILE_PARSE_PARAM{choose.Pointer(profile), SizeOf(profile)});
}

void CalibrateMatrix(Choices& choose, void* handle, const Stream& /*stream*/) {
    const int32_t patches = choose.Int(7, choose.MayBeSlow() ? 240 : 12);
    // The buffers follow `count` and the record gets `patches`. The two differ when the drawn
    // number is outside 1..240.
    const size_t count = Backed(patches, 240);
    Bytes measured = Colours<uint8_t>(choose, count, 255);
    Bytes reference = Targets(choose, measured, 255);
    Bytes corrected(3 * count);
    std::vector<float> weights(count, choose.Float(0.5F, 1));
    // The first weight gets its own draw, which can go down to 0 while the others share one value.
    // With no patches there is no weights[0] to write.
    if (count > 0) weights[0] = choose.Float(0, 1);
    std::vector<float> errors(count);
    Bytes curve = choose.Damage(host::GammaCurve(8));
    ZT_ISP_CCM_CALIB_PARAM param{.pSrcColor = choose.Pointer(measured),
                                 .pDstColor = choose.Pointer(reference),
                                 .pWeight = choose.Pointer(weights),
                                 .nPatchNum = patches,
                                 .bKeepWhiteBalance = choose.Int(0, 1),
                                 .nCCMScale = choose.Int({1024, 1, 65536}),
                                 .pCorrectedColor = choose.Pointer(corrected),
                                 .pDeltaE = choose.Pointer(errors)};
    ChooseGamma(choose, param, curve);
    Call(handle, ZT_ISP_PRC_CCM_CALIB, param);
}

void CalibrateTable(Choices& choose, void* handle, const Stream& /*stream*/) {
    const int32_t patches = choose.Int(1, choose.MayBeSlow() ? 240 : 12);
    // Work grows with the cube of the grid, so ordinary inputs stay at 5 or below, apart from 1
    // and 18, which lie just outside the 2..17 of the slow branch.
    const int32_t grid = choose.MayBeSlow() ? choose.Int(2, 17) : choose.OneOf({2, 3, 4, 5, 1, 18});
    const int32_t depth = choose.OneOf({8, 10, 12});
    const size_t count = Backed(patches, 240);
    const size_t side = Backed(grid, 17);
    std::vector<int32_t> measured = Colours<int32_t>(choose, count, (1 << depth) - 1);
    std::vector<int32_t> reference = Targets(choose, measured, (1 << depth) - 1);
    // Three values for each grid point: a side of 17 needs 3 * 17 * 17 * 17 = 14739. A refused
    // grid of 18 has side 0 and an empty table.
    std::vector<int32_t> table(3 * side * side * side);
    std::vector<int32_t> corrected(3 * count);
    std::vector<float> errors(count);
    Bytes curve = choose.Damage(host::GammaCurve(depth));
    // The bit depth in the record is drawn once more and may disagree with the `depth` that the
    // colours and the curve were made for.
    ZT_ISP_CLUT_CALIB_PARAM param{.pSrcColor = choose.Pointer(measured),
                                  .pDstColor = choose.Pointer(reference),
                                  .nPatchNum = patches,
                                  .nImageBit = choose.Int({depth}),
                                  .nCLUTScale = choose.Int({1024, 1, 65536}),
                                  .nCLUTSize = grid,
                                  .pCLUT = choose.Pointer(table),
                                  .pCorrectedColor = choose.Pointer(corrected),
                                  .pColorError = choose.Pointer(errors)};
    ChooseGamma(choose, param, curve);
    Call(handle, ZT_ISP_PRC_CLUT_CALIB, param);
}

void GenerateToneTable(Choices& choose, void* handle, const Stream& stream) {
    // The size is drawn without regard to the pixel type, so a table is often too small or too
    // large for the stream, but the record states its real size.
    Bytes table(choose.BufferSize(choose.OneOf({256, 2048, 8192, 131072})));
    Call(handle, ZT_ISP_PRC_LUT_GEN,
         ZT_ISP_LUT_GEN_PARAM{choose.Float(0.1F, 4), choose.Float(-1, 1), choose.Float(-1, 1),
                              stream.pixelType, choose.Pointer(table), SizeOf(table)});
}

void Saturate(Choices& choose, void* handle, const Stream& /*stream*/) {
    ZT_ISP_SATURATION_PARAM param{.nCCMScale = choose.Int({1024, 1, 65536}),
                                  .enCCMType = choose.Int({2}),
                                  .fSaturation = choose.Float(0, 2)};
    // The entries are usually within twice the common scale of 1024, in either direction.
    for (int32_t& entry : param.nCCMat) entry = choose.Int(-2048, 2048);
    Call(handle, ZT_ISP_PRC_SATURATION, param);
}

void CalibrateAxes(Choices& choose, void* handle, const Stream& /*stream*/) {
    // The record gets `pairs` as drawn, while the lists are empty for anything outside 1..1000.
    const int32_t pairs = choose.Int(1, choose.MayBeSlow() ? 1000 : 30);
    Bytes colours = Colours<uint8_t>(choose, Backed(pairs, 1000), 255);
    Bytes targets = Targets(choose, colours, 255);
    Call(handle, ZT_ISP_PRC_SIXAXIS_CALIB,
         ZT_ISP_SIXAXIS_CALIB_PARAM{choose.Pointer(colours), choose.Pointer(targets), pairs});
}

void CalibrateShading(Choices& choose, void* handle, const Stream& stream) {
    Bytes field = choose.Pixels(stream.pixelType, stream.width, stream.height);
    Bytes gains(choose.BufferSize(uint64_t{stream.width} * stream.height * 2));
    // This record has signed sizes, so a stream width above 0x7FFFFFFF arrives as a negative
    // number. The section counts ignore the image size and can exceed its pixels.
    Call(handle, ZT_ISP_PRC_LSC_CALIB,
         ZT_ISP_LSC_CALIB_PARAM{.nWidth = static_cast<int32_t>(stream.width),
                                .nHeight = static_cast<int32_t>(stream.height),
                                .enPixelType = stream.pixelType,
                                .pSrcBuf = choose.Pointer(field),
                                .nSrcBufLen = SizeOf(field),
                                .pCalibBuf = choose.Pointer(gains),
                                .nCalibBufSize = SizeOf(gains),
                                .nSecNumW = choose.Int(1, 50),
                                .nSecNumH = choose.Int(1, 50)});
}

// What `make` gives for a pixel type or depth, made once; empty when it gives nothing for it.
template <auto Make>
Bytes Cached(uint32_t argument) {
    // Each instantiation has a map of its own, so equal arguments to different makers do not
    // collide.
    static std::map<uint32_t, Bytes> made;
    try {
        // The right side of an assignment is evaluated first, so a maker that throws leaves no
        // entry behind and is tried again next time.
        if (!made.contains(argument)) made[argument] = Make(argument);
        // Returns a copy, which the caller may damage without spoiling the cached contents.
        return made[argument];
    } catch (const std::exception&) {
        return {};
    }
}

// One field of 96 x 96 serves all streams, which lets the cache go by pixel type alone instead of
// by size as well.
Bytes GainsForAnySize(uint32_t pixelType) {
    return host::ShadingGains(pixelType, kMaxSide, kMaxSide);
}

}  // namespace

void Process(Choices& choose, void* handle, uint32_t prcType, const Stream& stream) {
    // The entry at index n handles process type n + 1, so the order is fixed. All builders share
    // one signature, which is why some take a stream that they do not use.
    constexpr decltype(&Image) kCalls[] = {
        Image,          NoiseInit,         NoiseStep, ParseProfile,  CalibrateMatrix,
        CalibrateTable, GenerateToneTable, Saturate,  CalibrateAxes, CalibrateShading};
    // The subtraction is unsigned: type 0 wraps to 0xFFFFFFFF and fails the test, as does 11,
    // while 10 reaches the last entry.
    if (prcType - 1 < std::size(kCalls)) {
        kCalls[prcType - 1](choose, handle, stream);
    } else {
        ZT_ISP_Process(handle, prcType, nullptr, 0);
    }
}

// The first three keys depend on the stream's pixel type and use no input; the others draw a grid
// size or a depth. An unknown key gets a noise curve.
Bytes ValidFile(Choices& choose, std::string_view key, const Stream& stream) {
    if (key == "NoiseProfile") return Cached<host::NoiseProfile>(stream.pixelType);
    if (key == "LUT") return Cached<host::ToneTable>(stream.pixelType);
    if (key == "LSCCalib") return Cached<GainsForAnySize>(stream.pixelType);
    if (key == "CLUT") return Cached<host::ColorTable>(choose.OneOf({17, 2, 33}));
    if (key == "GammaCurve") return Cached<host::GammaCurve>(choose.OneOf({8, 12, 16}));
    return Cached<host::NoiseCurve>(choose.OneOf({8, 12, 16}));
}

}  // namespace pixtune::fuzz
