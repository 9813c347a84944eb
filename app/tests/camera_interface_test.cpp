// CCameraInterface against the built camera library copies, driven by virtual
// cameras, and against stand-ins that lack one export each.
#include <gtest/gtest.h>

#include <QImage>
#include <QSemaphore>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <opencv2/core.hpp>

#include "CCameraInterface.h"
#include "virtual_camera_fixture.h"

// Readable failure output for Qt strings (found by argument lookup).
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& list, std::ostream* os) {
    *os << '{' << list.join(QStringLiteral(", ")).toStdString() << '}';
}

namespace {

using camtest::Capability;
using camtest::VirtualCamera;

QString distDir() {
    return QString::fromLocal8Bit(std::getenv("VELLORA_DIST_DIR"));
}

// Decoded camera samples differ from their source by rounding only.
constexpr int kRounding = 3;

bool near(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) <= kRounding &&
           std::abs(qGreen(a) - qGreen(b)) <= kRounding &&
           std::abs(qBlue(a) - qBlue(b)) <= kRounding;
}

// Fetches frames until one arrives; null when none comes before the deadline.
QImage* waitForFrame(CCameraInterface& camera) {
    QImage* frame = nullptr;
    camtest::waitFor([&] { return (frame = camera.CurrentFrame()) != nullptr; },
                     std::chrono::seconds(30));
    return frame;
}

VirtualCamera solidCamera(const std::string& path, std::vector<Capability> caps,
                          std::array<int, 3> bgr) {
    VirtualCamera c;
    c.name = "Camera " + path;
    c.path = "usb#vid_1d6b&pid_0102#" + path + "#/dev/video-" + path + "#";
    c.capabilities = std::move(caps);
    c.colour = bgr;
    return c;
}

// Loaded, initialised and listed: ready for Resolutions and Start.
struct OpenedCamera {
    explicit OpenedCamera(CCameraInterface::Role role = CCameraInterface::Role::MainCamera)
        : camera(distDir()) {
        loaded = camera.Load(role);
        if (loaded == CCameraInterface::Loaded) {
            camera.Initialise();
            names = camera.DeviceNames();
        }
    }
    ~OpenedCamera() {
        if (camera.Running()) camera.Stop();
    }
    CCameraInterface camera;
    int loaded = 0;
    QStringList names;
};

TEST(CCameraInterface, LoadsEachRoleFromTheProgramDirectoryOnly) {
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    for (const auto role : {CCameraInterface::Role::MainCamera, CCameraInterface::Role::FaceCamera,
                            CCameraInterface::Role::ViceCamera}) {
        CCameraInterface missing(empty.path());
        EXPECT_EQ(missing.Load(role), CCameraInterface::LibraryMissing);
        // Nothing bound: every operation reports failure and stays idle.
        EXPECT_EQ(missing.Initialise(), -1);
        EXPECT_TRUE(missing.DeviceNames().isEmpty());
        EXPECT_TRUE(missing.Resolutions(0).isEmpty());
        EXPECT_EQ(missing.Start(0, 64, 48, 1), -1);
        EXPECT_EQ(missing.Stop(), -1);
        EXPECT_EQ(missing.CurrentFrame(), nullptr);
        EXPECT_EQ(missing.RequestPhoto(), -1);
        int value = 77;
        EXPECT_EQ(missing.GetVideoProperty(0, nullptr, nullptr, nullptr, &value, nullptr), -1);
        EXPECT_EQ(value, 77);

        CCameraInterface present(distDir());
        EXPECT_EQ(present.Load(role), CCameraInterface::Loaded);
        EXPECT_EQ(present.Initialise(), 1);
    }
    EXPECT_EQ(CCameraInterface::LibraryPath(distDir(), CCameraInterface::Role::FaceCamera),
              distDir() + "/ZELK_CamCtlExt.so");
    EXPECT_EQ(CCameraInterface::LibraryPath(distDir(), CCameraInterface::Role::ViceCamera),
              distDir() + "/ZELK_CamCtl_Vice.so");
}

