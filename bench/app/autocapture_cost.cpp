// Cost and outcome of the hands-free capture watcher on camera-like frames of
// open books (the demo's curved books with fingers, uneven light, noise and
// JPEG) at 3264 x 2448 and 1600 x 1200:
//   BM_Watcher/<size>/<format>     one frame through StillnessWatcher::feed
//                                   (thumbnail, difference to the previous
//                                   frame and to the first still one, state);
//                                   format 0 RGB888, 1 RGB32
//   BM_PeerScaledGrey/<size>/<mode> the plain way to a 320 px grey copy:
//                                   QImage::scaled (mode 0 fast, 1 smooth)
//                                   and a conversion to Grayscale8
// After the benchmarks it prints the watcher's share of one core at the
// preview rate (time per frame x frames per second; goal <= 10 %), and runs
// a sequence of 12 page turns at each size (a hand crosses the book, the next
// spread rests 1.5 s; fresh sensor noise on every frame, 15 frames a
// second on the frame clock): pages captured / pages shown, duplicates,
// captures during motion, and the time from the first frame at rest to the
// capture on the frame clock (goal <= settle time + 300 ms); the worker's
// part of that delay (the hops to its thread and back) is measured apart, on
// the wall clock.
//
//   autocapture_cost [Google Benchmark options]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QThread>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "AutoCaptureWorker.h"
#include "GreyThumbnail.h"
#include "RealisticBook.h"
#include "StillnessWatcher.h"
#include "ratio_reporter.h"

