// The V4L2 backend against a scripted driver: format negotiation, the
// streaming loop (flagged buffers, EINTR/EAGAIN, padded rows, few buffers, a
// stream that cannot start or dies, an unplug), controls, node listing, and
// the camera status and one-shot mode that sit on top of them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/videodev2.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

#include "camera_library.h"
#include "jpeg_decoder.h"
#include "sample_grabber.h"
#include "v4l2/v4l2_backend.h"
#include "v4l2/v4l2_source.h"
#include "v4l2_allocation_count.h"
#include "v4l2_fake_kernel.h"
#include "virtual_camera_fixture.h"

namespace zelk::camctl {
namespace {

using camtest::FakeControl;
using camtest::FakeKernel;
using camtest::FakeNode;
using camtest::FakeStep;
using camtest::waitFor;

// Runs the V4L2 source, the sample grabber and the camera library against a FakeKernel, so no real
// device is needed. A test adds a node with its formats, pushes FakeSteps for the stream to meet,
// and then reads back what the node recorded, such as requeues, mappings, control writes and
// leftover script. Samples arrive while the test goes on, so tests wait with waitFor before they
// assert on them. Samples collects frames under a mutex, RunningYuyv bundles a started stream, and
// the V4l2Library fixture puts the whole library on top.
constexpr uint32_t kYuyv = V4L2_PIX_FMT_YUYV;
constexpr uint32_t kMjpg = V4L2_PIX_FMT_MJPEG;
const std::string kNode = "/fake/video0";

// A YUYV frame whose byte at (row y, column x) is seed + 16 y + x; the bytes
// of the row padding are 0xEE.
std::vector<uint8_t> yuyvFrame(uint32_t width, uint32_t height, uint32_t bytesPerLine,
                               uint8_t seed) {
    // The 0xEE fill covers the whole buffer first, so padding that leaks into a packed sample
    // shows up as a mismatch. For 4 x 2 pixels, 8 bytes per line and seed 1, row 0 holds 1 to 8
    // and row 1 holds 17 to 24.
    std::vector<uint8_t> f(static_cast<size_t>(bytesPerLine) * height, 0xEE);
    for (uint32_t y = 0; y < height; ++y) {
        // YUYV takes two bytes per pixel, hence width * 2 picture bytes in each row. Larger frames
        // wrap around at 256 through the cast.
        for (uint32_t x = 0; x < width * 2; ++x) {
            f[y * bytesPerLine + x] = static_cast<uint8_t>(seed + 16 * y + x);
        }
    }
    return f;
}

// Collects the samples a source hands on.
class Samples {
public:
    // The lambda keeps a pointer to this object, so the collector must outlive the stream it is
    // given to. It copies the bytes, which lets a test compare a sample after its buffer has gone
    // back to the driver.
    SampleSink sink() {
        return [this](double, const uint8_t* data, int32_t length) {
            std::lock_guard<std::mutex> lock(mutex_);
            got_.emplace_back(data, data + length);
        };
    }
    size_t count() {
        std::lock_guard<std::mutex> lock(mutex_);
        return got_.size();
    }
    // Returns a copy made under the lock, so the caller can compare it while more samples arrive.
    // An index not yet received throws std::out_of_range.
    std::vector<uint8_t> at(size_t i) {
        std::lock_guard<std::mutex> lock(mutex_);
        return got_.at(i);
    }

private:
    std::mutex mutex_;
    std::vector<std::vector<uint8_t>> got_;
};

// Yields null when the open fails; otherwise the descriptor goes to the source together with the
// kernel it came from.
std::unique_ptr<V4l2Source> openSource(const std::shared_ptr<FakeKernel>& kernel,
                                       const std::string& path = kNode) {
    const int fd = kernel->open(path.c_str(), O_RDWR);
    if (fd < 0) return nullptr;
    return std::make_unique<V4l2Source>(kernel, fd, path);
}

// A YUYV node of width x height, its format set and its stream running.
struct RunningYuyv {
    // The padding is set before the source is opened, so the format negotiation already meets the
    // longer rows.
    RunningYuyv(uint32_t width, uint32_t height, uint32_t rowPadding = 0) {
        FakeNode& n = kernel->addNode(kNode, {{kYuyv, {{width, height}}}});
        n.rowPadding = rowPadding;
        source = openSource(kernel);
        // The chain stops at the first step that fails and leaves ok false. Google Test's ASSERT
        // macros cannot be used in a constructor, so each test asserts ok itself.
        ok = source &&
             source->setFormat(
                 {Subtype::YUY2, static_cast<int32_t>(width), static_cast<int32_t>(height)}) &&
             source->startStreaming(samples.sink());
    }
    // The plain auto return type hands back a copy of what f returns, not a reference into the
    // node, and also allows an f that returns nothing.
    template <typename F>
    auto node(F f) {
        return kernel->with(kNode, f);
    }
    std::shared_ptr<FakeKernel> kernel = std::make_shared<FakeKernel>();
    Samples samples;
    // Declared after kernel and samples, so it is destroyed before them; the sink it runs points
    // into samples, and some tests end without stopping the stream.
    std::unique_ptr<V4l2Source> source;
    bool ok = false;
};

TEST(V4l2Formats, CapabilitiesAndNegotiation) {
    auto kernel = std::make_shared<FakeKernel>();
    // The three expected entries keep the driver's order: both MJPG sizes at index 0 and 1, then
    // the YUYV size at 2. H264 comes first here, so dropping it must not leave a gap.
    kernel->addNode(kNode, {{V4L2_PIX_FMT_H264, {{1920, 1080}}},
                            {kMjpg, {{1280, 720}, {640, 480}}},
                            {kYuyv, {{640, 480}}}});
    auto source = openSource(kernel);
    const std::vector<StreamCapability> caps = source->capabilities();
    ASSERT_EQ(caps.size(), 3u) << "H264 is not offered";
    EXPECT_EQ(caps[0].subtype, Subtype::MJPG);
    EXPECT_EQ(caps[0].width, 1280);
    EXPECT_EQ(caps[1].height, 480);
    EXPECT_EQ(caps[2].subtype, Subtype::YUY2);

    EXPECT_TRUE(source->setFormat({Subtype::MJPG, 640, 480}));
    StreamCapability now{};
    ASSERT_TRUE(source->getFormat(now));
    EXPECT_EQ(now.subtype, Subtype::MJPG);
    EXPECT_EQ(now.width, 640);
    // The driver answers with a size of its own: a refusal, not a silent change.
    EXPECT_FALSE(source->setFormat({Subtype::YUY2, 1280, 720}));
}

TEST(V4l2Stream, FlaggedBuffersAreRequeuedUnseen) {
    RunningYuyv s(4, 2);
    ASSERT_TRUE(s.ok);
    // The seeds differ, so finding c at index 1 proves that b was skipped and not merely delayed.
    const auto a = yuyvFrame(4, 2, 8, 1), b = yuyvFrame(4, 2, 8, 2), c = yuyvFrame(4, 2, 8, 3);
    s.kernel->push(
        kNode, {FakeStep::frame(a), FakeStep::frame(b, V4L2_BUF_FLAG_ERROR), FakeStep::frame(c)});
    // Waits for the samples and the requeues together: a sample may be counted before its buffer
    // is back with the driver, and the checks below read both lists.
    ASSERT_TRUE(waitFor([&] {
        return s.samples.count() == 2 && s.node([](FakeNode& n) { return n.requeued.size(); }) == 3;
    }));
    EXPECT_EQ(s.samples.at(0), a);
    EXPECT_EQ(s.samples.at(1), c);
    // The flagged buffer went back to the driver like the others.
    s.node([](FakeNode& n) { EXPECT_EQ(n.requeued, n.dequeued); });
    EXPECT_FALSE(s.source->streamFailed());
    EXPECT_TRUE(s.source->stopStreaming());
}

TEST(V4l2Stream, InterruptedAndEmptyWaitsAreRetried) {
    RunningYuyv s(4, 2);
    ASSERT_TRUE(s.ok);
    // These two EINTR answers belong to the dequeue call itself, on top of the scripted poll EINTR
    // and the EAGAIN. One frame has to come through all of them without the stream being marked
    // failed.
    s.node([](FakeNode& n) { n.failNext[VIDIOC_DQBUF] = {EINTR, EINTR}; });
    const auto a = yuyvFrame(4, 2, 8, 7);
    s.kernel->push(
        kNode, {FakeStep::pollError(EINTR), FakeStep::dequeueError(EAGAIN), FakeStep::frame(a)});
    ASSERT_TRUE(waitFor([&] { return s.samples.count() == 1; }));
    EXPECT_EQ(s.samples.at(0), a);
    EXPECT_FALSE(s.source->streamFailed());
}

TEST(V4l2Stream, PaddedYuyvRowsArePacked) {
    struct Row {
        const char* name;
        uint32_t width, height, padding;
    };
    // With a padding of 8, a 4-pixel row takes 8 picture bytes and 16 bytes per line. The padding
    // of 3 gives 15 bytes per line, so rows then start at odd offsets.
    const Row rows[] = {{"packed", 4, 3, 0}, {"paddedRows", 4, 3, 8}, {"oddPadding", 6, 2, 3}};
    for (const Row& r : rows) {
        RunningYuyv s(r.width, r.height, r.padding);
        ASSERT_TRUE(s.ok) << r.name;
        // For paddedRows bpl is 16 and the full frame 48 bytes. The cut one has 16 * 2 + 2 = 34
        // bytes, while its last row would need data up to byte 40.
        const uint32_t bpl = r.width * 2 + r.padding;
        const auto full = yuyvFrame(r.width, r.height, bpl, 5);
        // A sample that ends inside its last row is not handed on.
        const std::vector<uint8_t> cut(full.begin(), full.begin() + bpl * (r.height - 1) + 2);
        s.kernel->push(kNode, {FakeStep::frame(cut), FakeStep::frame(full)});
        // Two requeues mean that both the cut and the full frame have been dealt with, so a cut
        // sample that was wrongly handed on would be in the count by now.
        ASSERT_TRUE(waitFor([&] {
            return s.samples.count() >= 1 &&
                   s.node([](FakeNode& n) { return n.requeued.size(); }) == 2;
        })) << r.name;
        // Only padded rows need packing, and only there is the cut sample dropped. Without padding
        // it is handed on as it came, which makes two samples.
        ASSERT_EQ(s.samples.count(), r.padding == 0 ? 2u : 1u) << r.name;
        // The reference frame has the same seed but no padding. A byte's value depends on its row
        // and column and not on the line length, so the packed rows must match it exactly.
        EXPECT_EQ(s.samples.at(s.samples.count() - 1), yuyvFrame(r.width, r.height, r.width * 2, 5))
            << r.name;
    }
}

TEST(V4l2Stream, RunsWithTheBuffersTheDriverGrants) {
    struct Row {
        const char* name;
        unsigned granted;
        bool streams;
    };
    // Two buffers are the fewest with which a start is expected to succeed; a driver that grants a
    // single one makes startStreaming return false.
    const Row rows[] = {{"four", 4, true}, {"two", 2, true}, {"one", 1, false}};
    for (const Row& r : rows) {
        auto kernel = std::make_shared<FakeKernel>();
        kernel->addNode(kNode, {{kYuyv, {{4, 2}}}}).grantBuffers = r.granted;
        auto source = openSource(kernel);
        ASSERT_TRUE(source->setFormat({Subtype::YUY2, 4, 2}));
        Samples samples;
        ASSERT_EQ(source->startStreaming(samples.sink()), r.streams) << r.name;
        if (!r.streams) {
            // A refused start has to undo itself: the stream was never switched on, the driver
            // holds no buffers and every mapping has been removed.
            kernel->with(kNode, [&](FakeNode& n) {
                EXPECT_EQ(n.streamOns, 0) << r.name;
                EXPECT_TRUE(n.buffers.empty()) << r.name << ": buffers released";
                EXPECT_EQ(n.munmaps, n.mmaps) << r.name;
            });
            continue;
        }
        // More frames than buffers: each buffer is used again after its requeue.
        for (uint8_t k = 0; k < 6; ++k)
            kernel->push(kNode, {FakeStep::frame(yuyvFrame(4, 2, 8, k))});
        ASSERT_TRUE(waitFor([&] { return samples.count() == 6; })) << r.name;
        EXPECT_EQ(samples.at(5), yuyvFrame(4, 2, 8, 5)) << r.name;
        // The mappings stay in use while the stream runs, so the counts below are read only after
        // the stop.
        EXPECT_TRUE(source->stopStreaming());
        kernel->with(kNode, [&](FakeNode& n) {
            // One mapping per granted buffer, although six frames passed through: requeued buffers
            // are not mapped again.
            EXPECT_EQ(n.mmaps, static_cast<int>(r.granted)) << r.name;
            EXPECT_EQ(n.munmaps, n.mmaps) << r.name;
            EXPECT_TRUE(n.buffers.empty()) << r.name;
        });
    }
}

TEST(V4l2Stream, AStreamThatCannotStartReleasesItsBuffers) {
    auto kernel = std::make_shared<FakeKernel>();
    // The failure comes at the switch-on itself, the last step of a start, when buffers have
    // already been requested and mapped.
    kernel->addNode(kNode, {{kYuyv, {{4, 2}}}}).streamOnError = ENOSPC;
    auto source = openSource(kernel);
    ASSERT_TRUE(source->setFormat({Subtype::YUY2, 4, 2}));
    Samples samples;
    EXPECT_FALSE(source->startStreaming(samples.sink()));
    kernel->with(kNode, [](FakeNode& n) {
        EXPECT_FALSE(n.streaming);
        // Shows that there was something to release; without it, the next check would also pass
        // with 0 mappings and 0 unmappings.
        EXPECT_GT(n.mmaps, 0);
        EXPECT_EQ(n.munmaps, n.mmaps);
        EXPECT_TRUE(n.buffers.empty());
    });
}

TEST(V4l2Stream, AStreamThatDiesIsMarkedFailed) {
    struct Row {
        const char* name;
        FakeStep fault;
        // Set for the row whose frame is dequeued normally but whose buffer the driver then
        // refuses to take back.
        bool refuseRequeue;
    };
    const Row rows[] = {
        {"pollError", FakeStep::pollEvents(POLLERR), false},
        {"pollHangUp", FakeStep::pollEvents(POLLHUP), false},
        {"pollFails", FakeStep::pollError(EBADF), false},
        {"dequeueIo", FakeStep::dequeueError(EIO), false},
        {"unplugged", FakeStep::dequeueError(ENODEV), false},
        {"requeueRefused", FakeStep::frame(yuyvFrame(4, 2, 8, 2)), true},
    };
    for (const Row& r : rows) {
        RunningYuyv s(4, 2);
        ASSERT_TRUE(s.ok) << r.name;
        // A good frame first proves that the stream was running, so the failure seen later comes
        // from the fault and not from the start.
        s.kernel->push(kNode, {FakeStep::frame(yuyvFrame(4, 2, 8, 1))});
        ASSERT_TRUE(waitFor([&] { return s.samples.count() == 1; })) << r.name;
        if (r.refuseRequeue) s.node([](FakeNode& n) { n.failNext[VIDIOC_QBUF] = {EIO}; });
        s.kernel->push(kNode, {r.fault});
        ASSERT_TRUE(waitFor([&] { return s.source->streamFailed(); })) << r.name;
        // The loop has ended: a later frame is never dequeued.
        s.kernel->push(kNode, {FakeStep::frame(yuyvFrame(4, 2, 8, 9))});
        // Stopping still succeeds after the loop has ended by itself, and it comes before the
        // check that every mapping is gone.
        EXPECT_TRUE(s.source->stopStreaming());
        s.node([&](FakeNode& n) {
            // The one step left is the late frame, so the fault was consumed and nothing after it.
            EXPECT_EQ(n.script.size(), 1u) << r.name;
            EXPECT_EQ(n.munmaps, n.mmaps) << r.name;
        });
        // Two samples are allowed because the requeueRefused frame may reach the sink before its
        // requeue fails. The other faults bring no frame of their own.
        EXPECT_LE(s.samples.count(), 2u) << r.name;
        // A new start clears the mark.
        ASSERT_TRUE(s.source->startStreaming(s.samples.sink())) << r.name;
        EXPECT_FALSE(s.source->streamFailed()) << r.name;
    }
}

// Controls: the auto controls of focus, exposure and white balance, and
// controls the device lacks.
TEST(V4l2Controls, SetThroughTheDriver) {
    // Each control begins with minimum, maximum and step; the fifth number is its current value,
    // as the reading test below shows with 40 and 5000. The exposure mode ranges from
    // V4L2_EXPOSURE_AUTO (0) to V4L2_EXPOSURE_MANUAL (1), which leaves aperture priority (3)
    // outside.
    const std::map<uint32_t, FakeControl> controls = {
        {V4L2_CID_BRIGHTNESS, {-64, 64, 1, 0, 0}},
        {V4L2_CID_FOCUS_ABSOLUTE, {0, 250, 5, 0, 0}},  // no FOCUS_AUTO
        {V4L2_CID_WHITE_BALANCE_TEMPERATURE, {2800, 6500, 10, 4600, 4600}},
        {V4L2_CID_AUTO_WHITE_BALANCE, {0, 1, 1, 1, 1}},
        {V4L2_CID_EXPOSURE_ABSOLUTE, {1, 5000, 1, 156, 156}},
        // manual and full automatic only: no aperture priority
        {V4L2_CID_EXPOSURE_AUTO, {V4L2_EXPOSURE_AUTO, V4L2_EXPOSURE_MANUAL, 1, 0, 0}},
    };
    using Writes = std::vector<std::pair<uint32_t, int32_t>>;
    struct Row {
        const char* name;
        PropertySet set;
        // A flags value of 1 asks for automatic and 2 for manual. The property numbers depend on
        // the set: 0 is brightness, 7 white balance and 9 gain for video, while 2 is roll, 4
        // exposure and 6 focus for the camera.
        int32_t property, value, flags;
        bool accepted;
        Writes writes;
    };
    const PropertySet video = PropertySet::VideoProcAmp, camera = PropertySet::CameraControl;
    // The order of the writes counts, since the lists are compared element by element: a manual
    // request first switches the automatic control off and then writes the value. An automatic
    // request writes only the switch, so the 4000 of whiteBalanceAuto goes nowhere. Focus has no
    // switch here, so its manual row is a single write.
    const Row rows[] = {
        {"brightness", video, 0, 10, 2, true, {{V4L2_CID_BRIGHTNESS, 10}}},
        {"brightnessOutOfRange", video, 0, 100, 2, false, {}},
        {"gainMissing", video, 9, 1, 2, false, {}},
        {"focusAutoMissing", camera, 6, 100, 1, false, {}},
        {"focusManual", camera, 6, 100, 2, true, {{V4L2_CID_FOCUS_ABSOLUTE, 100}}},
        {"whiteBalanceAuto", video, 7, 4000, 1, true, {{V4L2_CID_AUTO_WHITE_BALANCE, 1}}},
        {"whiteBalanceManual",
         video,
         7,
         4000,
         2,
         true,
         {{V4L2_CID_AUTO_WHITE_BALANCE, 0}, {V4L2_CID_WHITE_BALANCE_TEMPERATURE, 4000}}},
        {"exposureAutoFallsBackToFull",
         camera,
         4,
         0,
         1,
         true,
         {{V4L2_CID_EXPOSURE_AUTO, V4L2_EXPOSURE_AUTO}}},
        {"exposureManual",
         camera,
         4,
         300,
         2,
         true,
         {{V4L2_CID_EXPOSURE_AUTO, V4L2_EXPOSURE_MANUAL}, {V4L2_CID_EXPOSURE_ABSOLUTE, 300}}},
        {"roll", camera, 2, 0, 2, false, {}},
    };
    for (const Row& r : rows) {
        // A new kernel for each row keeps the writes of one row out of the next one's list.
        auto kernel = std::make_shared<FakeKernel>();
        kernel->addNode(kNode, {{kYuyv, {{4, 2}}}}).controls = controls;
        auto source = openSource(kernel);
        EXPECT_EQ(source->set(r.set, r.property, r.value, r.flags), r.accepted) << r.name;
        // For refused rows the expected list is empty: a request must be turned down before
        // anything is written, not halfway through.
        kernel->with(kNode, [&](FakeNode& n) { EXPECT_EQ(n.controlWrites, r.writes) << r.name; });
    }
}

TEST(V4l2Controls, ReadThroughTheDriver) {
    auto kernel = std::make_shared<FakeKernel>();
    kernel->addNode(kNode, {{kYuyv, {{4, 2}}}}).controls = {
        {V4L2_CID_FOCUS_ABSOLUTE, {0, 250, 5, 10, 40}},
        {V4L2_CID_WHITE_BALANCE_TEMPERATURE, {2800, 6500, 10, 4600, 5000}},
        {V4L2_CID_AUTO_WHITE_BALANCE, {0, 1, 1, 1, 1}},
        {V4L2_CID_GAIN, {0, 255, 1, 0, 0, V4L2_CTRL_FLAG_DISABLED}},
    };
    auto source = openSource(kernel);
    PropertyRange range;
    int32_t value = 0, flags = 0;
    ASSERT_TRUE(source->getRange(PropertySet::CameraControl, 6, range));
    EXPECT_EQ(range.max, 250);
    EXPECT_EQ(range.step, 5);
    // capsFlags combines the same bits as the flags of a request: 2 is manual only, and 3, as for
    // white balance below, is automatic and manual together.
    EXPECT_EQ(range.capsFlags, 2) << "no automatic focus";
    ASSERT_TRUE(source->get(PropertySet::CameraControl, 6, value, flags));
    EXPECT_EQ(value, 40);
    EXPECT_EQ(flags, 2);
    ASSERT_TRUE(source->getRange(PropertySet::VideoProcAmp, 7, range));
    EXPECT_EQ(range.capsFlags, 3);
    ASSERT_TRUE(source->get(PropertySet::VideoProcAmp, 7, value, flags));
    // The current value, not the 4600 beside it. It is reported with flag 1 because the separate
    // automatic control stands at 1.
    EXPECT_EQ(value, 5000);
    EXPECT_EQ(flags, 1);
    // The gain control exists and has a range, but V4L2_CTRL_FLAG_DISABLED makes it count as
    // missing.
    EXPECT_FALSE(source->getRange(PropertySet::VideoProcAmp, 9, range)) << "disabled gain";
    EXPECT_FALSE(source->get(PropertySet::VideoProcAmp, 0, value, flags)) << "no brightness";
}

// MJPG decoded to bitmaps for the one-shot pull: only the kept sample is
// decoded, and a grabber nobody reads from decodes nothing.
TEST(OneShotGrabber, DecodesOnlyTheSampleItKeeps) {
    std::vector<uint8_t> jpeg;
    ASSERT_TRUE(cv::imencode(".jpg", cv::Mat(6, 8, CV_8UC3, cv::Scalar(10, 20, 30)), jpeg));
    const auto n = static_cast<int32_t>(jpeg.size());

    SampleGrabber oneShot;
    // Asking for RGB24 while connecting MJPG is what forces a decode; decodedSamples counts how
    // often that happens.
    oneShot.setMediaType(Subtype::RGB24);
    ASSERT_TRUE(oneShot.connect(Subtype::MJPG, 8, 6));
    oneShot.setBufferSamples(true);
    oneShot.setOneShot(true);
    // A false result tells the caller to stop the stream. Later samples get the same answer and
    // are not decoded, so the count stays at 1 after three calls.
    EXPECT_FALSE(oneShot.onSample(0.0, jpeg.data(), n)) << "its sample is taken";
    EXPECT_FALSE(oneShot.onSample(0.1, jpeg.data(), n));
    EXPECT_FALSE(oneShot.onSample(0.2, jpeg.data(), n));
    EXPECT_EQ(oneShot.decodedSamples(), 1);
    EXPECT_EQ(oneShot.currentBufferSize(), bitmapStride(8) * 6);

    SampleGrabber idle;
    idle.setMediaType(Subtype::RGB24);
    ASSERT_TRUE(idle.connect(Subtype::MJPG, 8, 6));
    // Neither buffering nor one-shot is set here, so the grabber lets the stream go on but has no
    // reason to decode.
    EXPECT_TRUE(idle.onSample(0.0, jpeg.data(), n));
    EXPECT_EQ(idle.decodedSamples(), 0);
}

// The library over V4L2 nodes of a scripted driver, listed from a fixture
// /dev folder (no sysfs ids).
class V4l2Library : public ::testing::Test {
protected:
    void SetUp() override {
        devDir = dir.path() + "/dev";
        std::filesystem::create_directories(devDir);
        // The sys folder stays empty, so no USB ids can be found for a node and its device path
        // says "unknown".
        std::filesystem::create_directories(dir.path() + "/sys");
    }
    // The environment belongs to the whole process, so a debug switch left on would carry over to
    // the next test. TearDown also runs when an ASSERT has ended the test early.
    void TearDown() override { unsetenv("ZELK_CAMCTL_DEBUG"); }

