// The frame path through the built library: drop rule, decoders, faulty
// samples, channel order, the frame slot and the one-shot pull of mode 2.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include <opencv2/core.hpp>

#include "virtual_camera_fixture.h"

namespace camtest {
namespace {

// What the frame callback saw; the callback is a plain function, so the
// record is global to the test program.
struct Delivered {
    // Guards the fields below, since the callback can add a frame while the test thread is
    // counting. A test must hold it when it reads the vectors directly.
    std::mutex mutex;
    std::vector<int> indexes;  // counterIndex of each frame's first byte
    std::vector<std::array<int, 3>> firstPixels;
    // These vectors grow together with the two above, so index i describes the same frame in all
    // of them.
    std::vector<int32_t> widths, heights, lengths;
    bool uniform = true;  // every byte of a frame within 8 of its first byte

    // The record outlives a single test, so a test clears it before opening the camera. Otherwise
    // frames from an earlier test would satisfy its wait at once.
    void clear() {
        std::lock_guard<std::mutex> lock(mutex);
        indexes.clear();
        firstPixels.clear();
        widths.clear();
        heights.clear();
        lengths.clear();
        uniform = true;
    }
    // Takes the lock itself, and std::mutex is not recursive, so it must not be called by a thread
    // that already holds the mutex.
    size_t count() {
        std::lock_guard<std::mutex> lock(mutex);
        return indexes.size();
    }
};
Delivered delivered;

int32_t recordFrame(unsigned char* frame, int32_t width, int32_t height, int32_t length) {
    std::lock_guard<std::mutex> lock(delivered.mutex);
    // Source images are uniform greys 16 levels apart, so the first byte is enough to tell which
    // image a frame came from: about 0 is image 0 and about 16 is image 1.
    delivered.indexes.push_back(counterIndex(frame[0]));
    delivered.firstPixels.push_back({frame[0], frame[1], frame[2]});
    delivered.widths.push_back(width);
    delivered.heights.push_back(height);
    delivered.lengths.push_back(length);
    // Check a sparse set of bytes: large frames stay cheap.
    const int64_t step = std::max<int64_t>(1, length / 4096);
    // A 64 x 48 frame has 9216 bytes and is checked at every second one. A 3264 x 2448 frame has
    // 23970816 bytes and a step of 5852, which leaves roughly 4100 checks.
    for (int64_t i = 0; i < length; i += step) {
        // The limit of 8 is half the distance between two grey levels. It forgives JPEG rounding
        // but exposes a frame made up of parts of two images.
        if (std::abs(frame[i] - frame[0]) > 8) delivered.uniform = false;
    }
    return 0;
}

// Differences between consecutive delivered sample indexes, the images
// cycling through `cycle` grey levels.
std::vector<int> steps(const std::vector<int>& indexes, int cycle) {
    std::vector<int> d;
    // Starting at 1 means that an empty or one-element list yields no steps.
    for (size_t i = 1; i < indexes.size(); ++i) {
        // Adding the cycle keeps the difference from going negative at the wrap: with 8 images,
        // going from 7 to 0 gives (0 - 7 + 8) % 8 = 1. Gaps are known only modulo the cycle, so a
        // loss of exactly eight samples would also read as 1.
        d.push_back((indexes[i] - indexes[i - 1] + cycle) % cycle);
    }
    return d;
}

struct DropRow {
    const char* name;
    int width, height;
    // Expected pattern of steps: 1 = next sample delivered, 2 = one dropped.
    int dropEvery;  // 0: none dropped; n: one of every n samples dropped
};

class DropRule : public ::testing::TestWithParam<DropRow> {};

TEST_P(DropRule, DeliversTheShareOfSamplesTheWidthAllows) {
    const DropRow row = GetParam();
    TempDir dir;
    VirtualCamera cam;
    cam.capabilities = {{"MJPG", row.width, row.height}};
    // Eight images keep the preparation of the large sizes short.
    cam.source = writeCounterImages(dir, "counter", 8);
    // The high rate keeps the wait for nine deliveries short, even where half of the samples are
    // dropped.
    cam.fps = 1000;
    installManifest(dir, {cam});
    delivered.clear();
    CamApi api;
    ASSERT_EQ(api.openCamera(1, recordFrame), 1);
    // Nine deliveries give eight steps. When one sample in four is dropped, samples 1, 2, 3, 5, 6,
    // 7, 9, 10 and 11 arrive and the steps are 1, 1, 2, 1, 1, 2, 1, 1, which holds the two skips
    // needed to measure their spacing.
    ASSERT_TRUE(waitFor([] { return delivered.count() >= 9; }));
    // The stop comes before the lock. The callback takes the same mutex, so a stop that waits for
    // a running callback could not finish while the test held it.
    api.StopPreview();

    std::lock_guard<std::mutex> lock(delivered.mutex);
    EXPECT_TRUE(delivered.uniform);
    const std::vector<int> d = steps(delivered.indexes, 8);
    // Index of the latest step of 2, or -1 while none has been seen. The first skip has no
    // predecessor to be measured against.
    int lastSkip = -1;
    for (size_t i = 0; i < d.size(); ++i) {
        if (row.dropEvery == 0) {
            ASSERT_EQ(d[i], 1) << "step " << i;
        } else if (row.dropEvery == 2) {
            // With half of the samples dropped, there is no step of 1 at all: samples 1, 3, 5 and
            // so on arrive.
            ASSERT_EQ(d[i], 2) << "step " << i;
        } else {
            ASSERT_TRUE(d[i] == 1 || d[i] == 2) << "step " << i;
            if (d[i] == 2) {
                // One drop in every four samples: three deliveries apart.
                if (lastSkip >= 0) {
                    EXPECT_EQ(static_cast<int>(i) - lastSkip, 3) << "step " << i;
                }
                lastSkip = static_cast<int>(i);
            }
        }
    }
    // Without this check, a stream that dropped nothing would pass the loop above with steps of 1.
    if (row.dropEvery == 4) {
        EXPECT_GE(lastSkip, 0) << "a quarter of the samples is dropped";
    }
    for (size_t i = 0; i < delivered.widths.size(); ++i) {
        EXPECT_EQ(delivered.widths[i], row.width);
        EXPECT_EQ(delivered.heights[i], row.height);
        // The length holds no row padding: delivered frames are packed at three bytes per pixel.
        EXPECT_EQ(delivered.lengths[i], row.width * row.height * 3);
    }
}

// The rule changes at a width of 3264: that width itself loses one sample in four, 4000 loses
// every other one, and the smaller widths lose none.
INSTANTIATE_TEST_SUITE_P(Widths, DropRule,
                         ::testing::Values(DropRow{"w3264", 3264, 2448, 4},
                                           DropRow{"w4000", 4000, 3000, 2},
                                           DropRow{"w2592", 2592, 1944, 0},
                                           DropRow{"w64", 64, 48, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The fault field is a key of the manifest's faults object. The tests give it the value 2, which
// damages every second sample.
struct FaultRow {
    const char* name;
    const char* format;
    const char* fault;
};

class FaultySamples : public ::testing::TestWithParam<FaultRow> {};

// Every second sample is damaged: only the good ones (even sample numbers)
// reach the callback.
TEST_P(FaultySamples, AreNotDelivered) {
    const FaultRow row = GetParam();
    TempDir dir;
    VirtualCamera cam;
    cam.capabilities = {{row.format, 64, 48}};
    // The number of images must be even. Then even samples keep meeting even images after the
    // wrap, and parity alone tells good from damaged.
    cam.source = writeCounterImages(dir, "counter", 16);
    cam.extra = std::string("\"faults\": {\"") + row.fault + "\": 2}";
    installManifest(dir, {cam});
    delivered.clear();
    CamApi api;
    ASSERT_EQ(api.openCamera(1, recordFrame), 1);
    ASSERT_TRUE(waitFor([] { return delivered.count() >= 8; }));
    api.StopPreview();
    std::lock_guard<std::mutex> lock(delivered.mutex);
    EXPECT_TRUE(delivered.uniform);
    for (int i : delivered.indexes) EXPECT_EQ(i % 2, 0) << "a damaged sample was delivered";
    // Steps of exactly 2 also show that no good sample was lost along with the damaged ones.
    for (int s : steps(delivered.indexes, 16)) EXPECT_EQ(s, 2);
}

// Mode 1 without a callback: the damaged samples never replace the slot.
TEST_P(FaultySamples, LeaveTheSlotUnchanged) {
    const FaultRow row = GetParam();
    TempDir dir;
    VirtualCamera cam;
    cam.capabilities = {{row.format, 64, 48}};
    // With two images and every second sample damaged, the good samples are grey 0 and the damaged
    // ones grey 16, so a wrong slot content is recognised by its colour.
    cam.source = writeCounterImages(dir, "counter", 2);  // grey 0, grey 16
    cam.extra = std::string("\"faults\": {\"") + row.fault + "\": 2}";
    installManifest(dir, {cam});
    CamApi api;
    ASSERT_EQ(api.openCamera(1), 1);
    std::vector<unsigned char> frame(64 * 48 * 3);
    int32_t w = 0, h = 0, len = 0;
    int seen = 0;
    ASSERT_TRUE(waitFor([&] {
        if (api.QueryFrame(frame.data(), &w, &h, &len) == 1) {
            EXPECT_EQ(counterIndex(frame[0]), 0) << "the slot holds only the good image";
            // The last byte is checked as well, since a partly overwritten slot could still begin
            // with the good image.
            EXPECT_EQ(counterIndex(frame[frame.size() - 1]), 0);
            ++seen;
        }
        // This counts successful queries, not distinct frames, as the same slot content may be
        // read several times. Many reads give a damaged sample a chance to show up between them.
        return seen >= 40;
    }));
}

// The short-sample fault is run for both formats because MJPG and YUY2 samples take different ways
// to three bytes per pixel.
INSTANTIATE_TEST_SUITE_P(Faults, FaultySamples,
                         ::testing::Values(FaultRow{"jpegOfWrongSize", "MJPG",
                                                    "wrongSizeJpegEvery"},
                                           FaultRow{"corruptJpeg", "MJPG", "corruptJpegEvery"},
                                           FaultRow{"truncatedJpeg", "MJPG", "truncatedJpegEvery"},
                                           FaultRow{"shortJpeg", "MJPG", "shortSampleEvery"},
                                           FaultRow{"shortYuy2", "YUY2", "shortSampleEvery"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Yuy2Frames, AreDeliveredAsThreeBytesPerPixel) {
    TempDir dir;
    VirtualCamera cam;
    // A row of 66 pixels takes 198 bytes, which is not a multiple of four. The expected 792 bytes
    // for four rows therefore prove that no padding was added, as padded rows would give 800.
    cam.capabilities = {{"YUY2", 66, 4}};
    cam.colour = std::array<int, 3>{90, 90, 90};
    installManifest(dir, {cam});
    delivered.clear();
    CamApi api;
    ASSERT_EQ(api.openCamera(1, recordFrame), 1);
    ASSERT_TRUE(waitFor([] { return delivered.count() >= 3; }));
    api.StopPreview();
    std::lock_guard<std::mutex> lock(delivered.mutex);
    EXPECT_EQ(delivered.widths[0], 66);
    EXPECT_EQ(delivered.heights[0], 4);
    EXPECT_EQ(delivered.lengths[0], 66 * 4 * 3);
    EXPECT_TRUE(delivered.uniform);
    // Grey should survive the colour conversion unchanged, and the tolerance of 3 covers its
    // rounding.
    EXPECT_NEAR(delivered.firstPixels[0][0], 90, 3);
    EXPECT_NEAR(delivered.firstPixels[0][1], 90, 3);
    EXPECT_NEAR(delivered.firstPixels[0][2], 90, 3);
}

// The flag is the raw value handed to BGR2RGB, and swapped is the effect expected from it. A flag
// of 7 switches the swap on while 0x100 does not, because its low byte is zero.
struct ColourRow {
    const char* name;
    const char* format;
    int32_t swapFlag;
    bool swapped;
    int32_t mode;
};

class ChannelOrder : public ::testing::TestWithParam<ColourRow> {};

// Pure blue arrives as B, G, R = 255, 0, 0 (within the few levels JPEG and
// YUY2 rounding allow) and as 0, 0, 255 once BGR2RGB is on.
TEST_P(ChannelOrder, PureBlue) {
    const ColourRow row = GetParam();
    TempDir dir;
    VirtualCamera cam;
    cam.capabilities = {{row.format, 32, 16}};
    cam.colour = std::array<int, 3>{255, 0, 0};
    installManifest(dir, {cam});
    CamApi api;
    // The channel order is set before the camera opens, so the first frame queried already has it.
    ASSERT_EQ(api.BGR2RGB(row.swapFlag), 1);
    ASSERT_EQ(api.openCamera(row.mode), 1);
    int32_t w = 0, h = 0, len = 0;
    // The extra 64 bytes leave room for rows longer than packed ones.
    std::vector<unsigned char> frame = waitForQueriedFrame(api, w, h, len, 32 * 16 * 3 + 64);
    ASSERT_FALSE(frame.empty());
    // Blue sits at offset 0 in B, G, R order and moves to offset 2 after the swap. Green stays in
    // the middle either way.
    const int high = row.swapped ? 2 : 0;
    const int low = row.swapped ? 0 : 2;
    // Confirms that whole rows are present before the loop derives the row length from len.
    ASSERT_GE(len, 32 * 16 * 3);
    for (int p = 0; p < 32 * 16; ++p) {
        // The row length comes from len, so one formula serves packed and padded frames. With 1536
        // bytes in 16 rows, a row is 96 bytes and pixel 33 lies at 96 + 3 = 99.
        const int at = (p / 32) * (len / 16) + (p % 32) * 3;  // rows may be padded in mode 2
        ASSERT_GE(frame[at + high], 240) << "pixel " << p;
        ASSERT_LE(frame[at + 1], 10) << "pixel " << p;
        ASSERT_LE(frame[at + low], 10) << "pixel " << p;
    }
}

INSTANTIATE_TEST_SUITE_P(Colours, ChannelOrder,
                         ::testing::Values(ColourRow{"mjpgBgr", "MJPG", 0, false, 1},
                                           ColourRow{"mjpgSwapped", "MJPG", 1, true, 1},
                                           ColourRow{"mjpgHighBitsOnlyIsNoSwap", "MJPG", 0x100,
                                                     false, 1},
                                           ColourRow{"yuy2Bgr", "YUY2", 0, false, 1},
                                           ColourRow{"yuy2Swapped", "YUY2", 7, true, 1},
                                           ColourRow{"pullMjpgBgr", "MJPG", 0, false, 2},
                                           ColourRow{"pullMjpgSwapped", "MJPG", 1, true, 2},
                                           ColourRow{"pullYuy2Swapped", "YUY2", 1, true, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// The expected length depends on the format as well as the size. YUY2 rows stay packed, so 34 x 6
// gives 612 bytes although a row of 102 is not a multiple of four. MJPG is pulled as a bitmap,
// where a row of 642 pixels grows from 1926 to 1928 bytes.
struct PullRow {
    const char* name;
    const char* format;
    int width, height;
    int32_t expectedLength;
};

class ModeTwo : public ::testing::TestWithParam<PullRow> {};

// The one-shot pull: every pull after a start returns the first sample, top
// row first, padded rows for bitmaps.
TEST_P(ModeTwo, PullsReturnTheSameImageTopRowFirst) {
    const PullRow row = GetParam();
    TempDir dir;
    // Two images alternating at a high rate: dark top / bright bottom, then
    // a uniform mid grey. Whichever comes first must come every time.
    const std::string folder = dir.file("pull");
    ::mkdir(folder.c_str(), 0700);
    // Different halves reveal the row order: an image handed over bottom row first would begin
    // with the bright value.
    cv::Mat split(row.height, row.width, CV_8UC3, cv::Scalar::all(20));
    split.rowRange(row.height / 2, row.height).setTo(cv::Scalar::all(230));
    writeImage(folder + "/a.ppm", split);
    writeImage(folder + "/b.ppm", cv::Mat(row.height, row.width, CV_8UC3, cv::Scalar::all(128)));
    VirtualCamera cam;
    cam.capabilities = {{row.format, row.width, row.height}};
    cam.source = folder;
    cam.fps = 1000;
    installManifest(dir, {cam});
    CamApi api;
    ASSERT_EQ(api.openCamera(2), 1);
    // The two buffers start with different fills, so they cannot compare equal unless both pulls
    // really wrote the image.
    std::vector<unsigned char> first(row.expectedLength + 64, 0),
        second(row.expectedLength + 64, 1);
    int32_t w = 0, h = 0, len = 0;
    // No polling here, unlike with the frame slot: the first pull after the start has to succeed
    // by itself.
    ASSERT_EQ(api.QueryFrame(first.data(), &w, &h, &len), 1);
    EXPECT_EQ(w, row.width);
    EXPECT_EQ(h, row.height);
    EXPECT_EQ(len, row.expectedLength);
    // At 1000 frames per second, about twenty samples go by, enough for both images to have been
    // current several times.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // let more samples pass
    ASSERT_EQ(api.QueryFrame(second.data(), &w, &h, &len), 1);
    ASSERT_EQ(len, row.expectedLength);
    EXPECT_TRUE(std::equal(first.begin(), first.begin() + len, second.begin()));
    // The first sample is image a: dark top row, bright bottom row.
    const int stride = row.expectedLength / row.height;
    EXPECT_NEAR(first[0], 20, 6);
    // The last row starts at the row length times the height less one. For the padded bitmap that
    // is 15424 / 8 = 1928 bytes per row and offset 13496.
    EXPECT_NEAR(first[static_cast<size_t>(stride) * (row.height - 1)], 230, 6);
    EXPECT_EQ(api.GetCameraStatus(), 4);
}

INSTANTIATE_TEST_SUITE_P(Formats, ModeTwo,
                         ::testing::Values(PullRow{"yuy2Packed", "YUY2", 34, 6, 34 * 6 * 3},
                                           PullRow{"mjpgBitmapPadded", "MJPG", 642, 8, 1928 * 8},
                                           PullRow{"mjpgBitmapAligned", "MJPG", 64, 8, 64 * 8 * 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ModeTwoPull, OutsideAPreviewSetsTheErrorFlag) {
    TempDir dir;
    VirtualCamera cam;
    cam.colour = std::array<int, 3>{1, 2, 3};
    installManifest(dir, {cam});
    CamApi api;
    ASSERT_EQ(api.openCamera(2), 1);
    api.StopPreview();
    std::vector<unsigned char> buf(64 * 48 * 3);
    int32_t w = 0, h = 0, len = 0;
    EXPECT_EQ(api.QueryFrame(buf.data(), &w, &h, &len), -1);
    // The failed pull changes the state: a plain stop leaves status 3, but the query afterwards
    // turns it into 2.
    EXPECT_EQ(api.GetCameraStatus(), 2);
}

TEST(ModeOneWithCallback, QueryTakesThePullPathAndFails) {
    TempDir dir;
    VirtualCamera cam;
    cam.colour = std::array<int, 3>{1, 2, 3};
    installManifest(dir, {cam});
    delivered.clear();
    CamApi api;
    ASSERT_EQ(api.openCamera(1, recordFrame), 1);
    // A frame has reached the callback by now, so the failing query below is not caused by a
    // stream that has yet to start.
    ASSERT_TRUE(waitFor([] { return delivered.count() >= 1; }));
    std::vector<unsigned char> buf(64 * 48 * 3);
    int32_t w = 0, h = 0, len = 0;
    // With a callback registered, mode 1 does not serve queries from the slot. The attempt also
    // raises the error status, although the preview was started and never stopped.
    EXPECT_EQ(api.QueryFrame(buf.data(), &w, &h, &len), -1);
    EXPECT_EQ(api.GetCameraStatus(), 2);
}

TEST(Stop, EndsTheStreamEvenWhenTheFirstRequestsDoNotComplete) {
    TempDir dir;
    VirtualCamera cam;
    cam.colour = std::array<int, 3>{1, 2, 3};
    // The fault makes the first two stop requests fail to complete, so a single attempt would
    // leave the stream running.
    cam.extra = "\"faults\": {\"stopRefusals\": 2}";
    installManifest(dir, {cam});
    delivered.clear();
    CamApi api;
    ASSERT_EQ(api.openCamera(1, recordFrame), 1);
    ASSERT_TRUE(waitFor([] { return delivered.count() >= 1; }));
    EXPECT_EQ(api.StopPreview(), 1);
    // The count is taken only after the stop has returned. Frames that arrive while it is still in
    // progress are allowed.
    const size_t after = delivered.count();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(delivered.count(), after) << "no frame after the stop returned";
    EXPECT_EQ(api.GetCameraStatus(), 3);
}

TEST(Stop, ThenStartAgainDeliversFromTheNewFormat) {
    TempDir dir;
    VirtualCamera cam;
    // The two formats differ in width, height and encoding, so a frame left over from the first
    // preview cannot pass for one of the second.
    cam.capabilities = {{"MJPG", 64, 48}, {"YUY2", 32, 8}};
    cam.colour = std::array<int, 3>{40, 80, 120};
    installManifest(dir, {cam});
    CamApi api;
    ASSERT_EQ(api.openCamera(1, nullptr, 0, 0), 1);
    int32_t w = 0, h = 0, len = 0;
    ASSERT_FALSE(waitForQueriedFrame(api, w, h, len, 64 * 48 * 3).empty());
    EXPECT_EQ(w, 64);
    api.StopPreview();
    // Starting again needs no new Init or listing: the stored lists still apply, and entry 1 is
    // YUY2 32 x 8.
    ASSERT_EQ(api.StartPreview(0, 1), 1);
    // The limit stays at the larger 9216 bytes, while the new frame needs 768.
    std::vector<unsigned char> frame = waitForQueriedFrame(api, w, h, len, 64 * 48 * 3);
    ASSERT_FALSE(frame.empty());
    EXPECT_EQ(w, 32);
    EXPECT_EQ(h, 8);
    EXPECT_EQ(len, 32 * 8 * 3);
    // Three different channel values also show that the B, G, R order is kept after the restart.
    EXPECT_NEAR(frame[0], 40, 6);
    EXPECT_NEAR(frame[1], 80, 6);
    EXPECT_NEAR(frame[2], 120, 6);
}

}  // namespace
}  // namespace camtest
