// Packed colour to grey and to planes.
#include "fixture.h"

namespace pixtune::cfa {
namespace {

using Packed = test::Image<uint8_t, 3>;
using Grey = test::Image<uint8_t>;

// The instance is created for this size. The other tests stay within it, and the last one goes one
// row beyond it to be refused.
constexpr KRAISP_SIZE kMaxSize{256, 40};

class Converter : public Instance {
public:
    explicit Converter(int threads = 1)
        : Instance({kMaxSize.nWidth, kMaxSize.nHeight, kEnableConvert, threads}) {}

    // The source description is a copy that lives for the length of the call. The destination is
    // passed on by pointer because the conversion writes the type, size and row pitch of its
    // result into it; a null pointer is passed on as well, so that its status can be tested.
    Status Convert(ProcessType type, KRAISP_IMAGE source, KRAISP_IMAGE* destination) {
        return Process(type, KRACFA_IMAGE_PARAM{&source}, KRACFA_IMAGE_PARAM{destination});
    }

    Grey ToGrey(const Packed& packed, KRAISP_DATA_TYPE type) {
        Grey grey(packed.Width(), packed.Height());
        // Only the plane's address is given, since the call fills in the other fields itself.
        KRAISP_IMAGE destination{.pPlane = {grey.Data()}};
        EXPECT_EQ(Convert(kProcessRgbToMono, packed.Describe(type), &destination), kOk);
        return grey;
    }
};

// The portable path and the vector paths differ by at most one level in these cases, so each has
// its own expected value. The colours 100, 150, 200 and their reverse would show a mix-up of red
// and blue.
TEST(RgbToMono, GivesEachPathsOwnGreyInBothOrders) {
    const struct {
        Color color;
        int portable;
        int vector;
    } cases[] = {
        {{255, 255, 255}, 255, 255}, {{0, 0, 0}, 0, 0},      {{255, 0, 0}, 76, 75},
        {{0, 255, 0}, 149, 149},     {{0, 0, 255}, 29, 29},  {{100, 150, 200}, 140, 141},
        {{200, 150, 100}, 159, 158}, {{37, 37, 37}, 36, 37}, {{253, 253, 253}, 252, 253},
    };
    // The nine cases run along the diagonals, so over the nine rows each column meets each case
    // once, even in an image only four wide.
    const auto caseAt = [&](int x, int y) { return cases[(x + y) % std::size(cases)]; };
    test::ForEachCpuPath([&](CpuPath path) {
        for (const int width : {4, 16, 17, 31, 32, 67}) {
            const Grey expected = Grey::Generate(width, 9, [&](int x, int y) {
                return path == CpuPath::kPortable ? caseAt(x, y).portable : caseAt(x, y).vector;
            });
            for (const KRAISP_DATA_TYPE type : {kRgb8, kBgr8}) {
                // For the blue-first type the channels are stored reversed. The colours are the
                // same, so the expected grey is too.
                const Packed packed = Packed::Generate(width, 9, [&](int x, int y, int c) {
                    return caseAt(x, y).color[type == kRgb8 ? c : 2 - c];
                });
                EXPECT_TRUE(SameSamples(Converter().ToGrey(packed, type), expected));
            }
        }
    });
}

struct Pitches {
    int source;       // bytes from one source row to the next
    int destination;  // a third of that, rounded down
};

// GoogleTest finds this function by its name and uses it to describe the parameter in its output
// instead of printing raw bytes.
void PrintTo(const Pitches& pitches, std::ostream* out) {
    *out << "pitches " << pitches.source << " and " << pitches.destination;
}

// Source rows of 37 pixels and a few bytes more.
class PaddedRows : public testing::TestWithParam<Pitches> {
protected:
    static constexpr KRAISP_SIZE kSize{37, 40};

    KRAISP_IMAGE Source(KRAISP_DATA_TYPE type) const {
        KRAISP_IMAGE source = DenseImage(type, kSize, bytes_.Data());
        // DenseImage describes rows without padding, so the pitch has to be replaced afterwards by
        // the one under test.
        source.nStride[0] = GetParam().source;
        return source;
    }

    // The bytes are held as a grey image as wide as the pitch, so channel c of pixel x is column 3
    // * x + c. The channel is counted in stored order, whatever the type calls it.
    [[nodiscard]] int SourceAt(int x, int y, int c) const { return bytes_.At(3 * x + c, y); }

    static Grey Destination() { return {GetParam().destination, kSize.nHeight}; }

    // A destination plane that holds valueAt(x, y) inside the image and is untouched after it.
    template <class ValueAt>
    static Grey Written(ValueAt valueAt) {
        // With a pitch of 43, columns 37 to 42 must still hold the junk value after the
        // conversion; with a pitch of 37 there are none.
        return Grey::Generate(GetParam().destination, kSize.nHeight, [&](int x, int y) {
            return x < kSize.nWidth ? valueAt(x, y) : test::GuardedBuffer::kJunk;
        });
    }

