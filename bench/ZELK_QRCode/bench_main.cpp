// Runs the ZELK_QRCode benchmarks, prints the library's time as a ratio to
// the direct zbar peer (medians of the repetitions), then the decode rates.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "decode_rate.h"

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
    std::printf("\nRatio %s / %s = %.3f (median %.1f ms / %.1f ms; goal <= %.2f: %s)\n",
                ours.c_str(), peer.c_str(), ratio, a->second, b->second, goal,
                ratio <= goal ? "met" : "missed");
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
    argc = count;
    argv = args.data();
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    MedianKeeper keeper;
    benchmark::RunSpecifiedBenchmarks(&keeper);
    benchmark::Shutdown();
    printRatio(keeper, "Decoding/ZELK_QRCode/3264x2448", "Decoding/cvtColor+zbar/3264x2448", 1.05);
    return zelk::qrcode::bench::compareDecodeRateWithZbarimg() ? 0 : 1;
}
