// The mean method. Column sums run down a tile, and only flagged pixels add them across.
#include <algorithm>
#include <array>

#include "fringe/methods.h"
#include "fringe/purple_fringe.h"
#include "rgb.h"

namespace pixtune::color {
namespace {

constexpr int kTileWidth = 1024;  // so that the sums fit the stack and the first-level cache

// Rows or columns from `first` up to `end`.
struct Range {
    int first;
    int end;

    [[nodiscard]] int Length() const { return end - first; }
    [[nodiscard]] Range Widened(int reach) const { return {first - reach, end + reach}; }
    [[nodiscard]] Range CutTo(Range limit) const {
        return {std::max(first, limit.first), std::min(end, limit.end)};
    }
};

// The sums of some columns of an image over a range of rows that moves down.
class ColumnSums {
public:
    ColumnSums(Plane<const uint8_t, 3> image, Range columns, int firstRow)
        : image_(image), columns_(columns), rows_{firstRow, firstRow} {}

    void Cover(Range rows) {
        for (; rows_.first < rows.first; ++rows_.first) AddRow<-1>(rows_.first);
        for (; rows_.end < rows.end; ++rows_.end) AddRow<+1>(rows_.end);
    }

    [[nodiscard]] Rgb<int> Total(Range columns) const {
        Rgb<int> total{};
        for (int x = columns.first; x < columns.end; ++x) {
            const uint16_t* column = &sums_[(x - columns_.first) * kChannels];
            total = PerChannel([&](int c) { return total[c] + column[c]; });
        }
        return total;
    }

private:
    template <int Sign>
    void AddRow(int y) {
        const uint8_t* samples = image_.Pixel(columns_.first, y);
        const int count = columns_.Length() * kChannels;
        for (int i = 0; i < count; ++i) sums_[i] += Sign * samples[i];
    }

    Plane<const uint8_t, 3> image_;
    Range columns_;
    Range rows_;
    std::array<uint16_t, (kTileWidth + kMaxFringeWindow) * kChannels> sums_{};
};

void TakeMeanColor(uint8_t* pixel, const Rgb<float>& mean) {
    if (pixel[kGreen] == 0) return;
    const float brightness = pixel[kGreen] / (mean[kGreen] + kFloatEpsilon);
    pixel[kRed] = ClampSample<uint8_t>(mean[kRed] * brightness, kByteMax);
    pixel[kBlue] = ClampSample<uint8_t>(mean[kBlue] * brightness, kByteMax);
}

// Windows are cut where the image and its `border` end. meanOf(total, size) gives their colour.
template <class MeanOf>
void CorrectBand(Plane<const uint8_t, 3> image, int border, const FringeJob& job, Range band,
                 MeanOf meanOf) {
    const auto windowsOf = [&](Range centers, int side) {
        return centers.Widened(job.radius).CutTo(Range{0, side}.Widened(border));
    };
    for (int left = 0; left < image.width; left += kTileWidth) {
        const Range tile = Range{left, left + kTileWidth}.CutTo({0, image.width});
        ColumnSums sums(image, windowsOf(tile, image.width), windowsOf(band, image.height).first);
        for (int y = band.first; y < band.end; ++y) {
            const Range rows = windowsOf({y, y + 1}, image.height);
            sums.Cover(rows);
            std::copy_n(image.Pixel(left, y), tile.Length() * kChannels, job.dst.Pixel(left, y));
            job.ForEachFlag(y, tile.first, tile.end, [&](int x) {
                const Range columns = windowsOf({x, x + 1}, image.width);
                TakeMeanColor(job.dst.Pixel(x, y),
                              meanOf(sums.Total(columns), {columns.Length(), rows.Length()}));
            });
        }
    }
}

// The mean of a window that a side of the image has cut, in whole levels.
Rgb<float> COLOR_PFCWindowCorrect(const Rgb<int>& total, KRAISP_SIZE window) {
    const int pixels = window.nWidth * window.nHeight;
    return RgbCast<float>(PerChannel([&](int c) { return total[c] / pixels; }));
}

}  // namespace

void DropSaturation(Plane<const uint8_t, 3> image, const FringeJob& job) {
    CorrectBand(image, job.radius, job, {0, image.height},
                [](const Rgb<int>& total, KRAISP_SIZE window) {
                    const auto pixels = static_cast<float>(window.nWidth * window.nHeight);
                    return PerChannel([&](int c) { return total[c] / pixels; });
                });
}

void COLOR_PFCFastCorrect(Plane<const uint8_t, 3> image, const FringeJob& job,
                          const Workers& workers) {
    // Missing rows need no care: they lower all three means alike, and only their ratios count.
    const int side = 2 * job.radius + 1;
    const float perPixel = 1.0F / (side * side);
    const auto meanOf = [=](const Rgb<int>& total, KRAISP_SIZE window) {
        return window.nWidth == side ? Scaled(RgbCast<float>(total), perPixel)
                                     : COLOR_PFCWindowCorrect(total, window);
    };
    ForRows(workers, image.height, [&](int first, int count, int) {
        CorrectBand(image, 0, job, {first, first + count}, meanOf);
    });
}

}  // namespace pixtune::color
