// What the colour library's tests share: an instance, and ways to run it.
#pragma once

#include <gmock/gmock.h>

#include <functional>
#include <limits>
#include <vector>

#include "host/color_chart.h"
#include "kraisp_color.h"
#include "rgb.h"
#include "support/cpu.h"
#include "support/image.h"
#include "support/library.h"

namespace pixtune::color {

using Image8 = test::Image<uint8_t, 3>;
using Image16 = test::Image<uint16_t, 3>;
using host::Colors;
using host::DecodeSrgb;
using host::Interleave;
using host::kChart;
using host::MeasuredChart;
using test::SameSamples;
using testing::ElementsAre;

inline constexpr float kNan = std::numeric_limits<float>::quiet_NaN();

class Instance
    : public test::Library<KRAISP_COLOR_CREATE_PARAM, ColorContext, KRAISP_COLOR_GetMemSize,
                           KRAISP_COLOR_Create, KRAISP_COLOR_SetConfig, KRAISP_COLOR_Process> {
public:
    using Library::Library;

    // With everything but the CLUT calibration, whose scratch is large.
    explicit Instance(int threads = 1, KRAISP_SIZE size = {8, 8})
        : Library({kMaxPatches, kMaxCalibGrid, size.nWidth, size.nHeight,
                   kEnableAll & ~kEnableClutCalib, threads}) {}

    // Runs a stage on `image`, whose samples and size replace those of the record.
    template <class In, class T>
    test::Image<T, 3> Run(ProcessType type, In in, const test::Image<T, 3>& image) {
        test::Image<T, 3> result(image.Width(), image.Height());
        in.stImage = image.Describe(in.stImage.enDataType);
        EXPECT_EQ(Process(type, in, result.Describe(in.stImage.enDataType)), kOk);
        return result;
    }

    // The same on a list of colours. The row is long enough for both vector and portable code.
    template <class T = uint8_t, class In>
    Colors Map(ProcessType type, const In& in, const Colors& colors) {
        const int count = static_cast<int>(colors.size());
        const auto result =
            Run(type, in, test::Image<T, 3>::Generate(33 * count, 1, [&](int x, int, int c) {
                    return colors[x % count][c];
                }));
        Colors mapped;
        for (int x = 0; x < result.Width(); ++x) {
            const Rgb<int> color = PerChannel([&](int c) -> int { return result.At(x, 0, c); });
            if (x < count) mapped.push_back(color);
            EXPECT_EQ(color, mapped[x % count]) << "at " << x;
        }
        return mapped;
    }
};

template <class T>
test::Image<T, 3> SwapRedAndBlue(const test::Image<T, 3>& image) {
    return test::Image<T, 3>::Generate(image.Width(), image.Height(),
                                       [&](int x, int y, int c) { return image.At(x, y, 2 - c); });
}

// One way to spoil a valid in record, and the status it earns.
template <class In>
struct Refusal {
    Status status;
    std::function<void(In&)> spoil;
};

template <class In, class Out>
void ExpectRefusals(Instance& instance, ProcessType type, const In& valid, Out&& out,
                    const std::vector<Refusal<In>>& refusals) {
    for (size_t i = 0; i < refusals.size(); ++i) {
        In in = valid;
        refusals[i].spoil(in);
        EXPECT_EQ(instance.Process(type, in, out), refusals[i].status) << "refusal " << i;
    }
}

inline bool Unwritten(const Image8& image) {
    return SameSamples(image,
                       Image8::Flat(image.Width(), image.Height(), test::GuardedBuffer::kJunk));
}

}  // namespace pixtune::color
