// A row of the benchmark's table. Each *_rows.cpp adds those of one library:
//
//     const bool kAdded = AddRows({
//         {"NEAREST, BayerRG8 to RGB8", 1, Demosaic(ZT_ISP_CFA_NEAREST), Yardstick::kBilinear8,
//         0.5},
//     });
//
// Rows run in a temporary folder, where they may write the files that they need.
#pragma once

#include <Pixtune.h>

#include <functional>
#include <initializer_list>
#include <string>

#include "host/handle.h"
#include "yardstick.h"

namespace pixtune::bench {

inline constexpr uint32_t kWidth = 2448;
inline constexpr uint32_t kHeight = 2048;
inline constexpr int kDefaultThreads = 0;  // one for each processor

// Prepares the work of a row for a thread count.
using Setup = std::function<Work(int threads)>;

struct Row {
    std::string name;
    int threads;
    Setup setup;
    Yardstick yardstick = Yardstick::kNone;
    double goal = 0;  // our time over the yardstick's, at most; 0 for none
    int yardstickThreads = 1;
    double pixels = kWidth * kHeight;  // in one run of the work; 0 for work on no image
    bool reportsMemory = false;        // the peak resident memory of the work, its frames included
};

bool AddRows(std::initializer_list<Row> rows);

// The scene at kWidth x kHeight, made once.
const host::Frame& Picture(uint32_t pixelType);

// The picture through an image operation, whose parameters `configure` sets.
Setup ImageOperation(uint32_t ispType, uint32_t pixelType,
                     std::function<void(host::Handle&)> configure = {});

}  // namespace pixtune::bench