// A stand-in without one export: the load stops there with that export's
// code, and what was resolved before it stays usable.
TEST(CCameraInterface, MissingExportGivesItsLoadCode) {
    struct Case {
        const char* dir;
        int code;
        bool devicesUsable;
    };
    const Case cases[] = {
        {FAKE_CAMCTL_NO_INIT_DIR, CCameraInterface::MissingInit, false},
        {FAKE_CAMCTL_NO_QUERY_FRAME_DIR, CCameraInterface::MissingQueryFrame, true},
        {FAKE_CAMCTL_NO_BGR2RGB_DIR, CCameraInterface::MissingBGR2RGB, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dir);
        CCameraInterface camera(QString::fromUtf8(c.dir));
        EXPECT_EQ(camera.Load(false), c.code);
        const QStringList names = camera.DeviceNames();
        EXPECT_EQ(names, c.devicesUsable ? QStringList{"Stand-in Camera"} : QStringList{});
        EXPECT_EQ(camera.Initialise(), c.code == CCameraInterface::MissingInit ? -1 : 1);
    }
    EXPECT_EQ(CCameraInterface::MissingQueryFrame, -9);
    EXPECT_EQ(CCameraInterface::MissingBGR2RGB, -14);
}

TEST(CCameraInterface, ResolutionListIsUniqueInLibraryOrderAndFirstLargestWins) {
    camtest::TempDir dir;
    // 1280 × 720 and 960 × 960 have the same area: the first stays the largest.
    VirtualCamera mixed = solidCamera("mixed",
                                      {{"MJPG", 640, 480},
                                       {"YUY2", 1280, 720},
                                       {"MJPG", 1280, 720},
                                       {"YUY2", 640, 480},
                                       {"MJPG", 960, 960},
                                       {"RGB24", 320, 240}},
                                      {10, 20, 30});
    VirtualCamera none = solidCamera("none", {}, {10, 20, 30});
    camtest::installManifest(dir, {mixed, none});

    OpenedCamera opened;
    ASSERT_EQ(opened.loaded, CCameraInterface::Loaded);
    ASSERT_EQ(opened.names, (QStringList{"Camera mixed", "Camera none"}));
    CCameraInterface& camera = opened.camera;

    EXPECT_EQ(camera.Resolutions(0), (QStringList{"640*480", "1280*720", "960*960", "320*240"}));
    EXPECT_EQ(camera.ResolutionCount(), 6);
    EXPECT_EQ(camera.Formats(), (QStringList{"MJPG", "YUY2"}));
    int w = 0, h = 0;
    camera.LargestResolution(&w, &h);
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);

    // A size or format the table does not hold is refused before the library.
    EXPECT_EQ(camera.Start(0, 800, 600, 1), -1);
    EXPECT_EQ(camera.Start(0, 320, 240, 2), -1);
    EXPECT_FALSE(camera.Running());
    EXPECT_EQ(camera.CurrentDevice(), -1);

    // The YUY2 entry of the duplicate size is found by its format.
    ASSERT_GT(camera.Start(0, 1280, 720, 2), 0);
    EXPECT_TRUE(camera.Running());
    EXPECT_EQ(camera.CurrentDevice(), 0);
    QImage* frame = waitForFrame(camera);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->size(), QSize(1280, 720));
    EXPECT_GT(camera.Stop(), 0);
    EXPECT_FALSE(camera.Running());
    EXPECT_EQ(camera.CurrentFrame(), nullptr);

    // A camera without formats: nothing listed, and the largest is reset.
    EXPECT_TRUE(camera.Resolutions(1).isEmpty());
    EXPECT_TRUE(camera.Formats().isEmpty());
    camera.LargestResolution(&w, &h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
}

// The library writes each frame into the 40 MiB buffer without knowing its
// size, so a resolution whose frame would not fit is never started.
TEST(CCameraInterface, ResolutionTooLargeForTheFrameBufferIsNotStarted) {
    camtest::TempDir dir;
    // 4864 × 2880 × 3 bytes is just over 40 MiB; 4800 × 2912 × 3 just under.
    camtest::installManifest(
        dir, {solidCamera("large", {{"YUY2", 4864, 2880}, {"YUY2", 4800, 2912}}, {10, 20, 30})});
    OpenedCamera opened;
    ASSERT_EQ(opened.loaded, CCameraInterface::Loaded);
    CCameraInterface& camera = opened.camera;
    ASSERT_EQ(camera.Resolutions(0).size(), 2);

    EXPECT_EQ(camera.Start(0, 4864, 2880, 2), -1);
    EXPECT_FALSE(camera.Running());
    EXPECT_EQ(camera.CurrentDevice(), -1);

    ASSERT_GT(camera.Start(0, 4800, 2912, 2), 0);
    QImage* frame = waitForFrame(camera);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->size(), QSize(4800, 2912));
}

