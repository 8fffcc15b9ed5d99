/*
 * Registers rows with the benchmark library and measures each one in a single iteration that is
 * timed by hand. AddRows passes a row to Measure, which runs its setup, times the resulting work
 * and stores the figures as named counters for the reporter. A yardstick, where there is one, goes
 * through the same MedianMs, so the two times compare directly. ImageOperation builds setups whose
 * source frames come from the cache in Picture.
 */
#include "row.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <memory>
#include <vector>

#include "host/home.h"
#include "host/scene.h"

namespace pixtune::bench {
namespace {

// The median of as many runs as fit in a fraction of a second, after one run to warm up.
double MedianMs(const Work& work) {
    using Clock = std::chrono::steady_clock;
    constexpr std::chrono::milliseconds kBudget(400);
    constexpr size_t kMinRuns = 3;
    work();
    std::vector<double> times;
    // A work of 300 ms still gets three runs, though the budget is spent during the second.
    for (const auto end = Clock::now() + kBudget; times.size() < kMinRuns || Clock::now() < end;) {
        const auto start = Clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    // With an even count this is the upper of the middle two: of four times, the third smallest.
    return times[times.size() / 2];
}

// A figure of /proc/self/status, in megabytes.
double MemoryMb(const std::string& field) {
    const std::string status = host::ReadFile("/proc/self/status");
    // stod skips the blanks after the field and stops at the unit, so "VmRSS: 204800 kB" gives
    // 200.
    return std::stod(status.substr(status.find(field) + field.size())) / 1024;
}

// Returns free memory to the system, and starts the peak again from what remains.
void ResetPeakMemory() {
    // Trimming comes first, or memory already freed would count in the new peak.
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}

std::string ThreadsLabel(int threads) {
    if (threads == kDefaultThreads) return "default threads";
    return std::to_string(threads) + (threads == 1 ? " thread" : " threads");
}

void Measure(benchmark::State& state, const Row& row) {
    double ms = 0;
    while (state.KeepRunning()) {
        ResetPeakMemory();
        // Read before the setup, so that the handle and frames count towards the row's peak.
        const double idleMb = MemoryMb("VmRSS:");
        const Work work = row.setup(row.threads);
        // Forgets any higher peak that the setup reached on its way; only what it keeps and what
        // the runs need remain.
        ResetPeakMemory();
        ms = MedianMs(work);
        if (row.reportsMemory) state.counters["peak MB"] = MemoryMb("VmHWM:") - idleMb;
        // The library expects seconds.
        state.SetIterationTime(ms / 1000);
    }
    state.counters["ms"] = ms;
    // Pixels per millisecond over 1000 are megapixels per second: 5013504 pixels in 10 ms give
    // 501.
    if (row.pixels != 0) state.counters["MP/s"] = row.pixels / ms / 1000;
    if (row.goal != 0) state.counters["goal"] = row.goal;
    // An empty Work tests false, which leaves out the ratio. The row's own work is already
    // destroyed here, so its memory and threads do not burden the yardstick.
    if (const Work yardstick = MakeYardstick(row.yardstick, row.yardstickThreads)) {
        const double yardstickMs = MedianMs(yardstick);
        state.counters["yardstick"] = yardstickMs;
        state.counters["ratio"] = ms / yardstickMs;
    }
}

}  // namespace

bool AddRows(std::initializer_list<Row> rows) {
    for (const Row& row : rows) {
        const std::string name = row.name + ", " + ThreadsLabel(row.threads);
        benchmark::RegisterBenchmark(name.c_str(), Measure, row)->Iterations(1)->UseManualTime();
    }
    return true;
}

// Map nodes do not move when others are added, so the references that works hold stay valid.
const host::Frame& Picture(uint32_t pixelType) {
    static std::map<uint32_t, host::Frame> pictures;
    if (!pictures.contains(pixelType)) {
        pictures[pixelType] = host::Scene(pixelType, kWidth, kHeight);
    }
    return pictures[pixelType];
}

Setup ImageOperation(uint32_t ispType, uint32_t pixelType,
                     std::function<void(host::Handle&)> configure) {
    return [=](int threads) -> Work {
        const auto handle = std::make_shared<host::Handle>(ispType, kWidth, kHeight);
        if (ispType != ZT_ISP_TYPE_LSC) handle->Set("ThreadNum", threads);
        if (configure) configure(*handle);
        // The output buffer is sized for 8 bytes a pixel, whatever the operation's output type.
        constexpr size_t kWidestPixel = 8;
        return [handle, &src = Picture(pixelType),
                dst = std::vector<uint8_t>(kWidestPixel * kWidth * kHeight)]() mutable {
            handle->Process(ZT_ISP_PRC_IMAGE, host::ImageParam(src, dst));
        };
    };
}

}  // namespace pixtune::bench
