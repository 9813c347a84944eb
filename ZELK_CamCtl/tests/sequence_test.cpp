// Sequence cameras: which step each frame of the camera's clock shows, the
// last step held or the sequence repeated, and a stream stopped while its
// samples are still being made.
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "virtual/virtual_sequence.h"
#include "virtual/virtual_source.h"
#include "virtual_camera_fixture.h"

namespace zelk::camctl {
namespace {

struct TimelineRow {
    const char* name;
    double fps;
    std::vector<double> seconds;
    bool loop;
    std::string shown;  // the step of frames 0, 1, ... as digits
};

class Timeline : public ::testing::TestWithParam<TimelineRow> {};

std::vector<VirtualStep> stepsOf(const std::vector<double>& seconds,
                                 const std::vector<std::string>& images = {}) {
    std::vector<VirtualStep> steps;
    for (size_t i = 0; i < seconds.size(); ++i) {
        steps.push_back({i < images.size() ? images[i] : std::string(), seconds[i]});
    }
    return steps;
}

TEST_P(Timeline, MapsEachFrameToItsStep) {
    const TimelineRow& row = GetParam();
    const SequenceTimeline timeline(stepsOf(row.seconds), row.fps, row.loop);
    std::string shown;
    for (int64_t k = 0; k < static_cast<int64_t>(row.shown.size()); ++k) {
        shown += std::to_string(timeline.stepAt(k));
    }
    EXPECT_EQ(shown, row.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, Timeline,
    ::testing::Values(
        TimelineRow{"framesAreSecondsTimesFps", 10, {0.3, 0.1, 0.2}, false, "0001222222"},
        TimelineRow{"roundedToTheNearestFrame", 15, {0.2, 0.13, 0.05}, false, "0001122222"},
        TimelineRow{"aTooShortStepStillShowsOnce", 30, {0.001, 0.1}, false, "0111111"},
        TimelineRow{"theLastStepIsHeld", 4, {0.5, 0.25}, false, "0011111111"},
        TimelineRow{"loopStartsAgain", 4, {0.5, 0.25}, true, "0010010010"},
        TimelineRow{"oneStepLooped", 2, {1.5}, true, "0000000"},
        TimelineRow{"fractionalRate", 7.5, {0.4, 0.4}, false, "0001111111"}),
    [](const auto& info) { return std::string(info.param.name); });

// The grey-level counter images (image k at level 16 k) as a sequence;
// frame k's first YUY2 byte is its luma, which names the image.
struct Recorder {
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<int> images;

    SampleSink sink() {
        return [this](double, const uint8_t* data, int32_t length) {
            std::lock_guard<std::mutex> lock(mutex);
            images.push_back(length > 0 ? camtest::counterIndex(data[0]) : -1);
            arrived.notify_all();
        };
    }
    std::vector<int> waitFor(size_t count) {
        std::unique_lock<std::mutex> lock(mutex);
        arrived.wait(lock, [&] { return images.size() >= count; });
        return std::vector<int>(images.begin(), images.begin() + count);
    }
};

VirtualDevice sequenceCamera(const std::vector<std::string>& images,
                             const std::vector<double>& seconds, bool loop, int frames) {
    VirtualDevice d;
    d.name = "Sequence";
    d.path = "p";
    d.fps = 1000;
    d.capabilities = {{Subtype::YUY2, 8, 6}};
    d.sequence = stepsOf(seconds, images);
    d.loop = loop;
    d.frameLimit = frames;
    return d;
}

struct StreamRow {
    const char* name;
    std::vector<int> images;  // counter image of each step
    std::vector<double> seconds;
    bool loop;
    std::vector<int> delivered;  // the counter image of each frame
};

class SequenceStream : public ::testing::TestWithParam<StreamRow> {};

TEST_P(SequenceStream, DeliversEachStepForItsFrames) {
    const StreamRow& row = GetParam();
    camtest::TempDir dir;
    const std::string folder = camtest::writeCounterImages(dir, "steps", 12);
    std::vector<std::string> images;
    for (int i : row.images) {
        char name[32];
        std::snprintf(name, sizeof name, "/frame%02d.ppm", i);
        images.push_back(folder + name);
    }
    VirtualSource source(
        sequenceCamera(images, row.seconds, row.loop, static_cast<int>(row.delivered.size())));
    Recorder recorder;
    ASSERT_TRUE(source.startStreaming(recorder.sink()));
    const std::vector<int> got = recorder.waitFor(row.delivered.size());
    EXPECT_TRUE(source.stopStreaming());
    EXPECT_EQ(got, row.delivered);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, SequenceStream,
    ::testing::Values(
        StreamRow{"heldAfterTheLastStep",
                  {3, 7, 1},
                  {0.003, 0.001, 0.002},
                  false,
                  {3, 3, 3, 7, 1, 1, 1, 1, 1, 1, 1, 1}},
        StreamRow{"looped",
                  {3, 7, 1},
                  {0.003, 0.001, 0.002},
                  true,
                  {3, 3, 3, 7, 1, 1, 3, 3, 3, 7, 1, 1, 3, 3, 3}},
        StreamRow{
            "aStepShownAgainLater", {2, 5, 2}, {0.002, 0.002, 0.002}, false, {2, 2, 5, 5, 2, 2, 2}},
        // More steps than are prepared ahead, across the end of the sequence.
        StreamRow{"longerThanTheLookAhead",
                  {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
                  {0.001, 0.001, 0.001, 0.001, 0.001, 0.001, 0.001, 0.001, 0.001, 0.002},
                  true,
                  {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 9, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 9, 0, 1}},
        StreamRow{"aMissingImageIsGrey", {4, 99}, {0.002, 0.002}, false, {4, 4, 8, 8, 8}}),
    [](const auto& info) { return std::string(info.param.name); });

// Stopping ends the stream at once even while the worker still prepares the
// samples ahead (ten large steps); the ctest timeout turns a hang into a
// failure.
TEST(SequenceStream, StopsWhilePreparing) {
    camtest::TempDir dir;
    const std::string big = dir.file("big.ppm");
    camtest::writeImage(big, cv::Mat(1200, 1600, CV_8UC3, cv::Scalar(1, 2, 3)));
    VirtualDevice d =
        sequenceCamera(std::vector<std::string>(10, big), std::vector<double>(10, 0.001), true, 0);
    d.capabilities = {{Subtype::MJPG, 3264, 2448}};
    for (int round = 0; round < 3; ++round) {
        VirtualSource source(d);
        Recorder recorder;
        ASSERT_TRUE(source.setFormat(d.capabilities.front()));
        ASSERT_TRUE(source.startStreaming(recorder.sink()));
        if (round > 0) recorder.waitFor(static_cast<size_t>(round));
        EXPECT_TRUE(source.stopStreaming());
    }
}

}  // namespace
}  // namespace zelk::camctl