    // A node has to exist twice under the same path: as an empty file, for the folder listing to
    // find, and in the fake kernel, which answers the open and the calls that follow.
    std::string addNode(const std::string& name, std::vector<camtest::FakeFormat> formats) {
        const std::string path = devDir + "/" + name;
        std::ofstream(path) << "";
        kernel->addNode(path, std::move(formats));
        return path;
    }
    // The factory captures copies of the paths and a shared pointer to the kernel, so it refers to
    // nothing local when the library calls it. Mode 1 streams continuously and mode 2 is one-shot.
    CameraLibrary& library(int32_t mode) {
        auto kernelRef = kernel;
        const std::string devRoot = devDir, sysRoot = dir.path() + "/sys";
        lib = std::make_unique<CameraLibrary>([kernelRef, devRoot, sysRoot] {
            return std::make_unique<V4l2Backend>(devRoot, sysRoot, kernelRef);
        });
        const CameraInitConfig config{mode, 0, nullptr};
        lib->init(&config);
        return *lib;
    }
    // Lists devices and the resolutions of device 0 and starts entry 0.
    int32_t open(CameraLibrary& l) {
        // The codes -100 and -101 show which listing came back empty and cannot be mistaken for
        // the 1 of a successful start.
        DeviceRecord devices[kMaxDevices];
        ResolutionRecord resolutions[kMaxResolutions];
        if (l.getDeviceList(devices, kMaxDevices) < 1) return -100;
        if (l.getResolutionList(0, resolutions, kMaxResolutions) < 1) return -101;
        return l.startPreview(0, 0);
    }
    bool frameArrives(CameraLibrary& l) {
        // Room for 24 bytes, which is one 4 x 2 frame at three bytes per pixel; nodes with larger
        // frames need a buffer of their own.
        std::vector<uint8_t> out(4 * 2 * 3);
        int32_t w = 0, h = 0, len = 0;
        return waitFor([&] { return l.queryFrame(out.data(), &w, &h, &len) == 1; });
    }

