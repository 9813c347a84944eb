// The book library's costly steps on camera-size synthetic books, each beside
// the peer it is compared with.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "ZELK_BookProcessingDll.h"
#include "box_gaussian.h"
#include "loaded_library.h"
#include "synthetic_book.h"

namespace {

using namespace zelk::book::testing;

struct Exports {
    decltype(&ZELK_GetBookCornerPoint) corners;
    decltype(&ZELK_GetSplitBook) split;
    decltype(&ZELK_OptimizeBook) optimize;
};

const Exports& exports() {
    static vellora::testing::LoadedLibrary lib("ZELK_BookProcessingDll");
    static const Exports e{
        lib.symbol<decltype(ZELK_GetBookCornerPoint)>("ZELK_GetBookCornerPoint"),
        lib.symbol<decltype(ZELK_GetSplitBook)>("ZELK_GetSplitBook"),
        lib.symbol<decltype(ZELK_OptimizeBook)>("ZELK_OptimizeBook"),
    };
    return e;
}

// An 8-megapixel camera frame (3264 x 2448) of an open book with fingers.
const SyntheticBook& cameraBook() {
    static const SyntheticBook book = [] {
        BookLayout s;
        s.frame = cv::Size(3264, 2448);
        s.pageWidth = 1300;
        s.top = 380;
        s.bottom = 2060;
        s.dip = 75;
        s.fingers = true;
        return drawOpenBook(s);
    }();
    return book;
}

struct Pages {
    int threshold = 0;
    cv::Mat left, right;  // R, G, B as the split wrote them
};

const Pages& cameraPages() {
    static const Pages pages = [] {
        const SyntheticBook& book = cameraBook();
        std::vector<uint8_t> bytes = packedBytes(book.rgb);
        CornerQuad lq, rq;
        BookParams params{{0, 1}};
        Pages p;
        if (exports().corners(bytes.data(), book.rgb.cols, book.rgb.rows, &lq, &rq, &params) != 1) {
            return p;
        }
        p.threshold = params.v[0];
        const size_t cap = size_t(book.rgb.cols + book.rgb.rows) * (book.rgb.cols + book.rgb.rows);
        std::vector<uint8_t> a(cap * 3), b(cap * 3);
        ImageBuffer la{a.data(), 0, 0}, rb{b.data(), 0, 0};
        if (exports().split(bytes.data(), book.rgb.cols, book.rgb.rows, &la, &rb, &lq, &rq,
                            p.threshold) != 1) {
            return p;
        }
        p.left = cv::Mat(la.height, la.width, CV_8UC3, a.data()).clone();
        p.right = cv::Mat(rb.height, rb.width, CV_8UC3, b.data()).clone();
        return p;
    }();
    return pages;
}

void CornerDetection(benchmark::State& state) {
    const SyntheticBook& book = cameraBook();
    std::vector<uint8_t> bytes = packedBytes(book.rgb);
    for (auto _ : state) {
        CornerQuad lq, rq;
        BookParams params{{0, 1}};
        const int16_t status =
            exports().corners(bytes.data(), book.rgb.cols, book.rgb.rows, &lq, &rq, &params);
        if (status != 1) state.SkipWithError("corner detection failed on the benchmark book");
        benchmark::DoNotOptimize(lq);
    }
}

// Peer: the plainest outline search on the same frame.
void PlainContourPass(benchmark::State& state) {
    const SyntheticBook& book = cameraBook();
    std::vector<uint8_t> bytes = packedBytes(book.rgb);
    for (auto _ : state) {
        const cv::Mat rgb(book.rgb.rows, book.rgb.cols, CV_8UC3, bytes.data());
        cv::Mat grey, bin;
        cv::cvtColor(rgb, grey, cv::COLOR_RGB2GRAY);
        cv::threshold(grey, bin, 100, 255, cv::THRESH_BINARY);
        std::vector<std::vector<cv::Point>> contours;
        cv::findContours(bin, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);
        benchmark::DoNotOptimize(contours.data());
    }
}

// The flat-field blur input: the grey left page as single precision.
const cv::Mat& pageGrey() {
    static const cv::Mat grey = [] {
        cv::Mat g, f;
        const Pages& p = cameraPages();
        if (p.left.empty()) return f;
        cv::cvtColor(p.left, g, cv::COLOR_RGB2GRAY);
        g.convertTo(f, CV_32F);
        return f;
    }();
    return grey;
}

void ThreeBoxBlur(benchmark::State& state) {
    const cv::Mat& f = pageGrey();
    if (f.empty()) state.SkipWithError("no page");
    for (auto _ : state) {
        cv::Mat out = zelk::book::boxGaussian(f, 65.0);
        benchmark::DoNotOptimize(out.data);
    }
}

void GaussianBlurSigma65(benchmark::State& state) {
    const cv::Mat& f = pageGrey();
    if (f.empty()) state.SkipWithError("no page");
    for (auto _ : state) {
        cv::Mat out;
        cv::GaussianBlur(f, out, cv::Size(0, 0), 65.0);
        benchmark::DoNotOptimize(out.data);
    }
}

void optimizePage(benchmark::State& state, int blackWhite) {
    const Pages& p = cameraPages();
    if (p.left.empty()) {
        state.SkipWithError("no page");
        return;
    }
    std::vector<uint8_t> out(size_t(p.left.rows) * p.left.rows * 3);
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<uint8_t> bytes = packedBytes(p.left);  // converted in place by the call
        state.ResumeTiming();
        ImageBuffer ob{out.data(), 0, 0};
        exports().optimize(bytes.data(), p.left.cols, p.left.rows, &ob, p.threshold, blackWhite);
        benchmark::DoNotOptimize(ob);
    }
}