namespace {

const cv::Size kSizes[] = {{3264, 2448}, {1600, 1200}};
constexpr int kFps = 15;
constexpr int kFrameMs = 1000 / kFps;

QImage toQImage(const cv::Mat& bgr) {
    cv::Mat rgb;
    cv::cvtColor(bgr, rgb, cv::COLOR_BGR2RGB);
    return QImage(rgb.data, rgb.cols, rgb.rows, int(rgb.step), QImage::Format_RGB888).copy();
}

cv::Mat bookSpread(cv::Size size, uint32_t seed) {
    vellora::scenes::BookOptions options;
    options.desk = 0;
    options.fingers = 1;
    return vellora::scenes::drawOpenBook(size, seed, options).image;
}

// Sensor noise of about 4 levels: a few fields made once, one added to each
// frame in turn (uniform -7..7 per channel).
struct NoiseFields {
    std::vector<cv::Mat> up, down;
    explicit NoiseFields(cv::Size size) {
        cv::RNG rng(7);
        for (int i = 0; i < 3; ++i) {
            cv::Mat a(size, CV_8UC3), b(size, CV_8UC3);
            rng.fill(a, cv::RNG::UNIFORM, 0, 8);
            rng.fill(b, cv::RNG::UNIFORM, 0, 8);
            up.push_back(a);
            down.push_back(b);
        }
    }
    cv::Mat apply(const cv::Mat& clean, int frame) const {
        const size_t i = size_t(frame) % up.size();
        cv::Mat out;
        cv::add(clean, up[i], out);
        cv::subtract(out, down[(i + 1) % down.size()], out);
        return out;
    }
};

// A hand (skin, with its shadow) at x across the frame, drawn in the frame's
// scale.
void drawHand(cv::Mat& bgr, int x) {
    const double s = bgr.cols / 3264.0;
    const cv::Point centre(x, bgr.rows / 2);
    cv::ellipse(bgr, centre + cv::Point(int(40 * s), int(40 * s)),
                cv::Size(int(430 * s), int(620 * s)), 0, 0, 360, cv::Scalar(20, 22, 25),
                cv::FILLED);
    cv::ellipse(bgr, centre, cv::Size(int(420 * s), int(600 * s)), 0, 0, 360,
                cv::Scalar(130, 160, 205), cv::FILLED);
    cv::rectangle(bgr, cv::Rect(x - int(300 * s), bgr.rows / 2, int(600 * s), bgr.rows),
                  cv::Scalar(130, 160, 205), cv::FILLED);
}

struct Setup {
    // Per size: two spreads at rest, with noise.
    std::vector<QImage> restA, restB, restA32;
};
Setup* g_setup = nullptr;

// Frames as the preview sees them: the spread at rest for a while, a hand
// frame, the next spread at rest, so the still, settling, capture and motion
// paths are all in the loop.
void BM_Watcher(benchmark::State& state) {
    const size_t size = size_t(state.range(0));
    const bool rgb32 = state.range(1) == 1;
    const QImage& a = rgb32 ? g_setup->restA32[size] : g_setup->restA[size];
    const QImage b =
        rgb32 ? g_setup->restB[size].convertToFormat(QImage::Format_RGB32) : g_setup->restB[size];
    StillnessWatcher watcher;
    qint64 ms = 0;
    int n = 0;
    for (auto _ : state) {
        const QImage& frame = (n / 16) % 2 ? b : a;
        benchmark::DoNotOptimize(watcher.feed(frame, ms, true));
        ms += kFrameMs;
        ++n;
    }
}

void BM_PeerScaledGrey(benchmark::State& state) {
    const QImage& frame = g_setup->restA[size_t(state.range(0))];
    const Qt::TransformationMode mode =
        state.range(1) == 1 ? Qt::SmoothTransformation : Qt::FastTransformation;
    for (auto _ : state) {
        const QImage grey =
            frame.scaledToWidth(320, mode).convertToFormat(QImage::Format_Grayscale8);
        benchmark::DoNotOptimize(grey.constBits());
    }
}

BENCHMARK(BM_Watcher)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_PeerScaledGrey)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// 12 page turns: what was captured, and when.
void runPageTurns(cv::Size size) {
    constexpr int kPages = 12;
    constexpr int kRestFrames = 1500 / kFrameMs;
    constexpr int kHandFrames = 13;
    const NoiseFields noise(size);
    StillnessWatcher watcher;
    int frame = 0;
    int captures = 0, duplicates = 0, duringMotion = 0, pagesTaken = 0;
    std::vector<qint64> latencies;
    cv::Mat shown = bookSpread(size, 200);  // the spread before the first turn
    for (int page = 0; page < kPages; ++page) {
        const cv::Mat next = bookSpread(size, uint32_t(201 + page));
        for (int i = 0; i < kHandFrames; ++i, ++frame) {
            const int along = i <= kHandFrames / 2 ? i : kHandFrames - 1 - i;
            if (i == kHandFrames / 2) shown = next;
            cv::Mat bgr = shown.clone();
            drawHand(bgr, size.width + size.width / 10 - along * size.width / 9);
            if (watcher.feed(toQImage(noise.apply(bgr, frame)), qint64(frame) * kFrameMs, true)
                    .capture) {
                ++captures;
                ++duringMotion;
            }
        }
        const qint64 restStart = qint64(frame) * kFrameMs;
        int takenHere = 0;
        for (int i = 0; i < kRestFrames; ++i, ++frame) {
            const qint64 ms = qint64(frame) * kFrameMs;
            if (watcher.feed(toQImage(noise.apply(shown, frame)), ms, true).capture) {
                ++captures;
                if (++takenHere == 1) {
                    ++pagesTaken;
                    latencies.push_back(ms - restStart);
                } else {
                    ++duplicates;
                }
            }
        }
    }
    qint64 worst = 0, sum = 0;
    for (qint64 l : latencies) {
        worst = std::max(worst, l);
        sum += l;
    }
    const int goal = StillnessWatcher::kDefaultSettleMs + 300;
    std::printf(
        "Page turns %dx%d: pages captured %d / %d shown, captures %d, duplicates %d, during motion "
        "%d; "
        "rest to capture mean %.0f ms, worst %lld ms (frame clock, %d fps; goal <= %d ms: %s)\n",
        size.width, size.height, pagesTaken, kPages, captures, duplicates, duringMotion,
        latencies.empty() ? 0.0 : double(sum) / double(latencies.size()),
        static_cast<long long>(worst), kFps, goal,
        !latencies.empty() && worst <= goal ? "met" : "missed");
}

