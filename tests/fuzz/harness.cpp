/*
 * Prepares the process for fuzzing and makes image calls that check themselves. EnterHome sets up
 * the folder, log level and logger, MayBeSlow picks inputs by their hash, and ProcessImage
 * compares two runs.
 */
#include "harness.h"

#include <cstdlib>
#include <string_view>

#include "host/home.h"

// A handle for an absurd size must get its status, as it would on a machine without the memory.
extern "C" const char* __asan_default_options() {
    return "allocator_may_return_null=1:max_allocation_size_mb=512:quarantine_size_mb=64";
}

namespace pixtune::fuzz {

void EnterHome() {
    // The folder must exist before the log level is written into it. Statics die in reverse order,
    // so the handle goes before its folder does.
    static const host::TemporaryHome home;
    host::SetLogLevel(3);
    static const host::Handle loggerKeeper(ZT_ISP_TYPE_LSC, 16, 16);
}

bool MayBeSlow(std::span<const uint8_t> input) {
    constexpr size_t kOneIn = 512;
    const std::string_view text(reinterpret_cast<const char*>(input.data()), input.size());
    return std::hash<std::string_view>{}(text) % kOneIn == 0;
}

void ProcessImage(void* handle, ZT_ISP_IMAGE_PARAM param) {
    const auto run = [&](uint8_t fill) {
        host::Bytes dst(param.nDstBufSize, fill);
        param.pDstBuf = dst.data();
        const uint32_t status = ZT_ISP_Process(handle, ZT_ISP_PRC_IMAGE, &param, sizeof(param));
        if (status == ZT_ISP_OK && param.nDstBufLen > dst.size()) std::abort();
        dst.resize(status == ZT_ISP_OK ? param.nDstBufLen : 0);
        return std::pair(status, dst);
    };
    // A byte that is counted as output but not written stays 0x00 in one run and 0xFF in the
    // other.
    if (run(0x00) != run(0xFF)) std::abort();
}

}  // namespace pixtune::fuzz
