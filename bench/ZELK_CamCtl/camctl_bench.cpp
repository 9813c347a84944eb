// Camera-library benchmarks at the largest usual frame, 3264 x 2448:
// YUY2 -> B, G, R (the dispatched kernel, and the 128-bit one alone) against
// cv::cvtColor(COLOR_YUV2BGR_YUY2); the MJPG sample
// path (BufferCB to the frame slot) against a bare tjDecompress2 of the same
// JPEG; ZELK_Camctl_QueryFrame through the built library against a memcpy.
#include <benchmark/benchmark.h>
#include <turbojpeg.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "ZELK_CamCtl.h"
#include "camera_library.h"
#include "loaded_library.h"
#include "ratio_reporter.h"
#include "sample_grabber_cb.h"
#include "virtual/virtual_frames.h"
#include "yuy2_convert.h"

using namespace zelk::camctl;

namespace {

// Three library paths are timed here, each against a plain peer: colour conversion, JPEG sample
// delivery, and copying out the current frame. The input scene and its two encoded forms are built
// once, on first request and ahead of the timed loops, then shared by the benchmarks. The
// frame-query pair is different: its fixture loads the built library and streams from a virtual
// camera described by a manifest it writes itself. main runs everything through one reporter and
// then pairs the results by benchmark name, so renaming a benchmark function means changing its
// strings there too.
constexpr int kWidth = 3264, kHeight = 2448;

// A busy document-like scene: gradients, text-like strokes, noise.
cv::Mat sceneImage() {
    cv::Mat img(kHeight, kWidth, CV_8UC3);
    // The upper bound is exclusive, so noise is 0 to 39 per channel. The gradient then adds at
    // most 179, 149 and 90, which puts the brightest possible value at 218 and keeps the noise
    // from being flattened at 255.
    cv::randu(img, 0, 40);
    for (int y = 0; y < kHeight; ++y) {
        auto* row = img.ptr<cv::Vec3b>(y);
        for (int x = 0; x < kWidth; ++x) {
            row[x] += cv::Vec3b(static_cast<uchar>(x * 180 / kWidth),
                                static_cast<uchar>(y * 150 / kHeight), 90);
        }
    }
    for (int i = 0; i < 400; ++i) {
        cv::putText(img, "Vellora document line",
                    {(i * 97) % (kWidth - 600), 40 + (i * 53) % (kHeight - 40)},
                    cv::FONT_HERSHEY_SIMPLEX, 1.2, cv::Scalar(20, 20, 20), 2);
    }
    return img;
}

// The function-local static is built by the first caller and lives until exit, so the references
// and raw pointers taken from it stay valid.
const cv::Mat& scene() {
    static const cv::Mat s = sceneImage();
    return s;
}

const std::vector<uint8_t>& yuy2Sample() {
    static const std::vector<uint8_t> s = encodeYuy2(scene());
    return s;
}

const std::vector<uint8_t>& jpegSample() {
    static const std::vector<uint8_t> s = encodeJpeg(scene(), 90);
    return s;
}

void BM_Yuy2ToBgr_Library(benchmark::State& state) {
    const auto& src = yuy2Sample();
    // 3264 x 2448 x 3 is 23,970,816 bytes. The vector is allocated and zero-filled before the
    // loop, so the first touch of its pages is not timed.
    std::vector<uint8_t> dst(static_cast<size_t>(kWidth) * kHeight * 3);
    for (auto _ : state) {
        convertYuy2ToBgr(src.data(), src.size(), kWidth, kHeight, dst.data());
        // Makes the result count as used, so that the compiler cannot drop the work being timed.
        benchmark::DoNotOptimize(dst.data());
    }
}

// The 128-bit kernel alone, as on a processor without AVX2.
void BM_Yuy2ToBgr_Library128(benchmark::State& state) {
    const auto& src = yuy2Sample();
    std::vector<uint8_t> dst(static_cast<size_t>(kWidth) * kHeight * 3);
    for (auto _ : state) {
        convertYuy2ToBgrWith(Yuy2Kernel::Simd128, src.data(), src.size(), kWidth, kHeight,
                             dst.data());
        benchmark::DoNotOptimize(dst.data());
    }
}

void BM_Yuy2ToBgr_CvtColor(benchmark::State& state) {
    // Wraps the shared sample without copying it. The Mat constructor takes a non-const pointer,
    // hence the cast; src is only read afterwards.
    const cv::Mat src(kHeight, kWidth, CV_8UC2, const_cast<uint8_t*>(yuy2Sample().data()));
    // Already has the size and type cvtColor produces, so the call reuses this buffer and no
    // allocation enters the timing.
    cv::Mat dst(kHeight, kWidth, CV_8UC3);
    for (auto _ : state) {
        cv::cvtColor(src, dst, cv::COLOR_YUV2BGR_YUY2);
        benchmark::DoNotOptimize(dst.data);
    }
}

// The same pair on one thread (cv::setNumThreads(1) holds for both), which a
// machine shared with other work measures more steadily.
void BM_Yuy2ToBgr_Library_OneThread(benchmark::State& state) {
    // The thread count is a process-wide setting. Without putting it back, the benchmarks that
    // follow would also run on one thread.
    const int threads = cv::getNumThreads();
    cv::setNumThreads(1);
    BM_Yuy2ToBgr_Library(state);
    cv::setNumThreads(threads);
}

void BM_Yuy2ToBgr_Library128_OneThread(benchmark::State& state) {
    const int threads = cv::getNumThreads();
    cv::setNumThreads(1);
    BM_Yuy2ToBgr_Library128(state);
    cv::setNumThreads(threads);
}

void BM_Yuy2ToBgr_CvtColor_OneThread(benchmark::State& state) {
    const int threads = cv::getNumThreads();
    cv::setNumThreads(1);
    BM_Yuy2ToBgr_CvtColor(state);
    cv::setNumThreads(threads);
}

// The library's receiver path as on the streaming thread: counter and drop
// rule, a decompressor per sample, header check, decode, slot copy under the
// lock. Time is per delivered frame (3264 wide delivers 3 of 4 samples).
void BM_MjpgSamplePath_Library(benchmark::State& state) {
    // The last argument replaces an existing value, including one left by QueryFixture, which
    // points the same variable at its own manifest.
    setenv("ZELK_CAMCTL_VIRTUAL", "/nonexistent/bench.json", 1);
    CameraLibrary lib;
    const CameraInitConfig config{1, 0, nullptr};
    lib.init(&config);
    // Forwards to the library's receiver and counts what reached it.
    struct Counting : FrameReceiver {
        explicit Counting(CameraLibrary& l) : lib(l) {}
        void receiveFrame(uint8_t* f, int32_t w, int32_t h, int32_t n) override {
            lib.receiveFrame(f, w, h, n);
            ++count;
        }
        CameraLibrary& lib;
        int64_t count = 0;
    } counting(lib);
    // Declared after counting, which is declared after lib: destruction runs in reverse, so
    // neither pointer nor reference outlives its target.
    CSampleGrabberCB receiver;
    receiver.setSize(kWidth, kHeight);
    receiver.setMediaKind(1);
    receiver.setReceiver(&counting);
    const auto& jpeg = jpegSample();
    int64_t delivered = 0;
    for (auto _ : state) {
        // Only delivered samples count: a dropped one is followed by the next.
        const int64_t before = counting.count;
        // The count is compared as soon as BufferCB returns, so this relies on delivery happening
        // inside the call. Dropped samples are sent within the same iteration, so their cost is
        // part of the time per delivered frame. After eight sends without a delivery the benchmark
        // ends with an error instead of looping forever.
        for (int tries = 0; counting.count == before; ++tries) {
            if (tries == 8) {
                state.SkipWithError("the sample is never delivered");
                return;
            }
            receiver.BufferCB(0.0, jpeg.data(), static_cast<int32_t>(jpeg.size()));
        }
        ++delivered;
    }
    state.counters["delivered"] = static_cast<double>(delivered);
}

void BM_MjpgSamplePath_BareDecompress(benchmark::State& state) {
    const auto& jpeg = jpegSample();
    std::vector<uint8_t> dst(static_cast<size_t>(kWidth) * kHeight * 3);
    // One handle serves all iterations, whereas the library path sets up a decompressor for each
    // sample; that setup is therefore part of the measured difference.
    tjhandle h = tjInitDecompress();
    for (auto _ : state) {
        // A pitch of 0 means tightly packed rows, here 3264 x 3 = 9792 bytes, which matches the
        // size of dst.
        tjDecompress2(h, jpeg.data(), jpeg.size(), dst.data(), kWidth, 0, kHeight, TJPF_BGR,
                      TJFLAG_FASTDCT);
        benchmark::DoNotOptimize(dst.data());
    }
    tjDestroy(h);
}

// Brings the built library to the point where a frame can be queried. The order matters: the
// manifest is written and the variable set before the library is loaded, and the preview starts
// only after init and both list calls.
struct QueryFixture {
    QueryFixture() {
        // The process id keeps runs going on at the same time out of each other's folder.
        dir = "/tmp/camctl-bench-" + std::to_string(getpid());
        std::string cmd = "mkdir -p " + dir;
        if (std::system(cmd.c_str()) != 0) std::abort();
        const std::string manifest = dir + "/manifest.json";
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the library can look for it.
        std::ofstream(manifest)
            << "{\"devices\": [{\"name\": \"Bench\", \"path\": \"usb#vid_0001&pid_0001#b\","
               " \"fps\": 30, \"frameLimit\": 1, \"colour\": [10, 200, 30],"
               " \"capabilities\": [{\"format\": \"MJPG\", \"width\": 3264, \"height\": 2448}]}]}";
        setenv("ZELK_CAMCTL_VIRTUAL", manifest.c_str(), 1);
        lib = std::make_unique<vellora::testing::LoadedLibrary>("ZELK_CamCtl");
        query = lib->symbol<decltype(ZELK_Camctl_QueryFrame)>("ZELK_Camctl_QueryFrame");
        const CameraInitConfig config{1, 0, nullptr};
        lib->symbol<decltype(ZELK_Camctl_Init)>("ZELK_Camctl_Init")(&config);
        // The manifest describes one device with one size, so four slots are ample and index 0 is
        // the one used below.
        DeviceRecord devs[4];
        lib->symbol<decltype(ZELK_Camctl_GetDeviceList)>("ZELK_Camctl_GetDeviceList")(devs, 4);
        ResolutionRecord res[4];
        lib->symbol<decltype(ZELK_Camctl_GetResolutionList)>("ZELK_Camctl_GetResolutionList")(
            0, res, 4);
        lib->symbol<decltype(ZELK_Camctl_StartPreview)>("ZELK_Camctl_StartPreview")(0, 0);
        frame.resize(static_cast<size_t>(kWidth) * kHeight * 3);
        int32_t w = 0, h = 0, len = 0;
        // Polls every 5 ms until a query returns 1. After 60 seconds it gives up quietly, and a
        // frame still missing then shows up as the "no frame" error in the benchmark.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (query(frame.data(), &w, &h, &len) != 1 && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    // The members are destroyed after this body, so the library is still loaded when the preview
    // is stopped.
    ~QueryFixture() {
        lib->symbol<decltype(ZELK_Camctl_StopPreview)>("ZELK_Camctl_StopPreview")();
        std::system(("rm -rf " + dir).c_str());
    }
    std::string dir;
    std::unique_ptr<vellora::testing::LoadedLibrary> lib;
    decltype(&ZELK_Camctl_QueryFrame) query = nullptr;
    std::vector<uint8_t> frame;
};

// Created on first use, so a run filtered to other benchmarks never loads the library or starts a
// preview. The destructor runs at process exit.
QueryFixture& queryFixture() {
    static QueryFixture f;
    return f;
}

void BM_QueryFrame_Library(benchmark::State& state) {
    QueryFixture& f = queryFixture();
    int32_t w = 0, h = 0, len = 0;
    for (auto _ : state) {
        if (f.query(f.frame.data(), &w, &h, &len) != 1) state.SkipWithError("no frame");
        benchmark::DoNotOptimize(f.frame.data());
    }
}

void BM_QueryFrame_Memcpy(benchmark::State& state) {
    // Both vectors are written in full on construction, so the loop measures copying alone, over
    // the same byte count as a queried frame.
    std::vector<uint8_t> src(static_cast<size_t>(kWidth) * kHeight * 3, 7);
    std::vector<uint8_t> dst(src.size());
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), src.size());
        benchmark::DoNotOptimize(dst.data());
    }
}

}  // namespace