// 1282 pixels make 3846-byte packed rows, two bytes short of the image's
// 4-byte aligned rows: a block copy would drift by two bytes per row. The
// pattern is grey (exact through YUY2 but for rounding) and neighbouring
// pixels differ by 7, far beyond that rounding.
TEST(CCameraInterface, OddRowLengthArrivesWithoutShear) {
    constexpr int kWidth = 1282, kHeight = 24;
    camtest::TempDir dir;
    cv::Mat pattern(kHeight, kWidth, CV_8UC3);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            pattern.at<cv::Vec3b>(y, x) = cv::Vec3b::all(uint8_t((x * 7 + y * 29) % 256));
    camtest::writeImage(dir.file("pattern.ppm"), pattern);
    VirtualCamera cam = solidCamera("odd", {{"YUY2", kWidth, kHeight}}, {0, 0, 0});
    cam.colour.reset();
    cam.source = "pattern.ppm";
    camtest::installManifest(dir, {cam});

    OpenedCamera opened;
    ASSERT_EQ(opened.loaded, CCameraInterface::Loaded);
    CCameraInterface& camera = opened.camera;
    ASSERT_EQ(camera.Resolutions(0), QStringList{"1282*24"});
    ASSERT_GT(camera.Start(0, kWidth, kHeight, 2), 0);
    const QImage* frame = waitForFrame(camera);
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->format(), QImage::Format_RGB888);
    ASSERT_EQ(frame->size(), QSize(kWidth, kHeight));
    ASSERT_GT(frame->bytesPerLine(), kWidth * 3);  // the image's rows are padded

    for (int y = 0; y < kHeight; ++y) {
        const uchar* row = frame->constScanLine(y);
        int wrong = 0;
        for (int x = 0; x < kWidth * 3; ++x)
            if (std::abs(row[x] - pattern.at<cv::Vec3b>(y, x / 3)[0]) > kRounding) ++wrong;
        EXPECT_EQ(wrong, 0) << "row " << y;
    }
}

TEST(CCameraInterface, PhotoRequestDeliversTheNextFrameWhichLaterFramesLeaveAlone) {
    camtest::TempDir dir;
    camtest::installManifest(dir, {solidCamera("photo", {{"YUY2", 40, 30}}, {30, 120, 220})});

    OpenedCamera opened;
    ASSERT_EQ(opened.loaded, CCameraInterface::Loaded);
    CCameraInterface& camera = opened.camera;
    std::vector<std::unique_ptr<QImage>> photos;
    QObject::connect(&camera, &CCameraInterface::OnTakePhoto,
                     [&](QImage* image) { photos.emplace_back(image); });
    camera.Resolutions(0);

    // Requested while stopped: no frame is fetched, and the start drops it.
    EXPECT_EQ(camera.RequestPhoto(), 1);
    EXPECT_EQ(camera.CurrentFrame(), nullptr);
    ASSERT_GT(camera.Start(0, 40, 30, 2), 0);
    EXPECT_FALSE(camera.PhotoPending());
    ASSERT_NE(waitForFrame(camera), nullptr);
    EXPECT_TRUE(photos.empty());

    EXPECT_EQ(camera.RequestPhoto(), 1);
    QImage* frame = waitForFrame(camera);
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(photos.size(), 1u);
    const QImage& photo = *photos.front();
    EXPECT_EQ(photo, *frame);
    // The photo shares the frame's pixels: nothing is copied to hand it on.
    EXPECT_EQ(photo.constBits(), frame->constBits());
    EXPECT_TRUE(near(photo.pixel(5, 5), qRgb(220, 120, 30)));

    // Later frames bring no photo, and neither they nor writing into the
    // current frame change the photo.
    ASSERT_NE(waitForFrame(camera), nullptr);
    EXPECT_NE(photo.constBits(), camera.LastFrame().constBits());
    frame = waitForFrame(camera);
    ASSERT_NE(frame, nullptr);
    frame->fill(Qt::black);
    EXPECT_EQ(photos.size(), 1u);
    EXPECT_TRUE(near(photo.pixel(39, 29), qRgb(220, 120, 30)));

    // A request that a stop overtakes is dropped.
    EXPECT_EQ(camera.RequestPhoto(), 1);
    EXPECT_GT(camera.Stop(), 0);
    EXPECT_FALSE(camera.PhotoPending());
}

