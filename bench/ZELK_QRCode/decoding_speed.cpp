// Time of ZELK_QRCode_Decoding on a 3264 x 2448 frame with one code, and of
// the same work done directly: cvtColor to grey, zbar scan and symbol walk.
#include <benchmark/benchmark.h>
#include <zbar.h>

#include <opencv2/imgproc.hpp>
#include <vector>

#include "ZELK_QRCode.h"
#include "loaded_library.h"
#include "qr_frames.h"

namespace {

using namespace zelk::qrcode::testing;

// A sheet on a grey desk, the code near its top right as on a form.
cv::Mat& cameraFrame() {
    // Built on the first call, which both benchmarks make before their timed loops, so drawing is
    // not timed and both read the same pixels.
    static cv::Mat frame = [] {
        cv::Mat f = blankFrame({3264, 2448}, {110, 110, 105});
        f(cv::Rect(400, 150, 2460, 2200)).setTo(cv::Scalar(235, 235, 228));
        // The point is the code's top left corner. The sheet ends at x = 400 + 2460 = 2860, which
        // leaves 560 pixels for the code's width.
        placeCode(f, renderCode(bytesOf("https://vellora.example/forms/A-2026-000731"), 10),
                  cv::Point(2300, 300));
        return f;
    }();
    return frame;
}

void libraryDecoding(benchmark::State& state) {
    // Static, because the benchmark calls this function again for each repetition; the library is
    // loaded once and the function pointer stays valid.
    static vellora::testing::LoadedLibrary library("ZELK_QRCode");
    auto* decoding = library.symbol<decltype(ZELK_QRCode_Decoding)>("ZELK_QRCode_Decoding");
    QrImage image = asQrImage(cameraFrame());
    std::vector<QrSymbol> out(ZELK_QRCODE_MAX_SYMBOLS);
    for (auto _ : state) {
        const int32_t found = decoding(&image, out.data(), ZELK_QRCODE_MAX_SYMBOLS);
        // Exactly one symbol must come back, so a failed call, an empty result or an extra symbol
        // marks the run as an error.
        if (found != 1) state.SkipWithError("the code was not decoded");
        benchmark::DoNotOptimize(out.data());
    }
}

// The peer: what the library does, written inline with nothing around it.
void directZbar(benchmark::State& state) {
    const cv::Mat& frame = cameraFrame();
    for (auto _ : state) {
        // Created and destroyed in each pass, so the scanner's setup is part of the measured time.
        zbar::zbar_image_scanner_t* scanner = zbar::zbar_image_scanner_create();
        cv::Mat grey;
        cv::cvtColor(frame, grey, cv::COLOR_RGB2GRAY);
        zbar::zbar_image_t* image = zbar::zbar_image_create();
        zbar::zbar_image_set_format(image, zbar_fourcc('Y', '8', '0', '0'));
        zbar::zbar_image_set_size(image, grey.cols, grey.rows);
        // Y800 takes one byte per pixel, so the length is 3264 x 2448 = 7990272. The null handler
        // leaves the pixels owned by grey, which must outlive the scan.
        zbar::zbar_image_set_data(image, grey.data, grey.total(), nullptr);
        zbar::zbar_scan_image(scanner, image);
        int found = 0;
        const zbar::zbar_symbol_set_t* symbols = zbar::zbar_image_get_symbols(image);
        // The symbols belong to the image, so the walk has to end before the image is destroyed.
        for (const zbar::zbar_symbol_t* s = zbar::zbar_symbol_set_first_symbol(symbols);
             s != nullptr; s = zbar::zbar_symbol_next(s), ++found) {
            benchmark::DoNotOptimize(zbar::zbar_symbol_get_type(s));
            benchmark::DoNotOptimize(zbar::zbar_symbol_get_data(s));
            benchmark::DoNotOptimize(zbar::zbar_symbol_get_data_length(s));
            benchmark::DoNotOptimize(zbar::zbar_symbol_get_loc_x(s, found));
            benchmark::DoNotOptimize(zbar::zbar_symbol_get_loc_y(s, found));
        }
        if (found != 1) state.SkipWithError("the code was not decoded");
        zbar::zbar_image_set_data(image, nullptr, 0, nullptr);
        zbar::zbar_image_destroy(image);
        zbar::zbar_image_scanner_destroy(scanner);
    }
}

}  // namespace

BENCHMARK(libraryDecoding)
    ->Name("Decoding/ZELK_QRCode/3264x2448")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(9)
    ->MinTime(0.5);
// Same unit, clock, repetitions and minimum time as above, so the two results compare directly.
BENCHMARK(directZbar)
    ->Name("Decoding/cvtColor+zbar/3264x2448")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(9)
    ->MinTime(0.5);