// The worker's part of the delay: from handing a frame over on this thread
// to its state arriving back here (the hop to the worker thread, the
// watcher, the hop back), for 60 frames at the frame rate.
void measureWorkerHop(const QImage& frame, const char* what) {
    AutoCaptureWorker worker;
    QElapsedTimer clock;
    clock.start();
    std::vector<double> hops;
    qint64 sentNs = 0;
    bool arrived = false;
    QObject::connect(&worker, &AutoCaptureWorker::stateChanged, [&](AutoCaptureState, double) {
        hops.push_back(double(clock.nsecsElapsed() - sentNs) / 1e6);
        arrived = true;
    });
    worker.start();
    for (int i = 0; i < 60; ++i) {
        QThread::msleep(kFrameMs);
        arrived = false;
        sentNs = clock.nsecsElapsed();
        worker.submitFrame(frame, qint64(i) * kFrameMs, true);
        QElapsedTimer guard;
        guard.start();
        while (!arrived && guard.elapsed() < 5000) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }
    }
    worker.stop();
    if (hops.empty()) {
        std::printf("Worker %s: no state arrived\n", what);
        return;
    }
    std::sort(hops.begin(), hops.end());
    std::printf(
        "Worker %s: frame handed over to state back on this thread: median %.2f ms, worst %.2f ms "
        "(%zu of 60 frames)\n",
        what, hops[hops.size() / 2], hops.back(), hops.size());
}

// Keeps the watcher's median times (milliseconds) for the share of a core:
// the thread's CPU time, and the wall time (the same on an idle machine,
// more when other processes take the core in between).
class CostReporter : public vellora::bench::RatioReporter {
public:
    struct Times {
        double cpu = 0.0, real = 0.0;
    };
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                medians[run.run_name.function_name + "/" + run.run_name.args] = {
                    run.GetAdjustedCPUTime(), run.GetAdjustedRealTime()};
            }
        }
        RatioReporter::ReportRuns(runs);
    }
    std::map<std::string, Times> medians;
};

void printShare(const CostReporter& reporter, const std::string& name, const char* what, int fps) {
    const auto found = reporter.medians.find(name);
    if (found == reporter.medians.end()) return;
    // ms per frame x frames per s / 1000 ms x 100 %
    const double cpuShare = found->second.cpu * fps / 10.0;
    const double wallShare = found->second.real * fps / 10.0;
    std::printf(
        "Watcher %s at %d fps: %.3f ms CPU a frame, %.2f %% of one core (goal <= 10 %%: %s); "
        "by wall time %.3f ms, %.2f %%\n",
        what, fps, found->second.cpu, cpuShare, cpuShare <= 10.0 ? "met" : "missed",
        found->second.real, wallShare);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Setup setup;
    g_setup = &setup;
    for (const cv::Size& size : kSizes) {
        const NoiseFields noise(size);
        setup.restA.push_back(toQImage(noise.apply(bookSpread(size, 103), 0)));
        setup.restB.push_back(toQImage(noise.apply(bookSpread(size, 104), 1)));
        setup.restA32.push_back(setup.restA.back().convertToFormat(QImage::Format_RGB32));
    }
    const GreyThumbnail thumbnail = makeGreyThumbnail(setup.restA[0]);
    std::printf("Thumbnail of %dx%d: %dx%d\n", setup.restA[0].width(), setup.restA[0].height(),
                thumbnail.width, thumbnail.height);

    CostReporter reporter;
    if (!vellora::bench::runBenchmarks(argc, argv, reporter, true)) return 1;
    for (const char* size : {"0", "1"}) {
        for (const char* format : {"0", "1"}) {
            const std::string ours = std::string("BM_Watcher/") + size + "/" + format;
            reporter.printRatio(ours, std::string("BM_PeerScaledGrey/") + size + "/0");
            reporter.printRatio(ours, std::string("BM_PeerScaledGrey/") + size + "/1");
        }
    }
    printShare(reporter, "BM_Watcher/0/0", "3264x2448 RGB888", kFps);
    printShare(reporter, "BM_Watcher/0/1", "3264x2448 RGB32", kFps);
    printShare(reporter, "BM_Watcher/1/0", "1600x1200 RGB888", kFps);
    printShare(reporter, "BM_Watcher/1/0", "1600x1200 RGB888", 30);
    std::printf("\n");
    measureWorkerHop(setup.restA[0], "3264x2448");
    measureWorkerHop(setup.restA[1], "1600x1200");
    std::printf("\n");
    for (const cv::Size& size : kSizes) runPageTurns(size);
    return 0;
}
