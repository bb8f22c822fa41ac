#pragma once

// Runs the benchmarks of a program and ends its output with the ratio of each measured
// row to its floor, the least the same work can cost, measured in the same run: on a
// shared machine only ratios taken side by side can be compared between runs.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace FloorRatio {

/** A measured row and its floor, by their benchmark names ("BM_Load/bytes:1048576"). */
struct SPair
{
    std::string measured;
    std::string floor;
};

/** The console's report, with every row's real time per iteration kept by its name. */
class CReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& reports) override
    {
        for (const Run& run : reports)
            if (!run.error_occurred && run.run_type == Run::RT_Iteration)
                m_times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(reports);
    }
    /** Real time of the row, 0 when it did not run. */
    double Time(const std::string& name) const
    {
        const auto it = m_times.find(name);
        return it == m_times.end() ? 0 : it->second;
    }

private:
    std::map<std::string, double> m_times;
};

/**
 * Runs the benchmarks chosen on the command line and prints, last, one line with the
 * ratio of every pair whose two rows ran. Returns main's exit code.
 */
inline int Run(int argc, char** argv, const std::vector<SPair>& pairs)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    CReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::string line;
    for (const SPair& pair : pairs) {
        const double measured = reporter.Time(pair.measured);
        const double floor = reporter.Time(pair.floor);
        if (measured <= 0 || floor <= 0)
            continue;
        char ratio[32];
        std::snprintf(ratio, sizeof ratio, " %.2fx", measured / floor);
        line += (line.empty() ? "" : ",") + std::string(" ") + pair.measured + ratio;
    }
    std::printf("ratio to floor:%s\n", line.empty() ? " no pair ran" : line.c_str());
    std::fflush(stdout);
    return 0;
}

} // namespace FloorRatio
