// The median method. A histogram slides along each row, so a pixel costs the side of the window
// rather than its area.
#include <algorithm>
#include <array>

#include "fringe/methods.h"
#include "rgb.h"
#include "runtime/plane_copy.h"

namespace pixtune::color {
namespace {

// Of a changing set of differences between two bytes.
class RunningMedian {
public:
    // Adds `difference` to the set (change +1) or takes it out (-1).
    void Count(int difference, int change) {
        CountOf(difference) += change;
        below_ += difference < median_ ? change : 0;
    }

    // The value that has `rank` others before it. Neighbouring windows have close medians.
    int AtRank(int rank) {
        while (below_ > rank) below_ -= CountOf(--median_);
        while (below_ + CountOf(median_) <= rank) below_ += CountOf(median_++);
        return median_;
    }

private:
    int& CountOf(int difference) { return counts_[difference + kByteMax]; }

    std::array<int, 2 * kByteMax + 1> counts_{};
    int median_ = 0;
    int below_ = 0;  // how many values are smaller than median_
};

// The differences from green in a window on one row.
class ChromaWindow {
public:
    ChromaWindow(Plane<uint8_t, 3> image, int y, int radius)
        : image_(image), y_(y), radius_(radius), left_(-radius), end_(-radius) {}

    // x grows from call to call.
    void Correct(int x) {
        CenterOn(x);
        const int side = 2 * radius_ + 1;
        const int middleRank = side * side / 2;
        const int red = red_.AtRank(middleRank);
        const int blue = blue_.AtRank(middleRank);

        uint8_t* pixel = image_.Pixel(x, y_);
        CountPixel(pixel, -1);
        pixel[kRed] = ClampSample<uint8_t>(pixel[kGreen] + red, kByteMax);
        pixel[kBlue] = ClampSample<uint8_t>(pixel[kGreen] + blue, kByteMax);
        CountPixel(pixel, +1);
    }

private:
    void CenterOn(int x) {
        const int left = x - radius_;
        const int end = x + radius_ + 1;
        CountColumns(left_, std::min(left, end_), -1);
        CountColumns(std::max(left, end_), end, +1);
        left_ = left;
        end_ = end;
    }

    void CountColumns(int first, int end, int change) {
        for (int y = y_ - radius_; y <= y_ + radius_; ++y) {
            for (int x = first; x < end; ++x) CountPixel(image_.Pixel(x, y), change);
        }
    }

    void CountPixel(const uint8_t* pixel, int change) {
        red_.Count(pixel[kRed] - pixel[kGreen], change);
        blue_.Count(pixel[kBlue] - pixel[kGreen], change);
    }

    Plane<uint8_t, 3> image_;
    int y_;
    int radius_;
    int left_;  // the columns now counted
    int end_;
    RunningMedian red_;
    RunningMedian blue_;
};

}  // namespace

void ChromaDenoise(Plane<uint8_t, 3> image, const FringeJob& job) {
    for (int y = 0; y < image.height; ++y) {
        ChromaWindow window(image, y, job.radius);
        job.ForEachFlag(y, 0, image.width, [&](int x) { window.Correct(x); });
        ALG_CopyRowsRGB8(image.Rows(y, 1), job.dst.Rows(y, 1));
    }
}

}  // namespace pixtune::color
