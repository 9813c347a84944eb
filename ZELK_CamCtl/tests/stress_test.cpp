// QueryFrame from several threads while frames arrive as fast as they can be
// decoded; run under ThreadSanitizer as well as in the normal suite.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "virtual_camera_fixture.h"

namespace camtest {
namespace {

TEST(Stress, QueryFrameWhileFramesArrive) {
    TempDir dir;
    VirtualCamera cam;
    cam.capabilities = {{"MJPG", 48, 32}};
    cam.source = writeCounterImages(dir, "counter", 16);
    cam.fps = 5000;
    installManifest(dir, {cam});
    CamApi api;
    ASSERT_EQ(api.openCamera(1), 1);

    constexpr int kReaders = 2;
    constexpr int kFramesEach = 300;
    std::atomic<bool> failed{false};
    std::atomic<int> torn{0};
    std::atomic<bool> done{false};
    std::vector<std::thread> readers;
    std::vector<int> distinct(kReaders, 0);
    for (int t = 0; t < kReaders; ++t) {
        readers.emplace_back([&, t] {
            std::vector<unsigned char> frame(48 * 32 * 3);
            int last = -1;
            int got = 0;
            const bool ok = waitFor([&] {
                int32_t w = 0, h = 0, len = 0;
                if (api.QueryFrame(frame.data(), &w, &h, &len) != 1) return false;
                if (w != 48 || h != 32 || len != 48 * 32 * 3) failed = true;
                // Each sample is one grey level: a frame mixing two was torn.
                for (unsigned char b : frame) {
                    if (std::abs(b - frame[0]) > 8) {
                        ++torn;
                        break;
                    }
                }
                const int index = counterIndex(frame[0]);
                if (index != last) ++distinct[t];
                last = index;
                return ++got >= kFramesEach;
            });
            if (!ok) failed = true;
        });
    }
    // Meanwhile the control thread flips the channel order back and forth
    // (grey frames look the same either way) and re-reads the status.
    std::thread toggler([&] {
        for (int i = 0; !done.load(); ++i) {
            api.BGR2RGB(i & 1);
            std::this_thread::yield();
        }
    });
    for (auto& r : readers) r.join();
    done = true;
    toggler.join();
    EXPECT_EQ(api.StopPreview(), 1);
    EXPECT_FALSE(failed.load());
    EXPECT_EQ(torn.load(), 0);
    for (int t = 0; t < kReaders; ++t) EXPECT_GT(distinct[t], 1) << "frames kept arriving";
}

// Start and stop over and over while the capture thread delivers: every
// teardown must end the stream before its buffers go.
TEST(Stress, StartStopCycles) {
    TempDir dir;
    VirtualCamera cam;
    cam.capabilities = {{"MJPG", 32, 16}, {"YUY2", 16, 8}};
    cam.colour = std::array<int, 3>{10, 20, 30};
    cam.fps = 2000;
    installManifest(dir, {cam});
    CamApi api;
    ASSERT_EQ(api.openCamera(1), 1);
    std::vector<unsigned char> frame(32 * 16 * 3);
    for (int i = 0; i < 40; ++i) {
        int32_t w = 0, h = 0, len = 0;
        api.QueryFrame(frame.data(), &w, &h, &len);
        ASSERT_EQ(api.StopPreview(), 1);
        ASSERT_EQ(api.StartPreview(0, i % 2), 1);
    }
    int32_t w = 0, h = 0, len = 0;
    EXPECT_FALSE(waitForQueriedFrame(api, w, h, len, frame.size()).empty());
    EXPECT_EQ(w, 16);  // the last start used entry 1
}

}  // namespace
}  // namespace camtest
