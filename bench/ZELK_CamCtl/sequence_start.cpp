// Time to the first frame of a virtual camera playing a sequence of 100
// different 3264 x 2448 images at MJPG 3264 x 2448, against a folder camera
// of the same images (every image prepared before its first frame), and the
// rate the sequence then keeps while its steps change every frame.
// Usage: camctl_sequence_start [images] (100 by default).
//    or: camctl_sequence_start <manifest> <width> <height>: the same for the
//        first device of a manifest (a sequence camera) at that MJPG size,
//        the rate taken over the whole sequence once.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "virtual/virtual_manifest.h"
#include "virtual/virtual_sequence.h"
#include "virtual/virtual_source.h"

using namespace zelk::camctl;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kWidth = 3264, kHeight = 2448;

struct Stream {
    std::mutex mutex;
    std::condition_variable arrived;
    int frames = 0;
    Clock::time_point first, last;
};

// Seconds to the first frame, and after it the frames per second over
// `frames` more; the stream is stopped afterwards.
std::pair<double, double> measure(const VirtualDevice& device, int frames) {
    VirtualSource source(device);
    Stream s;
    const Clock::time_point start = Clock::now();
    source.startStreaming([&](double, const uint8_t*, int32_t) {
        std::lock_guard<std::mutex> lock(s.mutex);
        const Clock::time_point now = Clock::now();
        if (s.frames++ == 0) s.first = now;
        s.last = now;
        s.arrived.notify_all();
    });
    std::unique_lock<std::mutex> lock(s.mutex);
    s.arrived.wait(lock, [&] { return s.frames >= frames + 1; });
    const double toFirst = std::chrono::duration<double>(s.first - start).count();
    const double rate = frames / std::chrono::duration<double>(s.last - s.first).count();
    lock.unlock();
    source.stopStreaming();
    return {toFirst, rate};
}

}  // namespace

int playManifest(const std::string& path, int width, int height) {
    std::vector<VirtualDevice> devices;
    std::string error;
    if (readVirtualManifest(path, devices, &error) != ManifestStatus::Read || devices.empty() ||
        devices[0].sequence.empty()) {
        std::fprintf(stderr, "%s: no sequence camera first (%s)\n", path.c_str(), error.c_str());
        return 1;
    }
    VirtualDevice device = devices[0];
    device.capabilities = {{Subtype::MJPG, width, height}};
    const SequenceTimeline timeline(device.sequence, device.fps, device.loop);
    const auto [toFirst, rate] = measure(device, static_cast<int>(timeline.frames()));
    std::printf(
        "%s at MJPG %d x %d: %zu steps, %lld frames at %.1f fps asked: first frame after "
        "%.3f s; %.1f frames/s over the sequence\n",
        path.c_str(), width, height, device.sequence.size(),
        static_cast<long long>(timeline.frames()), device.fps, toFirst, rate);
    return 0;
}

int main(int argc, char** argv) {
    if (argc == 4) return playManifest(argv[1], std::atoi(argv[2]), std::atoi(argv[3]));
    const int count = argc > 1 ? std::max(2, std::atoi(argv[1])) : 100;
    char folderName[] = "/tmp/camctl-sequence-XXXXXX";
    if (::mkdtemp(folderName) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string folderPath = folderName;
    std::printf("writing %d images of %d x %d ...\n", count, kWidth, kHeight);
    std::vector<VirtualStep> steps;
    for (int i = 0; i < count; ++i) {
        cv::Mat image(kHeight, kWidth, CV_8UC3, cv::Scalar(200, 205, 210));
        cv::randu(image(cv::Rect(0, 0, kWidth, 64)), 0, 255);
        cv::putText(image, "page " + std::to_string(i), {400, 1200}, cv::FONT_HERSHEY_SIMPLEX, 12,
                    cv::Scalar(20, 20, 20), 20);
        char name[32];
        std::snprintf(name, sizeof name, "/%03d.jpg", i);
        const std::string path = folderPath + name;
        if (!cv::imwrite(path, image, {cv::IMWRITE_JPEG_QUALITY, 92})) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
        steps.push_back({path, 1.0 / 15});  // one frame each at 15 fps
    }
    VirtualDevice device;
    device.name = "Sequence";
    device.path = "p";
    device.fps = 15;
    device.jpegQuality = 88;
    device.capabilities = {{Subtype::MJPG, kWidth, kHeight}};

    VirtualDevice sequence = device;
    sequence.sequence = steps;
    std::vector<double> firsts;
    for (int round = 0; round < 3; ++round) {
        const auto [toFirst, rate] = measure(sequence, 20);
        firsts.push_back(toFirst);
        std::printf(
            "sequence of %d: first frame after %.3f s; then %.1f frames/s (15 asked, "
            "a new step every frame)\n",
            count, toFirst, rate);
    }
    VirtualDevice folder = device;
    folder.source = folderPath;
    const auto [folderFirst, folderRate] = measure(folder, 20);
    std::printf("folder of %d: first frame after %.3f s; then %.1f frames/s\n", count, folderFirst,
                folderRate);
    std::sort(firsts.begin(), firsts.end());
    std::printf("ratio folder / sequence (median) time to first frame: %.1f\n",
                folderFirst / firsts[1]);
    for (const VirtualStep& step : steps) ::unlink(step.image.c_str());
    ::rmdir(folderPath.c_str());
    return 0;
}
