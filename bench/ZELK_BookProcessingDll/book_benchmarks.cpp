// The book library's costly steps on camera-size synthetic books, each beside
// the peer it is compared with, and the whole book flow of one capture.
#include "book_benchmarks.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "ZELK_BookProcessingDll.h"
#include "box_gaussian.h"
#include "loaded_library.h"

namespace zelk::book::bench {

using namespace zelk::book::testing;

// The library is loaded and its symbols resolved on the first call, then kept for the whole run.
// The library object is static too, because the function pointers are valid only while it stays
// loaded. The symbols fill Exports by position, so their order here must follow its members.
const Exports& exports() {
    static vellora::testing::LoadedLibrary lib("ZELK_BookProcessingDll");
    static const Exports e{
        lib.symbol<decltype(ZELK_GetBookCornerPoint)>("ZELK_GetBookCornerPoint"),
        lib.symbol<decltype(ZELK_GetSplitBook)>("ZELK_GetSplitBook"),
        lib.symbol<decltype(ZELK_OptimizeBook)>("ZELK_OptimizeBook"),
    };
    return e;
}

// Only the frame's height sets the scale. For 4000 x 3000 it is 3000 / 2448 = 1.2255, which gives
// pages 1593 wide running from row 465 to row 2524, with a dip of 91; fractions are cut off.
BookLayout cameraLayout(cv::Size frame) {
    // The 8-megapixel layout (3264 x 2448) scaled to the frame's height.
    const double s = frame.height / 2448.0;
    BookLayout l;
    l.frame = frame;
    l.pageWidth = static_cast<int>(1300 * s);
    l.top = static_cast<int>(380 * s);
    l.bottom = static_cast<int>(2060 * s);
    l.dip = static_cast<int>(75 * s);
    l.fingers = true;
    return l;
}

// The buffer only grows, and its old contents are not carried over. A pointer from an earlier call
// is dead once a larger size is asked for, so each buffer serves one purpose at a time.
uint8_t* ScratchBuffer::reserve(size_t bytes) {
    if (bytes > capacity_) {
        data_.reset(new uint8_t[bytes]);
        capacity_ = bytes;
    }
    return data_.get();
}

// Stops at the first export that does not return 1. The value that corner detection leaves in
// params.v[0] is handed on to the split and to both flattenings, so the three calls must run in
// this order on the same frame. Without flatten only the corners are found.
bool runBookFlow(const Exports& e, std::vector<uint8_t>& frame, cv::Size size, bool flatten,
                 FlowScratch& scratch) {
    CornerQuad lq, rq;
    BookParams params{{0, 1}};
    if (e.corners(frame.data(), size.width, size.height, &lq, &rq, &params) != 1) return false;
    if (!flatten) return true;
    // Output pages of the split: no page is larger than the frame's diagonal.
    const size_t d =
        static_cast<size_t>(std::ceil(std::hypot(double(size.width), double(size.height))));
    // For 3264 x 2448 the diagonal is exactly 4080, so each side gets 4080 x 4080 x 3 bytes, about
    // 50 MB. The split fills in the width and height, which start at 0.
    ImageBuffer lb{scratch.left.reserve(d * d * 3), 0, 0};
    ImageBuffer rb{scratch.right.reserve(d * d * 3), 0, 0};
    if (e.split(frame.data(), size.width, size.height, &lb, &rb, &lq, &rq, params.v[0]) != 1) {
        return false;
    }
    for (const ImageBuffer* page : {&lb, &rb}) {
        // The flattening converts its input in place: it gets a copy.
        const size_t bytes = size_t(page->width) * page->height * 3;
        uint8_t* copy = scratch.page.reserve(bytes);
        std::memcpy(copy, page->data, bytes);
        // The room is a square of the page's height, so the flattened page must fit into height x
        // height pixels.
        ImageBuffer ob{scratch.out.reserve(size_t(page->height) * page->height * 3), 0, 0};
        if (e.optimize(copy, page->width, page->height, &ob, params.v[0], 1) != 1) return false;
    }
    return true;
}

namespace {

struct Frame {
    cv::Size size;
    std::vector<uint8_t> bytes;
};

// 8 MP (3264 x 2448) and 12 MP (4000 x 3000) frames of an open book with fingers.
const Frame& frame8() {
    // Drawn once, on first use, and shared by the benchmarks. Those that pass it to an export work
    // on a copy, so the shared bytes stay as drawn.
    static const Frame f{{3264, 2448}, packedBytes(drawOpenBook(cameraLayout({3264, 2448})).rgb)};
    return f;
}
const Frame& frame12() {
    static const Frame f{{4000, 3000}, packedBytes(drawOpenBook(cameraLayout({4000, 3000})).rgb)};
    return f;
}

// The split pages that the page benchmarks share. Empty images mean that corner detection or the
// split failed, which the users test through left.
struct Pages {
    int threshold = 0;
    cv::Mat left, right;  // R, G, B as the split wrote them
};

const Pages& cameraPages() {
    static const Pages pages = [] {
        Frame f = frame8();
        CornerQuad lq, rq;
        BookParams params{{0, 1}};
        Pages p;
        if (exports().corners(f.bytes.data(), f.size.width, f.size.height, &lq, &rq, &params) !=
            1) {
            return p;
        }
        p.threshold = params.v[0];
        // Width plus height is never less than the diagonal, so a page within the diagonal fits:
        // 5712 x 5712 x 3 bytes, about 98 MB a side.
        const size_t cap = size_t(f.size.width + f.size.height) * (f.size.width + f.size.height);
        std::vector<uint8_t> a(cap * 3), b(cap * 3);
        ImageBuffer la{a.data(), 0, 0}, rb{b.data(), 0, 0};
        if (exports().split(f.bytes.data(), f.size.width, f.size.height, &la, &rb, &lq, &rq,
                            p.threshold) != 1) {
            return p;
        }
        // The images only wrap a and b, which are freed when the lambda returns; clone gives the
        // pages their own memory.
        p.left = cv::Mat(la.height, la.width, CV_8UC3, a.data()).clone();
        p.right = cv::Mat(rb.height, rb.width, CV_8UC3, b.data()).clone();
        return p;
    }();
    return pages;
}

void corners(benchmark::State& state, const Frame& f) {
    // Copied once, before the timed loop, so the copy does not count towards the detection time.
    std::vector<uint8_t> bytes = f.bytes;
    for (auto _ : state) {
        CornerQuad lq, rq;
        BookParams params{{0, 1}};
        const int16_t status =
            exports().corners(bytes.data(), f.size.width, f.size.height, &lq, &rq, &params);
        if (status != 1) state.SkipWithError("corner detection failed on the benchmark book");
        benchmark::DoNotOptimize(lq);
    }
}

void CornerDetection8(benchmark::State& state) {
    corners(state, frame8());
}
void CornerDetection12(benchmark::State& state) {
    corners(state, frame12());
}

// Peer: the plainest outline search on the same frame.
void plainContourPass(benchmark::State& state, const Frame& f) {
    for (auto _ : state) {
        // Wraps the shared frame without copying it. The const_cast is only there for the
        // constructor's signature; the image is read and never written.
        const cv::Mat rgb(f.size, CV_8UC3, const_cast<uint8_t*>(f.bytes.data()));
        cv::Mat grey, bin;
        cv::cvtColor(rgb, grey, cv::COLOR_RGB2GRAY);
        cv::threshold(grey, bin, 100, 255, cv::THRESH_BINARY);
        std::vector<std::vector<cv::Point>> contours;
        cv::findContours(bin, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);
        benchmark::DoNotOptimize(contours.data());
    }
}
void PlainContourPass8(benchmark::State& state) {
    plainContourPass(state, frame8());
}
void PlainContourPass12(benchmark::State& state) {
    plainContourPass(state, frame12());
}

// One capture in book mode as the program runs it: corners, split, both pages
// flattened in black and white.
void BookFlow8(benchmark::State& state) {
    const Frame& f = frame8();
    std::vector<uint8_t> bytes = f.bytes;
    // The buffers start empty and each repetition runs a single iteration, so the measured time
    // includes allocating them.
    FlowScratch scratch;
    for (auto _ : state) {
        if (!runBookFlow(exports(), bytes, f.size, true, scratch)) {
            state.SkipWithError("book flow failed on the benchmark book");
        }
    }
}

// The flat-field blur input: the grey left page as single precision.
const cv::Mat& pageGrey() {
    // The first use may run corner detection and the split through cameraPages; callers fetch the
    // image before their timed loop to keep that out of the figures.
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
    // An error set before the loop makes it run no iterations, so the blur is not reached with an
    // empty image.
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
        // With a size of 0 OpenCV derives the kernel from sigma: for float images four sigmas to
        // each side, here 521 x 521.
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
        // The call changes its input, so each iteration needs a fresh copy of the page. The clock
        // is stopped meanwhile, leaving only the flattening in the figure.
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
            // Columns stay in place while rows are shifted and slightly squeezed: output row 10
            // reads source row 12.8. The fractional rows make the remap really interpolate.
            mapY.at<float>(y, x) = float(y) * 0.98f + 3.0f;
        }
    }
    for (auto _ : state) {
        cv::Mat bgr, flat, out;
        cv::cvtColor(p.left, bgr, cv::COLOR_RGB2BGR);
        cv::remap(bgr, flat, mapX, mapY, cv::INTER_LINEAR, cv::BORDER_CONSTANT);
        // The height is kept and the width becomes 0.71 of it: 1680 rows give 1192 columns.
        cv::resize(flat, out, cv::Size(int(flat.rows * 0.71), flat.rows), 0, 0, cv::INTER_LINEAR);
        benchmark::DoNotOptimize(out.data);
    }
}

}  // namespace

// The program's main looks results up by these exact names, so a renamed benchmark must be renamed
// there too. The repetitions are what produce the median that its reporter collects.
BENCHMARK(CornerDetection8)
    ->Name("Corners/ZELK_GetBookCornerPoint/3264x2448")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->Iterations(1);
// Times are reported per iteration, so three iterations here still compare directly with the
// single one of the detection.
BENCHMARK(PlainContourPass8)
    ->Name("Corners/cvtColor+threshold+findContours/3264x2448")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->Iterations(3);
BENCHMARK(CornerDetection12)
    ->Name("Corners/ZELK_GetBookCornerPoint/4000x3000")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->Iterations(1);
BENCHMARK(PlainContourPass12)
    ->Name("Corners/cvtColor+threshold+findContours/4000x3000")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->Iterations(3);
BENCHMARK(BookFlow8)
    ->Name("Flow/corners+split+flatten_both_pages/3264x2448")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->Iterations(1);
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
// The common peer of the colour and the black-and-white flattening, so a change to its work shifts
// both ratios.
BENCHMARK(RemapAndResize)
    ->Name("Page/remap+resize/page")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->Iterations(3);

}  // namespace zelk::book::bench
