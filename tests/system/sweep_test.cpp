// Every image operation over small and odd sizes, on each CPU level, against unreadable pages.
//
// Each image goes through two handles that have nothing in common but their settings, and the
// results must agree: so they cannot depend on the thread count, on the size that the handle was
// made for, or on what the scratch and the destination held before.
#include <cstring>
#include <optional>

#include "host/image_cases.h"
#include "support/cpu.h"
#include "support/host.h"

namespace pixtune {
namespace {

using host::Frame;
using host::Handle;
using host::ImageCase;
using test::Guard;
using test::GuardedBuffer;

constexpr uint32_t kMaxWidth = 161;
constexpr uint32_t kMaxHeight = 47;
constexpr uint32_t kMinHandleSide = 8;
constexpr uint32_t kExactHandleEvery = 7;  // widths

// Every width through two AVX2 vectors of bytes and a border, then those around later multiples.
std::vector<std::pair<uint32_t, uint32_t>> Sizes() {
    constexpr uint32_t kHeights[] = {16, 17, 12, 19, 13, 8, 22, 9, kMaxHeight, 18, 4, 21, 7};
    std::vector<std::pair<uint32_t, uint32_t>> sizes = {{0, 0}, {1, 1},   {4, 4},  {6, 6},
                                                        {8, 8}, {12, 12}, {16, 16}};
    const auto add = [&](uint32_t width) {
        sizes.emplace_back(width, kHeights[sizes.size() % std::size(kHeights)]);
    };
    for (uint32_t width = 3; width <= 82; ++width) add(width);
    for (const uint32_t width : {95U, 96U, 97U, 127U, 128U, 129U, 131U, 144U, kMaxWidth}) {
        add(width);
    }
    return sizes;
}

struct Outcome {
    Status status;
    host::Bytes bytes;
};

Outcome RunGuarded(Handle& handle, const Frame& frame, Guard guard, int fill) {
    const GuardedBuffer src(frame.bytes.size(), guard);
    std::copy(frame.bytes.begin(), frame.bytes.end(), reinterpret_cast<uint8_t*>(src.data()));
    const std::span source(src.data(), src.size());

    // Offered no room, the operation says how much it wants.
    ZT_ISP_IMAGE_PARAM param =
        host::ImageParam(frame.width, frame.height, frame.pixelType, source, source.first(0));
    static_cast<void>(handle.TryProcess(ZT_ISP_PRC_IMAGE, param));
    const GuardedBuffer dst(param.nDstBufLen, guard);
    std::memset(dst.data(), fill, dst.size());

    const std::span destination(dst.data(), dst.size());
    param = host::ImageParam(frame.width, frame.height, frame.pixelType, source, destination);
    const Status status = handle.TryProcess(ZT_ISP_PRC_IMAGE, param);
    EXPECT_EQ(host::BytesOf(source), frame.bytes) << "the source has changed";
    const size_t written = status == kOk ? param.nDstBufLen : 0;
    EXPECT_EQ(host::BytesOf(destination.subspan(written)), host::Bytes(dst.size() - written, fill));
    return {status, host::BytesOf(destination.first(written))};
}

class Sweep : public testing::TestWithParam<ImageCase> {};

TEST_P(Sweep, StaysInItsBuffersAndWritesEverySample) {
    const ImageCase& operation = GetParam();
    operation.WriteFiles(kMaxWidth, kMaxHeight);
    const bool buildsALargeTable = operation.name.find("Lookup") != std::string::npos;

    test::ForEachSimdLevel([&] {
        Handle used(operation.ispType, kMaxWidth, kMaxHeight);
        operation.Configure(used, 3);
        used.Run(host::Scene(operation.pixelType, kMaxWidth, kMaxHeight));

        std::optional<Handle> other;
        for (const auto& size : Sizes()) {
            const auto [width, height] = size;
            SCOPED_TRACE(testing::Message() << size.first << " x " << size.second);

            // Starting threads is what takes the time, so only some sizes get a handle that fits
            // exactly.
            const bool fits = !buildsALargeTable && width % kExactHandleEvery == 0;
            std::optional<Handle> exact;
            std::optional<Handle>& second = fits ? exact : other;
            if (!second) {
                second.emplace(operation.ispType,
                               fits ? std::max(width, kMinHandleSide) : 2 * kMaxWidth,
                               fits ? std::max(height, kMinHandleSide) : kMaxHeight);
                operation.Configure(*second, 1);
            }

            const Frame frame = host::Scene(operation.pixelType, width, height);
            const Outcome a = RunGuarded(used, frame, Guard::kEnd, 0x00);
            const Outcome b = RunGuarded(*second, frame, Guard::kStart, 0xFF);
            ASSERT_EQ(a.status, b.status);
            ASSERT_EQ(a.bytes, b.bytes);
            ASSERT_TRUE(a.status == kOk || width < 16 || height < 16);
        }
    });
}

INSTANTIATE_TEST_SUITE_P(, Sweep, testing::ValuesIn(host::ImageCases()),
                         [](const auto& test) { return test.param.name; });

}  // namespace
}  // namespace pixtune
