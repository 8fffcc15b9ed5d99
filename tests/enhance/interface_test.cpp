// The library's entry layer: memory, keys, record checks and regions.
#include <gmock/gmock.h>

#include <span>

#include "fixture.h"
#include "runtime/plane_copy.h"
#include "support/cpu.h"
#include "support/guarded_buffer.h"

namespace pixtune::enhance {
namespace {

// Returns the scratch size and checks on the way that the persistent entry is 128 bytes whatever
// the size and modules. The thread count is left at 0, which the library accepts.
uint64_t WorkBytes(int width, int height, int32_t enable) {
    const KRAISP_ENHANCE_CREATE_PARAM param{width, height, enable};
    MemTab table{};
    EXPECT_EQ(KRAISP_ENHANCE_GetMemSize(&param, &table), kOk);
    EXPECT_EQ(table[kPersistentEntry].nSize, 128U);
    return table[kScratchEntry].nSize;
}

TEST(Interface, AsksForABlurAreaAndSixPlanesOrRoomForTables) {
    // The room for tables does not depend on the image size. With sharpening enabled as well, an 8
    // x 8 image still asks for the same number, so the two needs share the scratch memory and the
    // larger one counts.
    EXPECT_EQ(WorkBytes(4096, 3000, kEnableContrast), 524288U);
    EXPECT_EQ(WorkBytes(8, 8, kEnableLut | kEnableSharpen), 524288U);
    test::ForEachCpuPath([](CpuPath path) {
        // The vector area is largest at radius 5, the last whose strip spans this whole width.
        const uint64_t blurArea =
            path == CpuPath::kPortable ? 5120 + 768 + 29440 + 7680 : 128 + 8320 + 7680;
        // The planes take 6 x 640 x 480 = 1843200 bytes on both kinds of path; just the blur area
        // differs, 43008 bytes portable against 16128 with vectors.
        EXPECT_EQ(WorkBytes(640, 480, kEnableSharpen), blurArea + 6 * 640 * 480);
        // This leaves the lambda for the portable path alone; the other paths go on to the wide
        // image.
        if (path == CpuPath::kPortable) return;
        // A very wide image needs more for its padded row than for any strip.
        EXPECT_EQ(WorkBytes(32000, 64, kEnableSharpen), 256U + 32128 + 6 * 32000 * 64);
    });
}

TEST(Interface, ChecksTheCreateRecordAndTheMemory) {
    using Param = KRAISP_ENHANCE_CREATE_PARAM;
    const Param valid{640, 480, kEnableSharpen, 64};
    MemTab table{};
    ASSERT_EQ(KRAISP_ENHANCE_GetMemSize(&valid, &table), kOk);
    EnhanceContext* handle = nullptr;
    // The table has sizes but no memory yet, so creation must fail on the null blocks before it
    // touches them.
    EXPECT_EQ(KRAISP_ENHANCE_Create(&valid, &table, &handle), kErrMemNull);
    // The blocks have to stay alive for the rest of the test, because the table refers to them.
    const auto blocks = test::Allocate(table);
    EXPECT_EQ(KRAISP_ENHANCE_Create(&valid, &table, nullptr), kErrNullPointer);
    EXPECT_EQ(KRAISP_ENHANCE_GetMemSize(nullptr, &table), kErrNullPointer);

    // In turn: no module, an unknown module bit, a side below 8 in each direction, and thread
    // counts just outside the range. The valid record above uses 64, the largest count accepted.
    for (const Param& param : {Param{8, 8, 0}, Param{8, 8, 8}, Param{7, 8, 1}, Param{8, 7, 1},
                               Param{8, 8, 1, 65}, Param{8, 8, 1, -1}}) {
        EXPECT_EQ(KRAISP_ENHANCE_GetMemSize(&param, &table), kErrCreateParam);
        EXPECT_EQ(KRAISP_ENHANCE_Create(&param, &table, &handle), kErrCreateParam);
    }
    // Taking off 128 keeps the size a multiple of 128, so the shortage itself is what gets
    // reported.
    table[kScratchEntry].nSize -= 128;
    EXPECT_EQ(KRAISP_ENHANCE_Create(&valid, &table, &handle), kErrMemTooSmall);
    // 1000 is too small as well as not a multiple of 128; the expected status shows that alignment
    // is checked before size.
    table[kScratchEntry].nSize = 1000;
    EXPECT_EQ(KRAISP_ENHANCE_Create(&valid, &table, &handle), kErrMemSizeUnaligned);

    // Six planes of INT32_MAX squared come to about 2.8e19 bytes, more than 64 bits can hold, so
    // the size must be refused and not wrapped.
    const Param huge{INT32_MAX, INT32_MAX, kEnableSharpen};
    EXPECT_EQ(KRAISP_ENHANCE_GetMemSize(&huge, &table), kErrOverflow);
}

TEST(Interface, KeysHaveTheirRangesAndGates) {
    // One instance per module, so that a key can be tried on an instance that lacks its module.
    Enhancer sharpen({8, 8}, kEnableSharpen);
    Enhancer contrast({8, 8}, kEnableContrast);
    const struct {
        uint32_t key;
        int min;
        int max;
    } keys[] = {{0x03060001, 0, 500}, {0x03060002, 1, 21},  {0x03060003, 0, 255},
                {0x03060004, 0, 500}, {0x03060005, 0, 500}, {0x03060102, 1, 10000}};
    for (const auto& [key, min, max] : keys) {
        Enhancer& owner = key == kKeyFactor ? contrast : sharpen;
        Enhancer& other = key == kKeyFactor ? sharpen : contrast;
        // Both limits are inclusive. The last check uses a value that is in range, so the refusal
        // can come from the missing module alone.
        EXPECT_EQ(owner.TrySet(key, min - 1), kErrRange);
        EXPECT_EQ(owner.TrySet(key, min), kOk);
        EXPECT_EQ(owner.TrySet(key, max), kOk);
        EXPECT_EQ(owner.TrySet(key, max + 1), kErrRange);
        EXPECT_EQ(other.TrySet(key, min), kErrKey);
    }

    // The first entry is valid and the second is one above its maximum; one bad entry is enough to
    // make the call fail.
    const KRAISP_CONFIG_PARAM_LIST list{2, {{kKeyRadius, 2}, {kKeyThreshold, 256}}};
    EXPECT_EQ(KRAISP_ENHANCE_SetConfig(sharpen.Handle(), kConfigKeyList, &list, sizeof(list)),
              kErrRange);
    // A mask that names no processor is accepted.
    const KRAISP_CPU_MASK_PARAM noProcessor{};
    EXPECT_EQ(KRAISP_ENHANCE_SetConfig(sharpen.Handle(), kConfigCpuMask, &noProcessor, 40), kOk);
}

TEST(Interface, ChecksProcessRecordsInOrder) {
    // The instance is made for 16 x 16 while the images are 20 x 20: the created size bounds the
    // region, not the image around it.
    Enhancer enhancer({16, 16}, kEnableSharpen);
    // Four bytes per pixel make 1600 bytes, enough for every description the cases put on this
    // memory.
    const Image<uint8_t, 4> pixels(20, 20);
    const auto image = [&](int width, int height, KRAISP_DATA_TYPE type = kMono8) {
        return DenseImage(type, {width, height}, pixels.Data());
    };
    void* const plane = pixels.Data();
    const KRAISP_IMAGE planar{kRgb8Planar,          20, 20, {20, 20, 20}, {plane, plane, plane},
                              {plane, plane, plane}};
    const KRAISP_ROI_RECT corner{12, 12, 8, 8};
    // Many cases are wrong in several ways, and the status tells which check comes first: null
    // data before size, destination type before size, sizes before the region, and the region
    // before the types that sharpening takes. A region of 13 + 8 = 21 passes the edge at 20, 1 +
    // INT32_MAX would overflow 32 bits, and a height of 17 exceeds the created 16.
    const struct {
        KRAISP_ENHANCE_IMAGE_IN in;
        KRAISP_IMAGE dst;
        Status status;
    } cases[] = {
        {{image(20, 20), corner}, image(20, 20), kOk},
        {{DenseImage(kMono8, {7, 7}, nullptr), {}}, {}, kErrImageNull},
        {{image(7, 20), {}}, {}, kErrDataType},
        {{image(7, 20), {}}, image(7, 20), kErrImageSize},
        {{image(20, 20), {}}, image(20, 19), kErrImageSize},
        {{image(20, 20), {0, 0, 0, 8}}, image(20, 20), kErrArgument},
        {{image(20, 20), {13, 12, 8, 8}}, image(20, 20), kErrArgument},
        {{image(20, 20), {1, 0, INT32_MAX, 8}}, image(20, 20), kErrArgument},
        {{image(20, 20, kRgba8), {0, 0, 8, 17}}, image(20, 20), kErrArgument},
        {{image(20, 20, kRgba8), corner}, image(20, 20), kErrDataType},
        {{image(8, 8, kRgb16), {0, 0, 8, 8}}, image(8, 8), kErrDataType},
        {{image(20, 20, kRgb8), corner}, image(20, 20), kErrPlaneStride},
        {{planar, corner}, image(20, 20), kErrNullPointer},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& [in, dst, status] = cases[i];
        EXPECT_EQ(enhancer.Process(kProcessSharpen, in, KRAISP_ENHANCE_IMAGE_OUT{dst}), status)
            << "case " << i;
    }

    const KRAISP_ENHANCE_IMAGE_IN& valid = cases[0].in;
    KRAISP_ENHANCE_IMAGE_OUT out{image(20, 20, kBayerRg8)};
    // The process type and the size are wrong too, but the null output is reported first.
    EXPECT_EQ(KRAISP_ENHANCE_Process(enhancer.Handle(), 9, &valid, 0, nullptr, 0), kErrNullPointer);
    for (const uint32_t type : {0, 2, 3, 4, 5}) {
        EXPECT_EQ(enhancer.Process(type, valid, out), kErrProcessType);
    }
    // The bare image is a smaller record than the one sharpening expects, and the size passed
    // along gives it away.
    EXPECT_EQ(enhancer.Process(kProcessSharpen, valid.image, out), kErrProcessSize);
    EXPECT_EQ(enhancer.Process(kProcessSharpen, valid, out), kOk);
    // The call rewrites the destination's type to that of the source, so a caller's output record
    // does not stay as it was filled in.
    EXPECT_EQ(out.image.enDataType, kMono8);
}

TEST(Interface, RefusesADestinationOfShallowerSamplesThanADeepSource) {
    constexpr KRAISP_SIZE kSize{64, 64};
    Enhancer enhancer(kSize, kEnableSharpen | kEnableContrast | kEnableLut);
    const auto src = Image<uint16_t>::Random(kSize.nWidth, kSize.nHeight, 0, 1023);
    // 65536 entries serve the deepest source; shallower ones use the front of the table.
    const Image<uint16_t> table(1 << 16, 1);
    const struct {
        KRAISP_DATA_TYPE source;
        KRAISP_DATA_TYPE described;
        Status status;
    } cases[] = {
        {kMono16, kMono8, kErrDataType}, {kBayerGr10, kBayerRg8, kErrDataType},
        {kMono10, kRgb8, kErrDataType},  {kMono12, kRgba8, kErrDataType},
        {kMono14, kMono16, kOk},
    };
    for (const auto& [source, described, status] : cases) {
        // Exactly the bytes that the description promises, against an unreadable page.
        const DataTypeInfo format = DescribeDataType(described);
        const test::GuardedBuffer dst(size_t{kSize.nWidth} * kSize.nHeight *
                                      format.SamplesPerPixel() * (format.depth + 7) / 8);
        const KRAISP_IMAGE image = src.Describe(source);
        const KRAISP_ENHANCE_IMAGE_OUT out{DenseImage(described, kSize, dst.data())};
        const KRAISP_ENHANCE_IMAGE_IN in{image, Enhancer::Whole(kSize)};
        // Two bytes for each of the 2^depth entries: 2048 bytes for 10 bits, 131072 for 16.
        const int32_t tableBytes = 2 << DescribeDataType(source).depth;
        const KRAISP_ENHANCE_LUTAPPLY_IN lut{image, in.roi, table.Data(), tableBytes, source};
        for (const uint32_t process : {kProcessSharpen, kProcessContrast, kProcessLutApply}) {
            // A successful call can change the type in the output record, so each process gets a
            // fresh copy.
            KRAISP_ENHANCE_IMAGE_OUT written = out;
            const Status actual = process == kProcessLutApply
                                      ? enhancer.Process(process, lut, written)
                                      : enhancer.Process(process, in, written);
            EXPECT_EQ(actual, status)
                << "process " << process << ", source " << source << ", described " << described;
            if (status == kOk) continue;
            // A refused call must not have written a single byte, so the buffer still holds its
            // fill value throughout.
            const std::span bytes(reinterpret_cast<const unsigned char*>(dst.data()), dst.size());
            EXPECT_THAT(bytes, testing::Each(test::GuardedBuffer::kJunk));
        }
    }
}

template <class T, int Channels>
void ExpectRegionActsAsAnImage(uint32_t process, KRAISP_DATA_TYPE type) {
    constexpr KRAISP_ROI_RECT kRegion{5, 3, 37, 20};
    // The instance is only as large as the region, though the image that holds it is larger.
    Enhancer enhancer(kRegion.Size(), kEnableSharpen | kEnableContrast);
    const auto src = Image<T, Channels>::Random(50, 30, 0, 255);
    const Image<T, Channels> cut(kRegion.nWidth, kRegion.nHeight);
    CopyRows(src.View().Crop(kRegion), cut.View());

    // This must come before the next statement, which pastes the result of the cut-out into src.
    // After that src is the expected image: processed inside the region, original outside it.
    const auto actual = enhancer.Apply(process, src, type, kRegion);
    CopyRows(enhancer.Apply(process, cut, type).View(), src.View().Crop(kRegion));
    EXPECT_TRUE(SameSamples(actual, src)) << "process " << process << ", type " << type;
}

TEST(Regions, ActAsImagesOfTheirOwnAndTheRestIsCopied) {
    for (const uint32_t process : {kProcessSharpen, kProcessContrast}) {
        ExpectRegionActsAsAnImage<uint8_t, 1>(process, kMono8);
        ExpectRegionActsAsAnImage<uint8_t, 3>(process, kRgb8);
        ExpectRegionActsAsAnImage<uint16_t, 1>(process, kBayerGr10);
    }
}

TEST(Regions, PlanesOfAColourImageAreProcessedApartWithTheirOwnStrides) {
    constexpr KRAISP_SIZE kSize{24, 10};
    constexpr KRAISP_ROI_RECT kRegion{1, 1, 22, 8};
    Enhancer enhancer(kSize, kEnableSharpen | kEnableContrast);
    KRAISP_ENHANCE_IMAGE_IN in{{kBgr8Planar, kSize.nWidth, kSize.nHeight}, kRegion};
    KRAISP_ENHANCE_IMAGE_OUT out{in.image};
    std::vector<Image<uint8_t>> sources;
    std::vector<Image<uint8_t>> results;
    for (int c = 0; c < 3; ++c) {
        // The planes have widths 24, 25 and 26 and the results 30, 29 and 28, so using one plane's
        // stride for another would show. Their value ranges differ as well, so a contrast mean
        // shared by the planes would show too.
        sources.push_back(Image<uint8_t>::Random(24 + c, 10, 50 * c, 50 * c + 99));
        results.emplace_back(30 - c, 10);
        in.image.nStride[c] = sources[c].Width();
        in.image.pPlane[c] = in.image.pPlane2[c] = sources[c].Data();
        out.image.nStride[c] = results[c].Width();
        out.image.pPlane[c] = out.image.pPlane2[c] = results[c].Data();
    }
    for (const uint32_t process : {kProcessSharpen, kProcessContrast}) {
        ASSERT_EQ(enhancer.Process(process, in, out), kOk);
        for (int c = 0; c < 3; ++c) {
            // The expected plane is as wide as its source, so it is cut to the 24 columns that the
            // colour image describes.
            const auto expected = enhancer.Apply(process, sources[c], kMono8, kRegion);
            EXPECT_TRUE(test::SameSamples(PlaneOf<uint8_t>(out.image, c),
                                          expected.View().Crop(Enhancer::Whole(kSize))));
        }
    }
}

}  // namespace
}  // namespace pixtune::enhance
