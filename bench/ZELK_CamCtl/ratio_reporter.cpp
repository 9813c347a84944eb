// Ratio printing after a benchmark run.
#include "ratio_reporter.h"

#include <cstdio>

// Stores the latest real time of each plain iteration run by name while passing all runs on to the
// console, then divides the named pairs at the end.
void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& r : runs) {
        if (r.run_type == Run::RT_Iteration && r.iterations > 0) {
            realTime_[r.benchmark_name()] = r.GetAdjustedRealTime();
        }
    }
    ConsoleReporter::ReportRuns(runs);
}

void RatioReporter::Finalize() {
    ConsoleReporter::Finalize();
    std::printf("\nRatios (real time per iteration, same run):\n");
    for (const auto& [name, peer] : pairs_) {
        const auto a = realTime_.find(name);
        const auto b = realTime_.find(peer);
        // Skips a pair when a filter left either benchmark out, and avoids dividing by zero.
        if (a == realTime_.end() || b == realTime_.end() || b->second <= 0) continue;
        std::printf("  %-40s / %-40s = %.3f\n", name.c_str(), peer.c_str(), a->second / b->second);
    }
}
