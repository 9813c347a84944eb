// RatioReporter and the shared benchmark driver.
#include "ratio_reporter.h"

#include <cstdio>

namespace vellora::bench {

// Keeps one time per benchmark name while the results pass on to the console, then compares those
// times. runBenchmarks sends the results through ReportRuns, which fills times_; printRatio and
// printSteps only look names up there, so they have something to print only after a run. Both
// report an absent name by returning false and printing nothing.
void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& run : runs) {
        const std::string name =
            run.run_name.function_name + (run.run_name.args.empty() ? "" : "/" + run.run_name.args);
        // A median replaces any time already held and its name enters medians_, which stops a
        // later single repetition from overwriting it. Without a median, the last iteration run
        // with a nonzero count stays.
        if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
            times_[name] = run.GetAdjustedRealTime();
            medians_.insert(name);
        } else if (run.run_type == Run::RT_Iteration && run.iterations > 0 &&
                   medians_.count(name) == 0) {
            times_[name] = run.GetAdjustedRealTime();
        }
    }
    ConsoleReporter::ReportRuns(runs);
}

bool RatioReporter::printRatio(const std::string& ours, const std::string& peer,
                               double goal) const {
    const auto a = times_.find(ours);
    const auto b = times_.find(peer);
    // A peer time of zero would make the division meaningless, so it is treated like a name that
    // was not run.
    if (a == times_.end() || b == times_.end() || b->second <= 0.0) return false;
    const double ratio = a->second / b->second;
    std::printf("Ratio %s / %s = %.3f (%.2f / %.2f", ours.c_str(), peer.c_str(), ratio, a->second,
                b->second);
    // With 3.00 against 4.00 the ratio is 0.750, so a goal of 0.80 is met; a ratio equal to the
    // goal also counts as met.
    if (goal > 0.0) std::printf("; goal <= %.2f: %s", goal, ratio <= goal ? "met" : "missed");
    std::printf(")\n");
    return true;
}

bool RatioReporter::printSteps(const std::vector<Step>& steps, const std::string& whole) const {
    const auto time = [this](const std::string& name, double* ms) {
        // An empty name succeeds and leaves the caller's 0.0 in place, so a first step is measured
        // from nothing.
        if (name.empty()) return true;
        const auto found = times_.find(name);
        if (found == times_.end()) return false;
        *ms = found->second;
        return true;
    };
    std::string line = "Steps:";
    double sum = 0.0;
    for (const Step& step : steps) {
        double upTo = 0.0, before = 0.0;
        if (!time(step.upTo, &upTo) || !time(step.before, &before)) return false;
        char part[96];
        // Cumulative times of 2.00 and 5.00 give steps of 2.00 and 3.00. Measurement noise can
        // make a difference negative.
        std::snprintf(part, sizeof part, " %s %.2f,", step.name.c_str(), upTo - before);
        line += part;
        sum += upTo - before;
    }
    double total = 0.0;
    if (!time(whole, &total)) return false;
    std::printf("%s sum %.2f; whole %s %.2f (time unit of the benchmarks)\n", line.c_str(), sum,
                whole.c_str(), total);
    return true;
}

bool runBenchmarks(int argc, char** argv, RatioReporter& reporter, bool interleave) {
    std::vector<char*> args(argv, argv + argc);
    std::string shuffle = "--benchmark_enable_random_interleaving=true";
    // args holds a pointer into shuffle, so the string must outlive Initialize. Inserting after
    // the program name requires argc to be at least 1.
    if (interleave) args.insert(args.begin() + 1, shuffle.data());
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    // Initialize has removed the flags it knows and lowered count, so whatever remains besides the
    // program name is unknown and ends the call before a benchmark runs.
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return false;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("\n");
    return true;
}

}  // namespace vellora::bench
