// Document detection and perspective crop on a synthetic 3264 x 2448 camera
// frame, each against a peer in the same run: ZELK_GetRectCornerPoint against
// the classic OpenCV document finder, ZELK_CutRequestedROI against a bare
// cv::warpPerspective of the same quad. Prints the ratios at the end. The demo
// camera's document scenes, when they are built, are measured too: each
// scaled to the camera's 3264 x 2448 R, G, B frames, detect modes 0 and 1.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <string>
#include <vector>

#include "ZELK_ImageProcessingMod.h"
#include "loaded_library.h"
#include "ratio_reporter.h"

namespace {

struct Exports {
    vellora::testing::LoadedLibrary lib{"ZELK_ImageProcessingMod"};
    decltype(&ZELK_GetRectCornerPoint) corners =
        lib.symbol<decltype(ZELK_GetRectCornerPoint)>("ZELK_GetRectCornerPoint");
    decltype(&ZELK_CutRequestedROI) cut =
        lib.symbol<decltype(ZELK_CutRequestedROI)>("ZELK_CutRequestedROI");
    static Exports& instance() {
        static Exports e;
        return e;
    }
};

// A sheet of 2400 x 1700 with lines of "text", turned by 8 degrees on a
// textured dark desk, with sensor noise.
struct Scene {
    cv::Mat frame;                   // R, G, B
    std::vector<cv::Point2f> sheet;  // top-left, top-right, bottom-right, bottom-left
    static const Scene& instance() {
        static const Scene s;
        return s;
    }

private:
    Scene() {
        const cv::Size size(3264, 2448);
        frame.create(size, CV_8UC3);
        cv::RNG rng(2024);
        rng.fill(frame, cv::RNG::UNIFORM, 25, 55);
        cv::GaussianBlur(frame, frame, cv::Size(0, 0), 3);
        const cv::Point2f centre(1632, 1224);
        const float r = 8.0f * static_cast<float>(CV_PI) / 180.0f;
        const float c = std::cos(r), s = std::sin(r);
        auto place = [&](float x, float y) {
            return centre + cv::Point2f(x * c - y * s, x * s + y * c);
        };
        sheet = {place(-1200, -850), place(1200, -850), place(1200, 850), place(-1200, 850)};
        std::vector<cv::Point> poly;
        for (const auto& p : sheet) poly.emplace_back(cvRound(p.x), cvRound(p.y));
        cv::fillConvexPoly(frame, poly, cv::Scalar(228, 224, 218), cv::LINE_AA);
        for (float y = -760; y < 760; y += 42) {
            for (float x = -1100; x < 1050; x += 160) {
                const float len = 60 + std::fmod(std::fabs(x * 7 + y * 3), 90.0f);
                cv::line(frame, place(x, y), place(x + len, y), cv::Scalar(40, 40, 45), 9,
                         cv::LINE_AA);
            }
        }
        cv::Mat noise(size, CV_16SC3);
        rng.fill(noise, cv::RNG::NORMAL, 0, 4);
        cv::Mat mixed;
        frame.convertTo(mixed, CV_16SC3);
        mixed += noise;
        mixed.convertTo(frame, CV_8UC3);
    }
};

void BM_GetRectCornerPoint(benchmark::State& state) {
    const Scene& scene = Scene::instance();
    cv::Mat input = scene.frame.clone();
    int16_t status = 0;
    for (auto _ : state) {
        CornerQuad quad;
        status = Exports::instance().corners(input.data, input.cols, input.rows, &quad, 0);
        benchmark::DoNotOptimize(quad);
    }
    state.counters["status"] = status;
}
BENCHMARK(BM_GetRectCornerPoint)->Unit(benchmark::kMillisecond)->UseRealTime();

// The demo camera's document scenes (page on desk, ID card, open book, QR
// sheet), read from $VELLORA_DEMO_SCENES or else the program directory's
// demo/camera/scenes/document; a scene that is not there is skipped.
const char* const kDemoScenes[] = {"1-page-on-desk", "2-id-card-specimen", "3-open-book",
                                   "4-qr-sheet"};

cv::Mat demoScene(int index) {
    std::string dir;
    if (const char* d = std::getenv("VELLORA_DEMO_SCENES")) {
        dir = d;
    } else if (const char* d = std::getenv("VELLORA_DIST_DIR")) {
        dir = std::string(d) + "/demo/camera/scenes/document";
    }
    const cv::Mat bgr = cv::imread(dir + "/" + kDemoScenes[index] + ".png", cv::IMREAD_COLOR);
    if (bgr.empty()) return cv::Mat();
    cv::Mat rgb, frame;
    cv::cvtColor(bgr, rgb, cv::COLOR_BGR2RGB);
    cv::resize(rgb, frame, cv::Size(3264, 2448), 0, 0, cv::INTER_LINEAR);
    return frame;
}

// Arguments: scene index, detect mode.
void BM_GetRectCornerPointDemoScene(benchmark::State& state) {
    cv::Mat input = demoScene(static_cast<int>(state.range(0)));
    if (input.empty()) {
        state.SkipWithError("demo scene not built");
        return;
    }
    const auto mode = static_cast<int32_t>(state.range(1));
    int16_t status = 0;
    for (auto _ : state) {
        CornerQuad quad;
        status = Exports::instance().corners(input.data, input.cols, input.rows, &quad, mode);
        benchmark::DoNotOptimize(quad);
    }
    state.SetLabel(kDemoScenes[state.range(0)]);
    state.counters["status"] = status;
}
BENCHMARK(BM_GetRectCornerPointDemoScene)
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Peer: grey, Gaussian blur, Canny, contours, polygon approximation, the
// largest four-point contour.
void BM_ClassicDocumentFinder(benchmark::State& state) {
    const Scene& scene = Scene::instance();
    int found = 0;
    for (auto _ : state) {
        cv::Mat grey, edges;
        cv::cvtColor(scene.frame, grey, cv::COLOR_RGB2GRAY);
        cv::GaussianBlur(grey, grey, cv::Size(5, 5), 0);
        cv::Canny(grey, edges, 75, 200);
        std::vector<std::vector<cv::Point>> contours;
        cv::findContours(edges, contours, cv::RETR_LIST, cv::CHAIN_APPROX_SIMPLE);
        double bestArea = 0;
        std::vector<cv::Point> best;
        for (const auto& contour : contours) {
            std::vector<cv::Point> approx;
            cv::approxPolyDP(contour, approx, 0.02 * cv::arcLength(contour, true), true);
            if (approx.size() != 4) continue;
            const double area = std::fabs(cv::contourArea(approx));
            if (area > bestArea) {
                bestArea = area;
                best = approx;
            }
        }
        found = static_cast<int>(best.size());
        benchmark::DoNotOptimize(best);
    }
    state.counters["corners"] = found;
}
BENCHMARK(BM_ClassicDocumentFinder)->Unit(benchmark::kMillisecond)->UseRealTime();

CornerQuad sheetQuad() {
    const auto& s = Scene::instance().sheet;
    CornerQuad q;
    const int slotOf[4] = {2, 0, 3, 1};  // outline order visits slots 2, 0, 3, 1
    for (int i = 0; i < 4; ++i) {
        q.q[2 * slotOf[i]] = static_cast<int32_t>(s[i].x);
        q.q[2 * slotOf[i] + 1] = static_cast<int32_t>(s[i].y);
    }
    return q;
}

void BM_CutRequestedROI(benchmark::State& state) {
    cv::Mat input = Scene::instance().frame.clone();
    std::vector<std::uint8_t> result(static_cast<std::size_t>(input.total()) * 3);
    int16_t status = 0;
    ImageBuffer out{result.data(), 0, 0};
    for (auto _ : state) {
        CornerQuad quad = sheetQuad();
        // The export exchanges the input's bytes in place; the byte order does
        // not change the work done, so the buffer is not restored.
        status = Exports::instance().cut(input.data, input.cols, input.rows, &out, &quad, 0, 0, 0,
                                         0, static_cast<int32_t>(state.range(0)));
        benchmark::DoNotOptimize(result.data());
    }
    state.counters["status"] = status;
    state.counters["width"] = out.width;
    state.counters["height"] = out.height;
}
BENCHMARK(BM_CutRequestedROI)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Peer: the bare warp of the same quad into an image of the same size.
void BM_WarpPerspective(benchmark::State& state) {
    const Scene& scene = Scene::instance();
    const auto& s = scene.sheet;
    const cv::Point2f tl(static_cast<int>(s[0].x), static_cast<int>(s[0].y));
    const cv::Point2f tr(static_cast<int>(s[1].x), static_cast<int>(s[1].y));
    const cv::Point2f br(static_cast<int>(s[2].x), static_cast<int>(s[2].y));
    const cv::Point2f bl(static_cast<int>(s[3].x), static_cast<int>(s[3].y));
    const int w = static_cast<int>(cv::norm(tr - tl));
    const int h = static_cast<int>(cv::norm(bl - tl));
    const cv::Point2f src[4] = {tl, tr, br, bl};
    const cv::Point2f dst[4] = {{0, 0}, {float(w), 0}, {float(w), float(h)}, {0, float(h)}};
    const cv::Mat m = cv::getPerspectiveTransform(src, dst);
    cv::Mat straight;
    for (auto _ : state) {
        cv::warpPerspective(scene.frame, straight, m, cv::Size(w, h), cv::INTER_LINEAR,
                            cv::BORDER_CONSTANT, cv::Scalar());
        benchmark::DoNotOptimize(straight.data);
    }
    state.counters["width"] = w;
    state.counters["height"] = h;
}
BENCHMARK(BM_WarpPerspective)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    Scene::instance();
    vellora::bench::RatioReporter reporter;
    if (!vellora::bench::runBenchmarks(argc, argv, reporter)) return 1;
    reporter.printRatio("BM_GetRectCornerPoint", "BM_ClassicDocumentFinder", 1.0);
    reporter.printRatio("BM_CutRequestedROI/0", "BM_WarpPerspective", 1.3);
    return 0;
}
