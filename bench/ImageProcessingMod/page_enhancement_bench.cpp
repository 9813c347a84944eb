// Page binarisation and colour optimisation on a synthetic 3264 x 2448 page
// (and the colour optimisation on a 4000 x 3000 frame), each against a peer
// in the same run: ZELK_ThresholdImage against cv::adaptiveThreshold (mean,
// same window), the sigma-75 background blur and the whole
// ZELK_MulticolorOptimizeImage against cv::GaussianBlur (sigma 75). Prints the
// ratios at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <string>
#include <vector>

#include "ZELK_ImageProcessingMod.h"
#include "adaptive_threshold.h"
#include "loaded_library.h"
#include "ratio_reporter.h"
#include "recursive_gaussian.h"

namespace {

struct Exports {
    vellora::testing::LoadedLibrary lib{"ZELK_ImageProcessingMod"};
    decltype(&ZELK_ThresholdImage) threshold =
        lib.symbol<decltype(ZELK_ThresholdImage)>("ZELK_ThresholdImage");
    decltype(&ZELK_MulticolorOptimizeImage) optimize =
        lib.symbol<decltype(ZELK_MulticolorOptimizeImage)>("ZELK_MulticolorOptimizeImage");
    static Exports& instance() {
        static Exports e;
        return e;
    }
};

// A cropped page of 3264 x 2448: paper lit unevenly (a warm vignette and a
// shadow towards one corner), lines of dark "text", a coloured logo, a dark
// strip of desk along the left edge and sensor noise. R, G, B.
struct Page {
    cv::Mat rgb;
    cv::Mat grey;
    static const Page& instance() {
        static const Page p(cv::Size(3264, 2448));
        return p;
    }
    // The same page drawn on a 12-megapixel frame.
    static const Page& large() {
        static const Page p(cv::Size(4000, 3000));
        return p;
    }

private:
    explicit Page(cv::Size size) {
        rgb.create(size, CV_8UC3);
        for (int y = 0; y < size.height; ++y) {
            auto* p = rgb.ptr<cv::Vec3b>(y);
            for (int x = 0; x < size.width; ++x) {
                const double dx = (x - 1400.0) / 3264.0, dy = (y - 1000.0) / 2448.0;
                const double light = 235.0 - 110.0 * (dx * dx + dy * dy);
                p[x] =
                    cv::Vec3b(cv::saturate_cast<uchar>(light), cv::saturate_cast<uchar>(light - 4),
                              cv::saturate_cast<uchar>(light - 12));
            }
        }
        for (int y = 200; y < 2300; y += 46) {
            for (int x = 240; x < 3000; x += 150) {
                const int len = 50 + (x * 7 + y * 3) % 90;
                cv::line(rgb, {x, y}, {x + len, y}, cv::Scalar(35, 35, 40), 9, cv::LINE_AA);
            }
        }
        cv::circle(rgb, {2800, 300}, 140, cv::Scalar(200, 40, 40), cv::FILLED, cv::LINE_AA);
        cv::rectangle(rgb, cv::Rect(0, 0, 60, size.height), cv::Scalar(25, 25, 25), cv::FILLED);
        cv::Mat noise(size, CV_16SC3);
        cv::RNG(7).fill(noise, cv::RNG::NORMAL, 0, 3);
        cv::Mat mixed;
        rgb.convertTo(mixed, CV_16SC3);
        mixed += noise;
        mixed.convertTo(rgb, CV_8UC3);
        cv::cvtColor(rgb, grey, cv::COLOR_RGB2GRAY);
    }
};

struct Result {
    std::vector<std::uint8_t> bytes;
    ImageBuffer record{};
    explicit Result(std::size_t pixels) : bytes(pixels * 3) { record.data = bytes.data(); }
};

// The exports exchange the input's bytes in place; the byte order does not
// change the work done, so the buffer is not restored between iterations.
void BM_ThresholdImage(benchmark::State& state) {
    cv::Mat input = Page::instance().rgb.clone();
    Result out(input.total());
    int16_t status = 0;
    for (auto _ : state) {
        status = Exports::instance().threshold(input.data, input.cols, input.rows, &out.record);
        benchmark::DoNotOptimize(out.bytes.data());
    }
    state.counters["status"] = status;
}
BENCHMARK(BM_ThresholdImage)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The threshold stage alone on the grey page (no byte exchange, grey
// conversion, expansion or copy-out).
void BM_IntegralThresholdStage(benchmark::State& state) {
    const cv::Mat& grey = Page::instance().grey;
    for (auto _ : state) {
        cv::Mat binary = vellora::imgproc::integralThreshold(grey);
        benchmark::DoNotOptimize(binary.data);
    }
}
BENCHMARK(BM_IntegralThresholdStage)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// Peer: mean adaptive threshold with the same window (rows / 8, odd).
void BM_AdaptiveThresholdMean(benchmark::State& state) {
    const cv::Mat& grey = Page::instance().grey;
    const int half = (grey.rows / 8) / 2;
    cv::Mat binary;
    for (auto _ : state) {
        cv::adaptiveThreshold(grey, binary, 255, cv::ADAPTIVE_THRESH_MEAN_C, cv::THRESH_BINARY,
                              2 * half + 1, 0);
        benchmark::DoNotOptimize(binary.data);
    }
    state.counters["window"] = 2 * half + 1;
}
BENCHMARK(BM_AdaptiveThresholdMean)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_RecursiveGaussian75(benchmark::State& state) {
    cv::Mat bgr;
    cv::cvtColor(Page::instance().rgb, bgr, cv::COLOR_RGB2BGR);
    for (auto _ : state) {
        cv::Mat background = vellora::imgproc::youngVanVlietBlur(bgr, 75.0f);
        benchmark::DoNotOptimize(background.data);
    }
}
BENCHMARK(BM_RecursiveGaussian75)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The recursive filter at other sigmas: its cost must not grow with sigma.
void BM_RecursiveGaussianSigma(benchmark::State& state) {
    cv::Mat bgr;
    cv::cvtColor(Page::instance().rgb, bgr, cv::COLOR_RGB2BGR);
    for (auto _ : state) {
        cv::Mat background =
            vellora::imgproc::youngVanVlietBlur(bgr, static_cast<float>(state.range(0)));
        benchmark::DoNotOptimize(background.data);
    }
}
BENCHMARK(BM_RecursiveGaussianSigma)
    ->Arg(5)
    ->Arg(300)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0);

void optimizeRepeatedly(benchmark::State& state, const cv::Mat& page) {
    cv::Mat input = page.clone();
    Result out(input.total());
    int16_t status = 0;
    for (auto _ : state) {
        status = Exports::instance().optimize(input.data, input.cols, input.rows, &out.record, 0, 0,
                                              0, 0);
        benchmark::DoNotOptimize(out.bytes.data());
    }
    state.counters["status"] = status;
}

void BM_MulticolorOptimizeImage(benchmark::State& state) {
    optimizeRepeatedly(state, Page::instance().rgb);
}
BENCHMARK(BM_MulticolorOptimizeImage)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The same on a 12-megapixel frame: the working plane of the blur alone is
// 4000 x 3000 x 3 floats (144 MB).
void BM_MulticolorOptimizeImage12MP(benchmark::State& state) {
    optimizeRepeatedly(state, Page::large().rgb);
}
BENCHMARK(BM_MulticolorOptimizeImage12MP)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

// Peer of both: OpenCV's Gaussian blur with sigma 75 (kernel 451 x 451).
void BM_GaussianBlur75(benchmark::State& state) {
    cv::Mat bgr;
    cv::cvtColor(Page::instance().rgb, bgr, cv::COLOR_RGB2BGR);
    cv::Mat blurred;
    for (auto _ : state) {
        cv::GaussianBlur(bgr, blurred, cv::Size(0, 0), 75.0);
        benchmark::DoNotOptimize(blurred.data);
    }
}
BENCHMARK(BM_GaussianBlur75)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    Page::instance();
    vellora::bench::RatioReporter reporter;
    if (!vellora::bench::runBenchmarks(argc, argv, reporter)) return 1;
    reporter.printRatio("BM_ThresholdImage", "BM_AdaptiveThresholdMean", 1.0);
    reporter.printRatio("BM_IntegralThresholdStage", "BM_AdaptiveThresholdMean", 1.0);
    reporter.printRatio("BM_RecursiveGaussian75", "BM_GaussianBlur75", 0.25);
    reporter.printRatio("BM_MulticolorOptimizeImage", "BM_GaussianBlur75", 1.0);
    return 0;
}