void OptimizeBookColour(benchmark::State& state) {
    optimizePage(state, 0);
}
void OptimizeBookBlackWhite(benchmark::State& state) {
    optimizePage(state, 1);
}

// Peer: the least a flattening must do to a page of that size, one bilinear
// remap through full-size maps and the final resize.
void RemapAndResize(benchmark::State& state) {
    const Pages& p = cameraPages();
    if (p.left.empty()) {
        state.SkipWithError("no page");
        return;
    }
    cv::Mat mapX(p.left.size(), CV_32F), mapY(p.left.size(), CV_32F);
    for (int y = 0; y < mapX.rows; ++y) {
        for (int x = 0; x < mapX.cols; ++x) {
            mapX.at<float>(y, x) = float(x);
            mapY.at<float>(y, x) = float(y) * 0.98f + 3.0f;
        }
    }
    for (auto _ : state) {
        cv::Mat bgr, flat, out;
        cv::cvtColor(p.left, bgr, cv::COLOR_RGB2BGR);
        cv::remap(bgr, flat, mapX, mapY, cv::INTER_LINEAR, cv::BORDER_CONSTANT);
        cv::resize(flat, out, cv::Size(int(flat.rows * 0.71), flat.rows), 0, 0, cv::INTER_LINEAR);
        benchmark::DoNotOptimize(out.data);
    }
}

}  // namespace

BENCHMARK(CornerDetection)
    ->Name("Corners/ZELK_GetBookCornerPoint/3264x2448")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->Iterations(1);
BENCHMARK(PlainContourPass)
    ->Name("Corners/cvtColor+threshold+findContours/3264x2448")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->Iterations(3);
BENCHMARK(ThreeBoxBlur)
    ->Name("Blur/boxGaussian_sigma65/page")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->Iterations(2);
BENCHMARK(GaussianBlurSigma65)
    ->Name("Blur/cv::GaussianBlur_sigma65/page")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->Iterations(1);
BENCHMARK(OptimizeBookColour)
    ->Name("Page/ZELK_OptimizeBook_colour/page")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->Iterations(1);
BENCHMARK(OptimizeBookBlackWhite)
    ->Name("Page/ZELK_OptimizeBook_blackwhite/page")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->Iterations(1);
BENCHMARK(RemapAndResize)
    ->Name("Page/remap+resize/page")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->Iterations(3);
