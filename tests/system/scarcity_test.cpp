// Whichever allocation or thread start fails, the host gets a status and nothing is left behind.
#include <filesystem>

#include "host/parameter_files.h"
#include "support/allocations.h"
#include "support/host.h"

namespace pixtune {
namespace {

using host::Handle;

ptrdiff_t CountEntries(const char* folder) {
    return std::distance(std::filesystem::directory_iterator(folder), {});
}

// A joined thread may stay listed for a moment.
bool ThreadsReturnTo(ptrdiff_t count) {
    for (int attempt = 0; attempt < 1000 && CountEntries("/proc/self/task") != count; ++attempt) {
        usleep(1000);
    }
    return CountEntries("/proc/self/task") == count;
}

// Runs `use` with its first request failing, then its second, until it has all that it asks for.
// `also` is a second status that some failures may give.
template <class Use>
void FailEachInTurn(void (*failAfter)(int), Status expected, Use use, Status also = kOk) {
    ASSERT_EQ(use(), kOk);  // the manager and its first node are made once and kept
    const ptrdiff_t threads = CountEntries("/proc/self/task");
    const ptrdiff_t files = CountEntries("/proc/self/fd");
    int refusals = 0;
    for (int successes = 0;; ++successes) {
        const int live = test::LiveAllocations();
        failAfter(successes);
        const Status status = use();
        if (!test::StopFailing()) break;
        EXPECT_EQ(test::LiveAllocations(), live) << "after " << successes;

        // A handle does without the logger, and one that could not be made is no handle.
        EXPECT_THAT(status, testing::AnyOf(expected, also, kOk, kApiErrHandle))
            << "after " << successes;
        refusals += status == expected ? 1 : 0;
    }
    EXPECT_GT(refusals, 0);
    EXPECT_TRUE(ThreadsReturnTo(threads));
    EXPECT_EQ(CountEntries("/proc/self/fd"), files);
}

TEST(Scarcity, OfMemoryWhileAnyModuleIsMade) {
    std::vector<uint32_t> types;
    for (uint32_t type = ZT_ISP_TYPE_NOISE_ESTIMATE; type <= ZT_ISP_TYPE_LUT_GEN; ++type) {
        types.push_back(type);
    }
    for (uint32_t type = ZT_ISP_TYPE_SPATIAL_DENOISE; type <= ZT_ISP_TYPE_LSC; ++type) {
        types.push_back(type);
    }
    for (const uint32_t type : types) {
        SCOPED_TRACE(testing::Message() << std::hex << type);
        // The demosaic module goes on without the default tree, and then finds no document.
        const bool demosaics = type == ZT_ISP_TYPE_CFA || type == ZT_ISP_TYPE_DDS;
        FailEachInTurn(
            test::FailAllocationAfter, kApiErrResource,
            [&] { return Handle::TryCreate(type, 64, 48); }, demosaics ? kApiErrNotReady : kOk);
    }
}

TEST(Scarcity, OfMemoryWhileAModuleLoadsAFile) {
    struct Load {
        uint32_t ispType;
        const char* key;
        host::Bytes contents;
    };
    const Load loads[] = {
        {ZT_ISP_TYPE_CCM, "GammaCurve", host::GammaCurve(8)},
        {ZT_ISP_TYPE_CLUT, "CLUT", host::ColorTable(17)},
        {ZT_ISP_TYPE_LUT, "LUT", host::ToneTable(ZT_ISP_PIXEL_MONO8)},
        {ZT_ISP_TYPE_SPATIAL_DENOISE, "NoiseProfile", host::NoiseProfile(ZT_ISP_PIXEL_MONO8)},
    };
    for (const Load& load : loads) {
        SCOPED_TRACE(load.key);
        const std::string file = std::string(load.key) + ".given";
        host::WriteFile(file, load.contents);
        Handle handle(load.ispType, 64, 48);
        FailEachInTurn(test::FailAllocationAfter, kApiErrResource,
                       [&] { return handle.TrySet(load.key, file); });
    }
}

TEST(Scarcity, OfThreads) {
    FailEachInTurn(test::FailThreadStartAfter, kErrArgument,
                   [] { return Handle::TryCreate(ZT_ISP_TYPE_CFA, 64, 48); });
}

TEST(Scarcity, OfMemoryInAPipelinesCreationAndFirstFrame) {
    host::WriteFile("LSCCalib.bin", host::ShadingGains(ZT_ISP_PIXEL_BAYER_RG8, 64, 48));
    host::WriteFile("NoiseProfile.bin", host::NoiseProfile(ZT_ISP_PIXEL_BAYER_RG8));
    host::WriteFile("NoiseCurve.bin", host::NoiseCurve(8));
    host::CameraFile({"LSC", "SpatialDenoise", "DDS"}).Install("Model");
    const host::Frame mosaic = host::Scene(ZT_ISP_PIXEL_BAYER_RG8, 64, 48);
    host::Bytes rgb(3 * mosaic.bytes.size());

    FailEachInTurn(test::FailAllocationAfter, kApiErrResource, [&] {
        const ZT_ISP_IMAGE_INFO info{64, 48};
        void* handle = nullptr;
        PIXTUNE_TRY(Status{ZT_ISP_CreateHandle(&handle, "Model;SN1", ZT_ISP_TYPE_PIPELINE, &info)});
        ZT_ISP_IMAGE_PARAM param = host::ImageParam(mosaic, rgb);
        const Status status{ZT_ISP_Process(handle, ZT_ISP_PRC_IMAGE, &param, sizeof(param))};
        ZT_ISP_DestroyHandle(handle);
        return status;
    });
}

}  // namespace
}  // namespace pixtune