// A camera started with counter images: each frame is one grey level, which
// names its sample (counterIndex).
struct CounterCamera {
    explicit CounterCamera(int width = 48, int height = 36) {
        camtest::VirtualCamera cam;
        cam.name = "Counter Camera";
        cam.capabilities = {{"YUY2", width, height}};
        cam.source = camtest::writeCounterImages(dir, "counter", 12);
        cam.fps = 200;
        camtest::installManifest(dir, {cam});
        opened = std::make_unique<OpenedCamera>();
        if (opened->loaded != CCameraInterface::Loaded || opened->names.isEmpty()) return;
        opened->camera.Resolutions(0);
        started = opened->camera.Start(0, width, height, 2) > 0;
    }
    CCameraInterface& camera() { return opened->camera; }
    camtest::TempDir dir;
    std::unique_ptr<OpenedCamera> opened;
    bool started = false;
};

// Counts FrameReady where it is sent (the camera thread): this test program
// runs no event loop.
struct ReadyCounter {
    explicit ReadyCounter(CCameraInterface& camera) {
        QObject::connect(
            &camera, &CCameraInterface::FrameReady, &camera, [this] { ++count; },
            Qt::DirectConnection);
    }
    std::atomic<int> count{0};
};

// Requests one frame and takes it once it is ready (a fetch that found no
// frame is asked for again); no other fetch is on its way afterwards.
bool fetchOne(CCameraInterface& camera, QImage* prepared = nullptr) {
    const auto half = [](const QImage& frame) { return frame.scaled(frame.size() / 2); };
    for (int attempt = 0; attempt < 60; ++attempt) {
        if (!camtest::waitFor([&] { return camera.RequestFrame(half); })) return false;
        if (camtest::waitFor([&] { return camera.TakeFrame(prepared); },
                             std::chrono::milliseconds(500)))
            return true;
    }
    return false;
}

// A frame is fetched and prepared on the camera thread; while one is on its
// way no other is asked for, and a frame nobody took is replaced by the next
// one, announced once.
TEST(CCameraInterface, RequestedFramesNeverQueueUp) {
    CounterCamera counter;
    ASSERT_TRUE(counter.started);
    CCameraInterface& camera = counter.camera();
    ASSERT_TRUE(fetchOne(camera));  // the stream delivers

    ReadyCounter ready(camera);
    QSemaphore entered, release;
    std::atomic<int> prepares{0};
    const auto held = [&](const QImage& frame) {
        ++prepares;
        entered.release();
        release.acquire();
        return frame.scaled(frame.size() / 2);
    };
    ASSERT_TRUE(camtest::waitFor([&] { return camera.RequestFrame(held); }));
    ASSERT_TRUE(entered.tryAcquire(1, 30000));
    // Still on its way: further requests ask for nothing.
    EXPECT_FALSE(camera.RequestFrame(held));
    EXPECT_FALSE(camera.RequestFrame(held));
    EXPECT_FALSE(camera.TakeFrame());
    release.release();
    ASSERT_TRUE(camtest::waitFor([&] { return ready.count == 1; }));

    // A second frame before the first is taken replaces it, unannounced.
    ASSERT_TRUE(camtest::waitFor([&] {
        if (camera.FramesReplaced() > 0) return true;
        if (camera.RequestFrame(held)) {
            entered.tryAcquire(1, 30000);
            release.release();
        }
        return false;
    }));
    EXPECT_EQ(camera.FramesReplaced(), 1u);
    EXPECT_EQ(ready.count, 1);
    EXPECT_EQ(prepares, 2);

    QImage prepared;
    ASSERT_TRUE(camera.TakeFrame(&prepared));
    EXPECT_EQ(prepared.size(), QSize(24, 18));
    EXPECT_EQ(camera.LastFrame().size(), QSize(48, 36));
    EXPECT_EQ(prepared.pixel(3, 3), camera.LastFrame().scaled(24, 18).pixel(3, 3));
    EXPECT_FALSE(camera.TakeFrame());
}

