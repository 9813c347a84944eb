// Runs the book library's benchmarks and prints each one's time as a ratio to
// its peer measured in the same run (medians of the repetitions), the figures
// the book flow is held to, and the peak memory of a 21-megapixel capture
// measured in a fresh process of this program.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "book_benchmarks.h"
#include "ratio_reporter.h"

extern char** environ;

namespace {

using namespace zelk::book::bench;

const cv::Size k21MP(5616, 3744);

// Medians by name, next to the ratios the base reporter keeps.
class BookReporter : public vellora::bench::RatioReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                medians_[run.run_name.function_name] = {run.GetAdjustedRealTime(),
                                                        run.GetAdjustedCPUTime()};
            }
        }
        RatioReporter::ReportRuns(runs);
    }
    void printGoal(const char* what, const std::string& name, double goalMs) const {
        const auto it = medians_.find(name);
        if (it == medians_.end()) return;
        // On a shared machine the wall time carries the other processes' load;
        // the CPU time is what the call itself took of its core.
        const auto [real, cpu] = it->second;
        std::printf("Figure %s: %.0f ms wall, %.0f ms CPU (goal <= %.0f ms on one core: %s)\n",
                    what, real, cpu, goalMs, std::min(real, cpu) <= goalMs ? "met" : "missed");
    }

private:
    std::map<std::string, std::pair<double, double>> medians_;  // wall, CPU (ms)
};

// Peak resident size of this process image in KiB (VmHWM: unlike ru_maxrss it
// starts afresh at exec, so the parent's own peak does not show).
long peakRssKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

// Child side: reads the frame written by the parent, runs the flow once and
// reports its own peak resident size before and after.
int peakChild(const char* path, bool flatten) {
    std::vector<uint8_t> frame(size_t(k21MP.width) * k21MP.height * 3);
    std::ifstream in(path, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(frame.data()), std::streamsize(frame.size()))) return 2;
    const Exports& e = exports();
    FlowScratch scratch;
    const long before = peakRssKiB();
    const bool ok = runBookFlow(e, frame, k21MP, flatten, scratch);
    const long after = peakRssKiB();
    const double mb = 1024.0 / 1e6;  // KiB to MB
    std::printf(
        "Figure peak memory 21 MP %s: %.0f MB (process peak; %.0f MB before the call, "
        "frame %.0f MB; goal <= 400 MB: %s)%s\n",
        flatten ? "corners+split+flatten" : "corners", after * mb, before * mb, frame.size() / 1e6,
        after * mb <= 400.0 ? "met" : "missed", ok ? "" : " [the flow failed]");
    return ok ? 0 : 1;
}

void measurePeakMemory(const char* self) {
    char path[] = "/tmp/book_bench_21mp_XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) return;
    {
        const std::vector<uint8_t> bytes = zelk::book::testing::packedBytes(
            zelk::book::testing::drawOpenBook(cameraLayout(k21MP)).rgb);
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
            if (n <= 0) break;
            done += size_t(n);
        }
    }
    close(fd);
    std::fflush(stdout);
    for (const char* mode : {"corners", "flow"}) {
        std::string flag = std::string("--peak-child=") + mode;
        char* argv[] = {const_cast<char*>(self), flag.data(), path, nullptr};
        pid_t pid = 0;
        if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv, environ) != 0) continue;
        int status = 0;
        waitpid(pid, &status, 0);
    }
    unlink(path);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strncmp(argv[1], "--peak-child=", 13) == 0) {
        return peakChild(argv[2], std::strcmp(argv[1] + 13, "flow") == 0);
    }
    bool peak = true;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--no-peak-memory") == 0) {
            peak = false;
        } else {
            args.push_back(argv[i]);
        }
    }
    BookReporter reporter;
    if (!vellora::bench::runBenchmarks(int(args.size()), args.data(), reporter,
                                       /*interleave=*/true)) {
        return 1;
    }
    reporter.printRatio("Corners/ZELK_GetBookCornerPoint/3264x2448",
                        "Corners/cvtColor+threshold+findContours/3264x2448");
    reporter.printRatio("Corners/ZELK_GetBookCornerPoint/4000x3000",
                        "Corners/cvtColor+threshold+findContours/4000x3000");
    reporter.printRatio("Flow/corners+split+flatten_both_pages/3264x2448",
                        "Corners/cvtColor+threshold+findContours/3264x2448");
    reporter.printRatio("Blur/boxGaussian_sigma65/page", "Blur/cv::GaussianBlur_sigma65/page",
                        0.25);
    reporter.printRatio("Page/ZELK_OptimizeBook_colour/page", "Page/remap+resize/page");
    reporter.printRatio("Page/ZELK_OptimizeBook_blackwhite/page", "Page/remap+resize/page");
    reporter.printGoal("corners 12 MP", "Corners/ZELK_GetBookCornerPoint/4000x3000", 500.0);
    reporter.printGoal("corners+split+flatten both pages 8 MP",
                       "Flow/corners+split+flatten_both_pages/3264x2448", 2000.0);
    if (peak) measurePeakMemory(argv[0]);
    return 0;
}
