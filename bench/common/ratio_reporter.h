// Console output of a benchmark run plus each benchmark's time as a ratio to
// the peer measured in the same run: the median of the repetitions when there
// are repetitions, else the single run's real time per iteration.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace vellora::bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;

    // Prints "Ratio ours / peer = r (a ms / b ms; goal <= g: met|missed)";
    // goal <= 0 prints no goal. Names are the registered names, with their
    // arguments ("BM_Crop/0"). False when either was not run.
    bool printRatio(const std::string& ours, const std::string& peer, double goal = 0.0) const;

    // One step of a path measured as a benchmark up to and including the
    // step, less the benchmark up to the step before (empty: nothing).
    struct Step {
        std::string name, upTo, before;
    };
    // Prints "Steps: name a ms, ... (sum s ms); whole w ms" from the times
    // of the registered benchmarks. False when one of them was not run.
    bool printSteps(const std::vector<Step>& steps, const std::string& whole) const;

private:
    std::map<std::string, double> times_;
    std::set<std::string> medians_;
};

// Initialises Google Benchmark from the command line and runs every
// registered benchmark through reporter; interleave shuffles the repetitions
// of all benchmarks so load from other processes falls on both sides alike.
// False on unrecognised arguments.
bool runBenchmarks(int argc, char** argv, RatioReporter& reporter, bool interleave = false);

}  // namespace vellora::bench