    // The padding is random as well, so a conversion that takes padding for pixels gives visibly
    // different results.
    const Grey bytes_ = Grey::Random(GetParam().source, kSize.nHeight, 0, 255);
};

TEST_P(PaddedRows, BecomeGreyOnAnyNumberOfThreads) {
    const Packed image = Packed::Generate(kSize.nWidth, kSize.nHeight,
                                          [&](int x, int y, int c) { return SourceAt(x, y, c); });
    test::ForEachCpuPath([&](CpuPath) {
        // The reference is made from the same pixels without padding, and inside the loop, because
        // the grey of a colour depends on the path.
        const Grey whole = Converter().ToGrey(image, kRgb8);
        for (const int threads : {1, 3}) {
            const Grey grey = Destination();
            KRAISP_IMAGE out{.pPlane = {grey.Data()}};
            ASSERT_EQ(Converter(threads).Convert(kProcessRgbToMono, Source(kRgb8), &out), kOk);
            EXPECT_TRUE(SameSamples(grey, Written([&](int x, int y) { return whole.At(x, y); })));
            EXPECT_EQ(out.enDataType, kMono8);
            EXPECT_EQ(out.Size(), kSize);
            EXPECT_EQ(out.nStride[0], GetParam().destination);
        }
    });
}

TEST_P(PaddedRows, BecomePlanesInStoredOrderOnAnyNumberOfThreads) {
    test::ForEachCpuPath([&](CpuPath) {
        // Plane 0 receives the first byte of each pixel for both types. Only the type reported for
        // the result tells whether that is red or blue.
        for (const auto& [type, threads] : {std::pair{kRgb8, 1}, std::pair{kBgr8, 3}}) {
            const Grey planes[] = {Destination(), Destination(), Destination()};
            KRAISP_IMAGE out{.pPlane = {planes[0].Data(), planes[1].Data(), planes[2].Data()}};
            ASSERT_EQ(Converter(threads).Convert(kProcessPackedToPlanar, Source(type), &out), kOk);
            EXPECT_EQ(out.enDataType, type == kRgb8 ? kRgb8Planar : kBgr8Planar);
            EXPECT_EQ(out.Size(), kSize);
            for (int c = 0; c < 3; ++c) {
                EXPECT_TRUE(SameSamples(planes[c],
                                        Written([&](int x, int y) { return SourceAt(x, y, c); })));
                EXPECT_EQ(out.nStride[c], GetParam().destination);
            }
        }
    });
}

// Rows of 43 whole pixels, and rows of 3 x 37 + 2 bytes, whose third is no whole pixel.
INSTANTIATE_TEST_SUITE_P(, PaddedRows, testing::Values(Pitches{129, 43}, Pitches{113, 37}));

TEST(Conversions, CheckDestinationThenTypeThenSize) {
    const Packed packed(4, 4);
    // One plane of 4 x 4 bytes serves for all three channels, because only the status is examined
    // and not what is written.
    uint8_t plane[16];
    Converter converter;
    for (const ProcessType type : {kProcessRgbToMono, kProcessPackedToPlanar}) {
        const auto convert = [&](KRAISP_DATA_TYPE dataType, KRAISP_SIZE size, KRAISP_IMAGE out) {
            return converter.Convert(type, DenseImage(dataType, size, packed.Data()), &out);
        };
        const KRAISP_IMAGE good{.pPlane = {plane, plane, plane}};
        // Most calls here break two rules, and the status shows which is checked first. An empty
        // size is reported even before the missing plane, a missing plane before the wrong type,
        // and a wrong type before a width of 3, which alone is refused as too small.
        EXPECT_EQ(convert(kRgb8, {0, 4}, {}), kErrImageSize);
        EXPECT_EQ(converter.Convert(type, packed.Describe(kRgb8), nullptr), kErrNullPointer);
        EXPECT_EQ(convert(kMono8, {4, 4}, {}), kErrNullPointer);
        // Two planes are enough for grey, which uses only the first, but not for splitting into
        // three.
        EXPECT_EQ(convert(kRgb8, {4, 4}, {.pPlane = {plane, plane}}),
                  type == kProcessRgbToMono ? kOk : kErrNullPointer);
        EXPECT_EQ(convert(kRgba8, {3, 4}, good), kErrDataType);
        EXPECT_EQ(convert(kRgb8, {3, 4}, good), kErrImageSize);
        EXPECT_EQ(convert(kRgb8, {4, kMaxSize.nHeight + 1}, good), kErrImageSize);
    }
}

}  // namespace
}  // namespace pixtune::cfa