// A photo asked for while a frame is on its way comes from the frame asked
// for after it, as the same pixels the preview gets.
TEST(CCameraInterface, PhotoComesFromAFrameRequestedAfterIt) {
    CounterCamera counter;
    ASSERT_TRUE(counter.started);
    CCameraInterface& camera = counter.camera();
    std::vector<std::unique_ptr<QImage>> photos;
    QObject::connect(&camera, &CCameraInterface::OnTakePhoto,
                     [&](QImage* image) { photos.emplace_back(image); });
    ASSERT_TRUE(fetchOne(camera));

    QSemaphore entered, release;
    ASSERT_TRUE(camtest::waitFor([&] {
        return camera.RequestFrame([&](const QImage& frame) {
            entered.release();
            release.acquire();
            return frame;
        });
    }));
    ASSERT_TRUE(entered.tryAcquire(1, 30000));
    EXPECT_EQ(camera.RequestPhoto(), 1);
    release.release();
    ASSERT_TRUE(camtest::waitFor([&] { return camera.TakeFrame(); }));
    EXPECT_TRUE(photos.empty());
    EXPECT_TRUE(camera.PhotoPending());

    ASSERT_TRUE(fetchOne(camera));
    ASSERT_EQ(photos.size(), 1u);
    EXPECT_FALSE(camera.PhotoPending());
    EXPECT_EQ(photos.front()->constBits(), camera.LastFrame().constBits());
}