    camtest::TempDir dir;
    std::string devDir;
    std::shared_ptr<FakeKernel> kernel = std::make_shared<FakeKernel>();
    // Declared last, so the library is destroyed before the kernel and the folder that its backend
    // works on.
    std::unique_ptr<CameraLibrary> lib;
};

TEST_F(V4l2Library, AStreamThatCannotStartShowsAsError) {
    const std::string node = addNode("video0", {{kYuyv, {{4, 2}}}});
    kernel->with(node, [](FakeNode& n) { n.streamOnError = ENOSPC; });
    CameraLibrary& l = library(1);
    setenv("ZELK_CAMCTL_DEBUG", "1", 1);
    testing::internal::CaptureStderr();
    // The start reports 1 even though the stream could not be switched on; the failure shows only
    // in the status, which is 2 for an error and 4 for a running camera.
    EXPECT_EQ(open(l), 1);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(l.cameraStatus(), 2);
    EXPECT_NE(log.find(node + " VIDIOC_STREAMON: " + std::strerror(ENOSPC)), std::string::npos)
        << log;
    // The error stays until a start succeeds.
    EXPECT_EQ(l.stopPreview(), 1);
    EXPECT_EQ(l.cameraStatus(), 2);
    kernel->with(node, [](FakeNode& n) { n.streamOnError = 0; });
    EXPECT_EQ(l.startPreview(0, 0), 1);
    EXPECT_EQ(l.cameraStatus(), 4);
}

TEST_F(V4l2Library, AStreamThatDiesShowsAsError) {
    const std::string node = addNode("video0", {{kYuyv, {{4, 2}}}});
    CameraLibrary& l = library(1);
    ASSERT_EQ(open(l), 1);
    kernel->push(node, {FakeStep::frame(yuyvFrame(4, 2, 8, 1))});
    ASSERT_TRUE(frameArrives(l));
    EXPECT_EQ(l.cameraStatus(), 4);
    setenv("ZELK_CAMCTL_DEBUG", "1", 1);
    testing::internal::CaptureStderr();
    kernel->push(node, {FakeStep::dequeueError(EIO)});
    // The fault is met by the running stream and not by this call, so the status has to be polled.
    EXPECT_TRUE(waitFor([&] { return l.cameraStatus() == 2; }));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find(node + " stream ended: VIDIOC_DQBUF"), std::string::npos) << log;
    EXPECT_EQ(l.stopPreview(), 1);
    EXPECT_EQ(l.cameraStatus(), 2);
    EXPECT_EQ(l.startPreview(0, 0), 1);
    EXPECT_EQ(l.cameraStatus(), 4);
}

TEST_F(V4l2Library, AnUnpluggedCameraIsGoneAndItsStreamFailed) {
    const std::string node = addNode("video0", {{kYuyv, {{4, 2}}}});
    CameraLibrary& l = library(1);
    ASSERT_EQ(open(l), 1);
    kernel->push(node, {FakeStep::frame(yuyvFrame(4, 2, 8, 1))});
    ASSERT_TRUE(frameArrives(l));
    // The node goes away before the second frame is pushed, so that frame can only meet a missing
    // device.
    kernel->with(node, [](FakeNode& n) { n.present = false; });
    kernel->push(node, {FakeStep::frame(yuyvFrame(4, 2, 8, 2))});
    // Status 1 means the device is gone. It takes precedence here over the state of the stream
    // that was started on it.
    EXPECT_EQ(l.cameraStatus(), 1);
    // The stream meets the unplug (VIDIOC_DQBUF answers ENODEV) ...
    ASSERT_TRUE(waitFor(
        [&] { return kernel->with(node, [](FakeNode& n) { return n.callsWhileGone; }) > 0; }));
    // ... and, plugged back in, the dead stream shows until the next start.
    kernel->with(node, [](FakeNode& n) { n.present = true; });
    EXPECT_TRUE(waitFor([&] { return l.cameraStatus() == 2; }));
}

TEST_F(V4l2Library, OneShotModeStopsTheStreamAfterItsSample) {
    const std::string node = addNode("video0", {{kYuyv, {{4, 2}}}});
    CameraLibrary& l = library(2);
    ASSERT_EQ(open(l), 1);
    kernel->push(node,
                 {FakeStep::frame(yuyvFrame(4, 2, 8, 1)), FakeStep::frame(yuyvFrame(4, 2, 8, 2)),
                  FakeStep::frame(yuyvFrame(4, 2, 8, 3))});
    std::vector<uint8_t> first(4 * 2 * 3), second(4 * 2 * 3);
    int32_t w = 0, h = 0, len = 0;
    // No polling here, unlike in mode 1: the one-shot query itself waits for the sample and
    // returns it from a single call.
    ASSERT_EQ(l.queryFrame(first.data(), &w, &h, &len), 1);
    EXPECT_EQ(len, 4 * 2 * 3);
    // The device stopped by itself, before any stop request, after one frame.
    ASSERT_TRUE(
        waitFor([&] { return kernel->with(node, [](FakeNode& n) { return n.streamOffs; }) == 1; }));
    kernel->with(node, [](FakeNode& n) {
        // Three frames were offered; one was taken and two are still in the script, so the stream
        // ended because of the sample and not for lack of frames.
        EXPECT_EQ(n.dequeued.size(), 1u);
        EXPECT_EQ(n.script.size(), 2u);
    });
    EXPECT_EQ(l.cameraStatus(), 4) << "an ended one-shot stream is no failure";
    // A second query repeats the kept frame, since the stream has stopped and can bring no other.
    ASSERT_EQ(l.queryFrame(second.data(), &w, &h, &len), 1);
    EXPECT_EQ(second, first);
}

TEST_F(V4l2Library, RepeatedOneShotPullsReuseTheirBuffers) {
    const uint32_t w = 64, h = 48;
    const std::string node = addNode("video0", {{kYuyv, {{w, h}}}});
    CameraLibrary& l = library(2);
    ASSERT_EQ(open(l), 1);
    kernel->push(node, {FakeStep::frame(yuyvFrame(w, h, w * 2, 1))});
    std::vector<uint8_t> first(w * h * 3), again(w * h * 3);
    int32_t width = 0, height = 0, len = 0;
    ASSERT_EQ(l.queryFrame(first.data(), &width, &height, &len), 1);
    // The stream must have stopped before counting starts, or its own allocations could be counted
    // as well. The first query, which may set up buffers, is left outside for the same reason.
    ASSERT_TRUE(
        waitFor([&] { return kernel->with(node, [](FakeNode& n) { return n.streamOffs; }) == 1; }));
    // The limit is 64 * 48 * 2 = 6144 bytes. A decoded frame takes 64 * 48 * 3 = 9216, so a new
    // buffer for either kind would be noticed.
    camtest::countAllocationsFrom(w * h * 2);  // the size of one YUY2 sample
    for (int k = 0; k < 3; ++k) {
        ASSERT_EQ(l.queryFrame(again.data(), &width, &height, &len), 1);
        EXPECT_EQ(again, first);
    }
    EXPECT_EQ(camtest::stopCountingAllocations(), 0);
}

TEST_F(V4l2Library, OneNodesPathIsNoPrefixOfAnothers) {
    addNode("video1", {{kYuyv, {{4, 2}}}});
    addNode("video10", {{kMjpg, {{8, 6}, {16, 12}}}});
    CameraLibrary& l = library(1);
    DeviceRecord devices[kMaxDevices];
    ResolutionRecord resolutions[kMaxResolutions];
    ASSERT_EQ(l.getDeviceList(devices, kMaxDevices), 2);
    // The closing # keeps the two paths apart: ".../video1" begins ".../video10", but
    // ".../video1#" does not begin ".../video10#". A mix-up would show in the resolution counts of
    // 1 and 2 below.
    EXPECT_EQ(std::string(devices[0].devicePath), "v4l2#unknown#" + devDir + "/video1#");
    EXPECT_EQ(l.getResolutionList(0, resolutions, kMaxResolutions), 1);
    // Format code 2 stands for YUY2, and 1, as on the other node, for MJPG.
    EXPECT_EQ(resolutions[0].format, 2);
    EXPECT_EQ(l.getResolutionList(1, resolutions, kMaxResolutions), 2);
    EXPECT_EQ(resolutions[0].format, 1);
}

TEST_F(V4l2Library, NodesThatCannotBeOpenedAreLogged) {
    const std::string denied = addNode("video0", {{kYuyv, {{4, 2}}}});
    addNode("video1", {{kYuyv, {{4, 2}}}});
    kernel->with(denied, [](FakeNode& n) { n.openError = EACCES; });
    CameraLibrary& l = library(1);
    DeviceRecord devices[kMaxDevices];
    setenv("ZELK_CAMCTL_DEBUG", "1", 1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(l.getDeviceList(devices, kMaxDevices), 1);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find(denied + " cannot be opened: " + std::strerror(EACCES)), std::string::npos)
        << log;
    // The refused node leaves no gap: video1 takes index 0 in the list.
    EXPECT_NE(std::string(devices[0].devicePath).find("/video1#"), std::string::npos);
}

TEST_F(V4l2Library, AMissingAutoFocusIsRefused) {
    const std::string node = addNode("video0", {{kYuyv, {{4, 2}}}});
    kernel->with(node, [](FakeNode& n) {
        n.controls[V4L2_CID_FOCUS_ABSOLUTE] = {0, 250, 5, 0, 30};
    });
    CameraLibrary& l = library(1);
    ASSERT_EQ(open(l), 1);
    // The last two numbers are the value and the flags, here 100 with automatic focus. The same
    // value is accepted once the flags ask for manual.
    PropertyRecord record{0, 0, 0, 0, 100, 1};
    EXPECT_EQ(l.cameraProperty(true, 6, &record), -16);
    record = PropertyRecord{0, 0, 0, 0, 100, 2};
    EXPECT_EQ(l.cameraProperty(true, 6, &record), 1);
    PropertyRecord read{};
    ASSERT_EQ(l.cameraProperty(false, 6, &read), 1);
    // The value has changed from the 30 the node started with, so the manual write reached the
    // driver and the refused one did no lasting harm.
    EXPECT_EQ(read.value, 100);
    EXPECT_EQ(read.flags, 2);
    EXPECT_EQ(l.videoProperty(true, 0, &record), -17) << "no brightness control";
}

}  // namespace
}  // namespace zelk::camctl
