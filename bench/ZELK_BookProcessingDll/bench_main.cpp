// Runs the book library's benchmarks and prints each one's time as a ratio
// to its peer measured in the same run (medians of the repetitions).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// The console output as usual, plus the median of every benchmark kept by name.
class MedianKeeper : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                medians[run.run_name.function_name] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> medians;
};

void printRatio(const MedianKeeper& keeper, const std::string& ours, const std::string& peer,
                double goal) {
    const auto a = keeper.medians.find(ours);
    const auto b = keeper.medians.find(peer);
    if (a == keeper.medians.end() || b == keeper.medians.end() || b->second <= 0.0) return;
    const double ratio = a->second / b->second;
    std::printf("Ratio %s / %s = %.3f (median %.1f ms / %.1f ms", ours.c_str(), peer.c_str(), ratio,
                a->second, b->second);
    if (goal > 0.0) std::printf("; goal <= %.2f: %s", goal, ratio <= goal ? "met" : "missed");
    std::printf(")\n");
}

}  // namespace

int main(int argc, char** argv) {
    // Repetitions of ours and of the peer run in shuffled order, so that load
    // from other processes falls on both alike.
    std::vector<char*> args(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave.data());
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    MedianKeeper keeper;
    benchmark::RunSpecifiedBenchmarks(&keeper);
    benchmark::Shutdown();
    std::printf("\n");
    printRatio(keeper, "Corners/ZELK_GetBookCornerPoint/3264x2448",
               "Corners/cvtColor+threshold+findContours/3264x2448", 0.0);
    printRatio(keeper, "Blur/boxGaussian_sigma65/page", "Blur/cv::GaussianBlur_sigma65/page", 0.25);
    printRatio(keeper, "Page/ZELK_OptimizeBook_colour/page", "Page/remap+resize/page", 0.0);
    printRatio(keeper, "Page/ZELK_OptimizeBook_blackwhite/page", "Page/remap+resize/page", 0.0);
    return 0;
}