// Frames are recycled only once nobody holds them: frames kept aside keep
// their pixels while many more are fetched; a stop drops the frame nobody
// took.
TEST(CCameraInterface, HeldFramesAreNeverWrittenAgain) {
    CounterCamera counter;
    ASSERT_TRUE(counter.started);
    CCameraInterface& camera = counter.camera();
    // Frames of four different samples kept aside (a rewrite would show as
    // another sample's grey), then many more frames fetched while they are
    // held.
    std::vector<QImage> kept, copies;
    std::vector<int> samples;
    for (int i = 0; i < 400 && kept.size() < 4; ++i) {
        ASSERT_TRUE(fetchOne(camera));
        const int sample = camtest::counterIndex(qRed(camera.LastFrame().pixel(10, 10)));
        if (std::find(samples.begin(), samples.end(), sample) != samples.end()) continue;
        samples.push_back(sample);
        kept.push_back(camera.LastFrame());
        copies.push_back(camera.LastFrame().copy());
    }
    ASSERT_EQ(kept.size(), 4u);
    for (int i = 0; i < 30; ++i) ASSERT_TRUE(fetchOne(camera));
    for (size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(kept[i], copies[i]) << "frame " << i;

    ReadyCounter ready(camera);
    ASSERT_TRUE(camtest::waitFor([&] { return camera.RequestFrame(); }));
    ASSERT_TRUE(camtest::waitFor([&] { return ready.count > 0; }));
    EXPECT_GT(camera.Stop(), 0);
    EXPECT_FALSE(camera.TakeFrame());
    EXPECT_FALSE(camera.RequestFrame());
}

// Each role loads its own copy of the library: both start (a shared copy
// would refuse the second start while previewing) with their own tables and
// deliver their own camera's frames.
TEST(CCameraInterface, MainAndFaceCamerasKeepSeparateState) {
    camtest::TempDir dir;
    camtest::installManifest(
        dir, {solidCamera("doc", {{"YUY2", 32, 16}}, {40, 60, 200}),
              solidCamera("face", {{"YUY2", 320, 240}, {"MJPG", 48, 20}}, {200, 60, 40})});

    OpenedCamera main(CCameraInterface::Role::MainCamera);
    OpenedCamera face(CCameraInterface::Role::FaceCamera);
    ASSERT_EQ(main.loaded, CCameraInterface::Loaded);
    ASSERT_EQ(face.loaded, CCameraInterface::Loaded);
    ASSERT_EQ(main.camera.Resolutions(0), QStringList{"32*16"});
    ASSERT_EQ(face.camera.Resolutions(1), (QStringList{"320*240", "48*20"}));
    ASSERT_GT(main.camera.Start(0, 32, 16, 2), 0);
    ASSERT_GT(face.camera.Start(1, 48, 20, 1), 0);
    EXPECT_EQ(main.camera.CurrentDevice(), 0);
    EXPECT_EQ(face.camera.CurrentDevice(), 1);

    const QImage* mainFrame = waitForFrame(main.camera);
    const QImage* faceFrame = waitForFrame(face.camera);
    ASSERT_NE(mainFrame, nullptr);
    ASSERT_NE(faceFrame, nullptr);
    EXPECT_EQ(mainFrame->size(), QSize(32, 16));
    EXPECT_TRUE(near(mainFrame->pixel(0, 0), qRgb(200, 60, 40)));
    EXPECT_EQ(faceFrame->size(), QSize(48, 20));
    EXPECT_TRUE(near(faceFrame->pixel(0, 0), qRgb(40, 60, 200)));

    // Stopping one leaves the other running.
    EXPECT_GT(main.camera.Stop(), 0);
    EXPECT_EQ(main.camera.CurrentFrame(), nullptr);
    EXPECT_TRUE(face.camera.Running());
    EXPECT_NE(waitForFrame(face.camera), nullptr);
}

TEST(CCameraInterface, PropertiesPassThroughTheLibrary) {
    camtest::TempDir dir;
    VirtualCamera cam = solidCamera("props", {{"YUY2", 16, 16}}, {1, 2, 3});
    cam.extra =
        "\"videoProperties\": {\"brightness\": {\"min\": -64, \"max\": 64, \"step\": 1, "
        "\"default\": 3, \"value\": 5, \"flags\": 2}}, "
        "\"cameraProperties\": {\"focus\": {\"min\": 0, \"max\": 250, \"step\": 5, "
        "\"default\": 20, \"value\": 10, \"flags\": 1}}";
    camtest::installManifest(dir, {cam});

    OpenedCamera opened;
    ASSERT_EQ(opened.loaded, CCameraInterface::Loaded);
    CCameraInterface& camera = opened.camera;
    camera.Resolutions(0);

    // No camera open: the library's code, and the out-values stay untouched.
    int min = 99, max = 99, def = 99, value = 99, flags = 99;
    EXPECT_EQ(camera.GetVideoProperty(0, &min, &max, &def, &value, &flags), -15);
    EXPECT_EQ(value, 99);
    EXPECT_EQ(camera.SetCameraProperty(6, 100, 2), -15);

    ASSERT_GT(camera.Start(0, 16, 16, 2), 0);
    struct Case {
        bool video;
        int property, min, max, def, value, flags, newValue, newFlags;
    };
    const Case cases[] = {
        {true, 0, -64, 64, 3, 5, 2, -12, 2},    // brightness
        {false, 6, 0, 250, 20, 10, 1, 100, 2},  // focus
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.property);
        auto get = [&] {
            return c.video ? camera.GetVideoProperty(c.property, &min, &max, &def, &value, &flags)
                           : camera.GetCameraProperty(c.property, &min, &max, &def, &value, &flags);
        };
        auto set = [&](int v, int f) {
            return c.video ? camera.SetVideoProperty(c.property, v, f)
                           : camera.SetCameraProperty(c.property, v, f);
        };
        ASSERT_GT(get(), 0);
        EXPECT_EQ(min, c.min);
        EXPECT_EQ(max, c.max);
        EXPECT_EQ(def, c.def);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(flags, c.flags);

        EXPECT_EQ(set(c.newValue, c.newFlags), 1);
        ASSERT_GT(get(), 0);
        EXPECT_EQ(value, c.newValue);
        EXPECT_EQ(flags, c.newFlags);

        // The library refuses a value out of range; its code comes back as is.
        EXPECT_LT(set(c.max + 1, 2), 0);
        ASSERT_GT(get(), 0);
        EXPECT_EQ(value, c.newValue);
    }
}

}  // namespace
