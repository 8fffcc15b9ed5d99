/*
 * Runs the library on test images and supplies the format loops, Bayer sampling and noise that the
 * tests share. Demosaicer configures an instance from Options; its RunOnBuffers narrows the 16-bit
 * mosaic to the library's sample width, makes the call and converts the output back to R, G, B.
 * ForEachFormatAndPhase feeds ExpectPathsAgree, which runs one Demosaicer over several mosaics and
 * compares the CPU paths. SampleBuffer hides the choice between 8 and 16 bits from that
 * conversion.
 */
#include "fixture.h"

namespace pixtune::cfa {
namespace {

// Samples of 8 or 16 bits, as the library sees them.
class SampleBuffer {
public:
    SampleBuffer(size_t count, int bits, test::Guard guard)
        : wide_(bits > 8), buffer_(wide_ ? 2 * count : count, guard) {}

    // Gives a writable pointer even from a const object, which lets the library fill the const
    // output buffer.
    [[nodiscard]] void* Data() const { return buffer_.data(); }

    [[nodiscard]] uint16_t Get(size_t i) const {
        return wide_ ? static_cast<uint16_t*>(Data())[i] : static_cast<uint8_t*>(Data())[i];
    }

    void Set(size_t i, uint16_t value) {
        if (wide_) {
            static_cast<uint16_t*>(Data())[i] = value;
        } else {
            // Keeps the low byte alone, so 8-bit callers must stay within 255: 256 would be stored
            // as 0.
            static_cast<uint8_t*>(Data())[i] = static_cast<uint8_t>(value);
        }
    }

private:
    // Must be declared before buffer_, whose size is computed from it during construction.
    bool wide_;
    test::GuardedBuffer buffer_;
};

}  // namespace

std::ostream& operator<<(std::ostream& out, const Options& options) {
    return out << "method " << options.method << ", phase " << options.phase << ", "
               << options.depth << " bits to type " << options.output << ", filter "
               << options.filter << ", " << options.threads << " threads";
}

void ForEachFormatAndPhase(Options options, const std::function<void(const Options&)>& body) {
    for (const int depth : {8, 10, 12, 14, 16}) {
        for (const KRAISP_DATA_TYPE output :
             {kRgb8, kBgr8, kRgba8, kBgra8, kRgb16, kBgr16, kRgba16, kBgra16}) {
            // Data of 8 bits has no 16-bit output, which leaves 4 + 4 x 8 = 36 formats and, with
            // four phases, 144 calls.
            if (depth == 8 && DescribeDataType(output).depth == 16) continue;
            for (const Phase phase : kBayerPhases) {
                options.depth = depth;
                options.output = output;
                options.phase = phase;
                SCOPED_TRACE(options);
                body(options);
            }
        }
    }
}

int ChannelAt(Phase phase, int x, int y) {
    // Indexed by phase, row and column, with 0, 1, 2 for R, G, B, so the order must follow the
    // values of Phase. In the R G / G B cell, (3, 2) maps to row 0, column 1: green.
    constexpr int kCells[][2][2] = {
        {{1, 0}, {2, 1}}, {{1, 2}, {0, 1}}, {{0, 1}, {1, 2}}, {{2, 1}, {1, 0}}, {{0, 2}, {1, 1}}};
    return kCells[phase][y & 1][x & 1];
}

Picture Paint(int width, int height, const std::function<Color(int x, int y)>& colorAt) {
    // colorAt runs again for each channel of a pixel, so it must give the same color for the same
    // position.
    return Picture::Generate(width, height, [&](int x, int y, int c) { return colorAt(x, y)[c]; });
}

Mosaic Sample(const Picture& scene, Phase phase) {
    return Mosaic::Generate(scene.Width(), scene.Height(),
                            [&](int x, int y) { return scene.At(x, y, ChannelAt(phase, x, y)); });
}

void ForEachNoise(KRAISP_SIZE size, int depth, const std::function<void(const Mosaic&)>& body) {
    const auto [width, height] = size;
    const int max = MaxSample(depth);
    body(Mosaic::Random(width, height, 0, max));
    body(Mosaic::Random(width, height, 0, 3));
    body(Mosaic::Random(width, height, max - 3, max));
    // At 8 bits such samples would be cut to a byte, and at 16 bits the first mosaic already spans
    // this range.
    if (InRange(depth, 10, 14)) body(Mosaic::Random(width, height, 0, UINT16_MAX));
}

void ExpectPathsAgree(DemosaicMethod method, std::initializer_list<KRAISP_SIZE> sizes) {
    size_t turn = 0;
    ForEachFormatAndPhase({.method = method}, [&](Options options) {
        const KRAISP_SIZE size = sizes.begin()[turn++ % sizes.size()];
        // Every third run sets the buffers against the leading guard page, so reads before the
        // start are caught as well as those past the end.
        options.guard = turn % 3 == 0 ? test::Guard::kStart : test::Guard::kEnd;
        Demosaicer demosaicer(options, size);
        ForEachNoise(size, options.depth, [&](const Mosaic& mosaic) {
            std::optional<Picture> portable;
            test::ForEachCpuPath([&](CpuPath) {
                Picture picture = demosaicer.Run(mosaic);
                // The first path visited becomes the reference, so ForEachCpuPath must start with
                // the portable one.
                if (!portable) {
                    portable = std::move(picture);
                } else {
                    EXPECT_TRUE(SameSamples(picture, *portable));
                }
            });
        });
    });
}

// The options are also kept for RunOnBuffers, which sizes and decodes the buffers from them.
// Changing the data type key later does not update them, so Run needs the key to match again.
Demosaicer::Demosaicer(const Options& options, KRAISP_SIZE size)
    : Instance({size.nWidth, size.nHeight, kAllEnabled, options.threads}), options_(options) {
    Set(kKeyMethod, options.method);
    Set(kKeyBayerPhase, options.phase);
    Set(kKeyAlgrDataType, options.AlgrDataType());
    Set(kKeyFilterType, options.filter);
}

Picture Demosaicer::RunOnBuffers(
    const Mosaic& mosaic,
    const std::function<Status(KRAISP_IMAGE&, KRAISP_IMAGE&)>& process) const {
    const DataTypeInfo output = DescribeDataType(options_.output);
    const size_t pixels = mosaic.Samples().size();
    SampleBuffer in(pixels, options_.depth, options_.guard);
    const SampleBuffer out(pixels * output.channels, output.depth, options_.guard);
    for (size_t i = 0; i < pixels; ++i) in.Set(i, mosaic.Samples()[i]);

    // The library takes depth and phase from its keys, so any Bayer type describes the source.
    KRAISP_IMAGE source = DenseImage(kBayerRg8, mosaic.Size(), in.Data());
    KRAISP_IMAGE destination = DenseImage(options_.output, mosaic.Size(), out.Data());
    EXPECT_EQ(process(source, destination), kOk);

    Picture picture(mosaic.Width(), mosaic.Height());
    int fourthChannel = 0;
    for (size_t i = 0; i < pixels; ++i) {
        const size_t first = i * output.channels;
        for (int c = 0; c < 3; ++c) {
            // For a blue-first output, sample 0 is blue and goes to channel 2, while green stays
            // in the middle.
            picture.Samples()[3 * i + c] = out.Get(first + (output.blueFirst ? 2 - c : c));
        }
        // OR keeps any bit set in any pixel, so a single check after the loop covers the whole
        // image.
        if (output.channels == 4) fourthChannel |= out.Get(first + 3);
    }
    EXPECT_EQ(fourthChannel, 0);
    return picture;
}

}  // namespace pixtune::cfa
