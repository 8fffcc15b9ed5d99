// Times the operations through the exports. --benchmark_filter=<regex> chooses rows.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "host/home.h"

namespace {

// Prints one line for each finished run. Column names double as keys into the run's counters, so
// they must match the names that Measure in row.cpp stores under.
class TableReporter : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context& /*context*/) override {
        std::printf("%-*s", kNameWidth, "operation");
        for (const Column& column : kColumns) std::printf("%10s", column.counter);
        std::printf("\n");
        return true;
    }

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            std::printf("%-*s", kNameWidth, run.run_name.function_name.c_str());
            for (const Column& column : kColumns) {
                // at() throws on an absent key, and a row without a yardstick has no ratio, so
                // absence is tested first and leaves ten blanks that keep the columns aligned.
                if (run.counters.contains(column.counter)) {
                    std::printf("%10.*f", column.decimals, run.counters.at(column.counter).value);
                } else {
                    std::printf("%10s", "");
                }
            }
            std::printf("%s\n", MissesGoal(run) ? "  missed" : "");
            // A redirected stdout is buffered; flushing shows each row as soon as it is measured.
            std::fflush(stdout);
        }
    }

private:
    struct Column {
        const char* counter;
        int decimals;
    };

    static constexpr int kNameWidth = 60;
    static constexpr Column kColumns[] = {{"ms", 2},    {"MP/s", 0}, {"yardstick", 2},
                                          {"ratio", 3}, {"goal", 2}, {"peak MB", 0}};

    // A row without both figures cannot miss. A ratio equal to the goal still meets it: with a
    // goal of 0.5, 0.50 passes and 0.52 misses.
    static bool MissesGoal(const Run& run) {
        return run.counters.contains("ratio") && run.counters.contains("goal") &&
               run.counters.at("ratio").value > run.counters.at("goal").value;
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // Stays in scope until the runs are over, because the setups write their files during them.
    const pixtune::host::TemporaryHome home;
    TableReporter table;
    benchmark::RunSpecifiedBenchmarks(&table);
}