// Wall time is used because the conversions may spread over several threads, whose work the main
// thread's CPU time would not show.
BENCHMARK(BM_Yuy2ToBgr_Library)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Yuy2ToBgr_Library128)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Yuy2ToBgr_CvtColor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Yuy2ToBgr_Library_OneThread)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Yuy2ToBgr_Library128_OneThread)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Yuy2ToBgr_CvtColor_OneThread)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MjpgSamplePath_Library)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MjpgSamplePath_BareDecompress)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_QueryFrame_Library)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_QueryFrame_Memcpy)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    vellora::bench::RatioReporter reporter;
    if (!vellora::bench::runBenchmarks(argc, argv, reporter)) return 1;
    // The last argument is the goal for the ratio: 1.0 asks the library to be no slower than its
    // peer, 1.10 allows ten percent more.
    reporter.printRatio("BM_Yuy2ToBgr_Library", "BM_Yuy2ToBgr_CvtColor", 1.0);
    reporter.printRatio("BM_Yuy2ToBgr_Library_OneThread", "BM_Yuy2ToBgr_CvtColor_OneThread", 1.0);
    // Without AVX2 (no goal: shown for comparison with the dispatched kernel).
    reporter.printRatio("BM_Yuy2ToBgr_Library128", "BM_Yuy2ToBgr_CvtColor");
    reporter.printRatio("BM_Yuy2ToBgr_Library128_OneThread", "BM_Yuy2ToBgr_CvtColor_OneThread");
    reporter.printRatio("BM_MjpgSamplePath_Library", "BM_MjpgSamplePath_BareDecompress", 1.10);
    reporter.printRatio("BM_QueryFrame_Library", "BM_QueryFrame_Memcpy", 1.10);
    return 0;
}
