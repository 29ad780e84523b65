// SPDX-License-Identifier: GPL-3.0-or-later
// The console table of a benchmark run, remembering each benchmark's time per iteration (in nanoseconds) so that
// the program can print its summary against the goals afterwards.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <unistd.h>
#include <vector>

class TimingReporter : public benchmark::ConsoleReporter {
public:
    TimingReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Color : OO_None) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // With repetitions the median, which comes after the single runs, has the last word.
        for (const Run& run : runs)
            if (!run.error_occurred && (run.run_type == Run::RT_Iteration || run.aggregate_name == "median"))
                nanoseconds[run.run_name.str()] = run.GetAdjustedRealTime();
    }
    std::map<std::string, double> nanoseconds;
};
