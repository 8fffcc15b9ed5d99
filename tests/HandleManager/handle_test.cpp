// The life of a handle, on one thread and on several.
#include <atomic>
#include <cstdlib>
#include <memory>
#include <thread>

#include "support/host.h"

namespace pixtune {
namespace {

using host::Handle;
using testing::HasSubstr;

constexpr ZT_ISP_IMAGE_INFO kInfo{64, 48};

// Each call gets a real buffer and its true size, so that the handle alone decides the status. The
// destroy is tried too, since it must refuse a foreign or stale pointer just as the other calls
// do.
void ExpectRefusedEverywhere(void* handle) {
    ZT_ISP_PARAM_VALUE value{};
    EXPECT_EQ(ZT_ISP_GetValue(handle, "Version", &value, sizeof(value)), 0x80000000U);
    EXPECT_EQ(ZT_ISP_SetValue(handle, "Radius", &value, sizeof(value)), 0x80000000U);
    EXPECT_EQ(ZT_ISP_Process(handle, 1, &value, sizeof(value)), 0x80000000U);
    EXPECT_EQ(ZT_ISP_DestroyHandle(handle), 0x80000000U);
}

TEST(Handle, OnlyALiveHandleIsServed) {
    EXPECT_EQ(ZT_ISP_GetVersion(), 0x01010003U);
    // The address of a local that was never given out as a handle. It is tried before this test
    // has a handle and again while one is live.
    int stranger = 0;
    ExpectRefusedEverywhere(&stranger);

    void* handle = nullptr;
    ASSERT_EQ(ZT_ISP_CreateHandle(&handle, nullptr, ZT_ISP_TYPE_SHARPEN, &kInfo), 0U);
    ExpectRefusedEverywhere(&stranger);
    EXPECT_EQ(ZT_ISP_DestroyHandle(handle), 0U);
    ExpectRefusedEverywhere(handle);
    ExpectRefusedEverywhere(nullptr);  // now that there is a free node to mistake it for
}

TEST(Handle, AFailedCreateIsLoggedAndWritesNoHandle) {
    // The variable's own address serves as a mark that is neither null nor a handle. If a failed
    // create stored anything at all, even null, the comparison after the four calls would show it.
    void* handle = &handle;
    EXPECT_EQ(ZT_ISP_CreateHandle(nullptr, "", ZT_ISP_TYPE_SHARPEN, &kInfo), 0x80000004U);
    EXPECT_EQ(ZT_ISP_CreateHandle(&handle, "", ZT_ISP_TYPE_SHARPEN, nullptr), 0x80000004U);
    // Both types lie one past the end of their range: the other tests here use 0x10001 to 0x10008
    // and 0x20001 to 0x2000C. This first one passes a null camera ID, which the log line checked
    // below shows as empty brackets.
    EXPECT_EQ(ZT_ISP_CreateHandle(&handle, nullptr, 0x10009, &kInfo), 0x80000001U);
    EXPECT_EQ(ZT_ISP_CreateHandle(&handle, "", 0x2000D, &kInfo), 0x80000001U);
    EXPECT_EQ(handle, &handle);
    EXPECT_THAT(host::ReadLog(), HasSubstr("Init failed, nRet[80000001] strCameraID[], "
                                           "enISPType[0x00010009], nWidth[64], nHeight[48]"));
}

TEST(Handle, EachModuleLogsAFailedCreateInItsOwnWords) {
    const std::pair<uint32_t, std::vector<const char*>> cases[] = {
        {ZT_ISP_TYPE_SPATIAL_DENOISE,
         {"[Denoise]KRAISP_DENOISE_GetMemSize nWidth[3], nHeight[48], nModuEnable[a], "
          "nRet[10000001]"}},
        {ZT_ISP_TYPE_DDS,
         {"[CFA]KRACFA_GetMemSize failed, nRet[0x10000001]", "[CFA]DestroyCFA success",
          "[CFA]DeInit success"}},
        {ZT_ISP_TYPE_CLUT,
         {"[ColorCorrect]UpdateParamList from default file, nRet[0x00000000]",
          "[ColorCorrect]KRAISP_COLOR_GetMemSize failed, nRet[10000001]",
          "[ColorCorrect]CreateColorCorrect enISPType[0x00020003], nWidth[3], nHeight[48], "
          "nThreadNum[0], nRet[0x10000001]"}},
        {ZT_ISP_TYPE_LUT,
         {"[Enhance]KRAISP_ENHANCE_GetMemSize nWidth[3], nHeight[48], nModuEnable[4], "
          "nRet[10000001]"}},
        {ZT_ISP_TYPE_SUPER_BINNING,
         {"[SuperBinning]KRAISP_SUPERRES_GetMemSize nWidth[3], nHeight[48], nModuEnable[1], "
          "nRet[10000001]"}},
    };
    for (const auto& [type, lines] : cases) {
        // A width of 3 makes the create fail for each of these types. The log is searched as a
        // whole, so the lines may stand in any order and among others.
        EXPECT_EQ(Handle::TryCreate(type, 3, 48), kErrCreateParam);
        for (const char* line : lines) EXPECT_THAT(host::ReadLog(), HasSubstr(line));
    }
    EXPECT_THAT(host::ReadLog(), testing::Not(HasSubstr("DestoryDenoise")));  // it had no instance
}

TEST(Handle, EachTypeServesOnlyItsOwnProcessTypes) {
    // Indexed by the type less 0x10001: type 0x10001 serves processes 2, 3 and 4, and type 0x10008
    // takes the last entry and serves 7.
    const std::vector<uint32_t> toolProcesses[] = {{2, 3, 4}, {4}, {5}, {6}, {8}, {9}, {10}, {7}};
    const auto check = [](uint32_t type, const std::vector<uint32_t>& served) {
        Handle handle(type, 64, 48);
        // The null parameter tells the two cases apart without any image. A served process gets as
        // far as checking its argument, while any other is refused as unsupported. The loop runs
        // from 0 to 11, so it also covers the numbers on either side of 1 to 10, which no type
        // serves.
        for (uint32_t process = 0; process <= 11; ++process) {
            const bool serves = std::count(served.begin(), served.end(), process) != 0;
            EXPECT_EQ(handle.TryProcess(process, nullptr),
                      serves ? kApiErrArgument : kApiErrUnsupported)
                << std::hex << type << " with " << process;
        }
    };
    for (uint32_t i = 0; i < 8; ++i) check(0x10001 + i, toolProcesses[i]);
    for (uint32_t type = 0x20001; type <= 0x2000C; ++type) check(type, {1});
}

// Each type reads one category of the tree: a key of it is there, a key of a neighbour is not.
TEST(Handle, EachTypeReadsTheParametersOfItsCategory) {
    struct Case {
        uint32_t ispType;
        const char* own;
        const char* foreign;
    };
    const Case cases[] = {
        {0x10001, "BayerNoiseThreshold", "Gain"},
        {0x10002, "BayerNoiseThreshold", "Gain"},
        {0x10003, "KeepWhiteBalance", "SmoothFactor"},
        {0x10004, "SmoothFactor", "KeepWhiteBalance"},
        {0x10005, "KeepWhiteBalance", "SmoothFactor"},
        {0x10006, "Tonal", "ROIWidth"},
        {0x10007, "PadCoef", "LSCCalib"},
        {0x10008, "ROIWidth", "LUT"},
        {0x20001, "Gain", "BayerNoiseThreshold"},
        {0x20002, "ColorSaturation", "CLUTSize"},
        {0x20003, "CLUTSize", "Tonal"},
        {0x20004, "Tonal", "CLUTSize"},
        {0x20005, "FilterType", "PointNum"},
        {0x20006, "Amount", "Factor"},
        {0x20007, "Factor", "Amount"},
        {0x20008, "LUT", "ROIWidth"},
        {0x20009, "PointNum", "FilterType"},
        {0x2000A, "EdgeThreshold", "Factor"},
        {0x2000B, "Scale", "Amount"},
        {0x2000C, "LSCCalib", "PadCoef"},
    };
    for (const Case& c : cases) {
        const Handle handle(c.ispType, 64, 48);
        ZT_ISP_PARAM_VALUE value{};
        EXPECT_EQ(ZT_ISP_GetValue(handle.Raw(), c.own, &value, sizeof(value)), 0U)
            << std::hex << c.ispType;
        EXPECT_EQ(ZT_ISP_GetValue(handle.Raw(), c.foreign, &value, sizeof(value)), 0x80000004U)
            << std::hex << c.ispType;
    }
}

TEST(Handle, OneMadeWithoutTheLogLeavesTheOthersShareAlone) {
    // Copied into a string at once, because the setenv below may invalidate the pointer that
    // getenv returned.
    const std::string home = std::getenv("PIXTUNE_HOME");
    setenv("PIXTUNE_HOME", std::string(256, 'h').c_str(), 1);  // too long for a log folder
    auto unlogged = std::make_unique<Handle>(ZT_ISP_TYPE_SHARPEN, 64, 48);
    setenv("PIXTUNE_HOME", home.c_str(), 1);
    {
        Handle logged(ZT_ISP_TYPE_SHARPEN, 64, 48);
        // The handle without a log goes first, while the logged one lives. If its end gave back a
        // share that it never took, the log could close here and the failure provoked on the next
        // line would be missing from it.
        unlogged.reset();
        EXPECT_EQ(logged.TryProcess(ZT_ISP_PRC_LUT_GEN, nullptr), kApiErrUnsupported);
    }
    EXPECT_THAT(host::ReadLog(), HasSubstr("Process failed, enPrcType[0x00000007]"));
}

TEST(Handle, AHostMayExitWithLiveHandlesAndTheirThreads) {
    GTEST_FLAG_SET(death_test_style, "fast");
    const auto leave = [] {
        // The exit code is 0 only if the create gave a handle, so the test can't pass without a
        // live one. std::exit runs the static destructors while that handle still exists, and this
        // is the moment under test.
        static void* handle = nullptr;
        ZT_ISP_CreateHandle(&handle, nullptr, ZT_ISP_TYPE_CFA, &kInfo);
        std::exit(handle == nullptr ? 1 : 0);
    };
    EXPECT_EXIT(leave(), testing::ExitedWithCode(0), "");
}

TEST(Handle, ThreadsOnSeparateHandlesGetTheSamePixels) {
    // At level 3 the threads also write their informational lines, so they meet in the log as well
    // as in the processing.
    host::SetLogLevel(3);
    const host::Frame mosaic = host::Scene(ZT_ISP_PIXEL_BAYER_RG8, 64, 48);
    const host::Frame expected = Handle(ZT_ISP_TYPE_CFA, 64, 48).Run(mosaic);
    std::vector<std::jthread> threads;
    for (int i = 1; i <= 4; ++i) {
        threads.emplace_back([&, i] {
            for (int round = 0; round < 5; ++round) {
                Handle handle(ZT_ISP_TYPE_CFA, 64, 48);
                // Each thread works with its own number, 1 to 4, yet all must match the one frame
                // made with the default setting.
                handle.Set("ThreadNum", i);
                EXPECT_EQ(handle.Run(mosaic).bytes, expected.bytes);
            }
        });
    }
}

TEST(Handle, ThreadsSharingAHandleSurviveItsDestruction) {
    const host::Frame mosaic = host::Scene(ZT_ISP_PIXEL_BAYER_RG8, 64, 48);
    const host::Frame expected = Handle(ZT_ISP_TYPE_CFA, 64, 48).Run(mosaic);
    void* handle = nullptr;
    ASSERT_EQ(ZT_ISP_CreateHandle(&handle, nullptr, ZT_ISP_TYPE_CFA, &kInfo), 0U);

    std::atomic<int> frames = 0;
    // Declared after the frames and the counter that the threads use, so it is destroyed first and
    // joins them while those still exist.
    std::vector<std::jthread> threads;
    for (int32_t threadNum = 1; threadNum <= 4; ++threadNum) {
        threads.emplace_back([&, threadNum] {
            uint32_t status = 0;
            while (status == 0) {
                // A new buffer for each round, so that pixels of an earlier frame can't pass for
                // the output of this one.
                std::vector<uint8_t> rgb(expected.bytes.size());
                ZT_ISP_IMAGE_PARAM param = host::ImageParam(mosaic, rgb);
                ZT_ISP_SetValue(handle, "ThreadNum", &threadNum, sizeof(threadNum));
                status = ZT_ISP_Process(handle, ZT_ISP_PRC_IMAGE, &param, sizeof(param));
                // A call that races with the destroy has two permitted outcomes: the complete,
                // correct frame or the handle error. That error also ends the loop. The status of
                // the SetValue above is ignored, because the handle may go at any moment.
                EXPECT_TRUE(status == 0 ? rgb == expected.bytes : status == ZT_ISP_E_HANDLE);
                ++frames;
                std::this_thread::yield();
            }
        });
    }
    while (frames < 40) std::this_thread::yield();
    // By now the threads have made at least 40 calls and are still looping, so the destroy is
    // likely to meet some in the middle of one. It must succeed, and without it the threads would
    // never end and the join would hang.
    EXPECT_EQ(ZT_ISP_DestroyHandle(handle), 0U);
}

}  // namespace
}  // namespace pixtune
