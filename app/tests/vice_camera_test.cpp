// The second cameras through the real window: the face-comparison panel of
// identity-card mode (own camera-library copy, stand-in face library whose
// scores the test sets) and the window's own second-camera preview with the
// picture beside or inside saved images. Virtual cameras only.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <cstdlib>

#include "CCameraInterface.h"
#include "CImagePreview.h"
#include "CPreConfigBar.h"
#include "CViceCamPreview.h"
#include "PictureInPicture.h"
#include "SettingsZone.h"
#include "ViceCameraIds.h"
#include "ViceCameraLink.h"
#include "qt_test_support.h"
#include "scene_photos.h"
#include "window_test_fixture.h"

namespace {

// Drives the real main window against virtual cameras described by a manifest, checking the
// face-comparison panel and then the merging of the second camera's picture into saved images.
// Each window test installs its cameras, and any changed settings or program directory, before
// start(). The panel tests then call TimerTicket() themselves and wait on the panel's counters,
// because results come back from a worker. The merge tests start the second preview first, then
// hand files to mergeImg() or take captures, and compare pixels with the second camera's current
// frame. The few plain TEST cases check pure functions and need no window.
camtest::VirtualCamera faceCamera(const std::string& name = "Test Face Camera") {
    camtest::VirtualCamera camera;
    camera.name = name;
    // The window's own preview picks its second camera by these USB ids: they match the ViceIds
    // entry 2b7e:f0ce in the settings, and the preview is refused once that entry is replaced.
    camera.path = "usb#vid_2b7e&pid_f0ce#test-face#/dev/video-test1";
    // The panel needs the MJPG 640 × 480 entry; with 640 × 480 offered only as YUY2 it does not
    // start. Merge tests rely on the same size for the pasted area.
    camera.capabilities = {{"MJPG", 640, 480}, {"YUY2", 320, 240}};
    camera.fps = 10;
    // As red, green, blue this is 230, 160, 40, far from the pure blue that the merge tests use as
    // background, so a pasted pixel cannot be taken for an untouched one.
    camera.colour = std::array<int, 3>{40, 160, 230};  // B, G, R
    return camera;
}

// Empty parts are skipped, so the newline that ends a log does not count as one more entry and
// size() is the number of entries written.
QStringList lines(const QString& path) {
    return QString::fromUtf8(contents(path)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// A program directory: the built one, with the stand-in face library in
// place of the real one (or none at all).
QString programDirWith(const QString& dir, bool faceLibrary) {
    // The directory must exist before links can be created in it.
    QDir().mkpath(dir);
    for (const QFileInfo& entry :
         QDir(VELLORA_DIST_DIR).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (entry.fileName() == QLatin1String("Vireomix.so")) continue;
        QFile::link(entry.absoluteFilePath(), dir + QLatin1Char('/') + entry.fileName());
    }
    // With false the directory has everything except Vireomix.so, which is how the missing-library
    // test gets its failure.
    if (faceLibrary)
        QFile::link(QStringLiteral(FAKE_VIREOMIX_DIR "/Vireomix.so"),
                    dir + QStringLiteral("/Vireomix.so"));
    return dir;
}

class ViceCameraTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        environment_.programDir = programDirWith(temp_.filePath("program-dir"), true);
        faceLog_ = temp_.filePath("face-calls.txt");
        qputenv("FAKE_FACE_LOG", faceLog_.toUtf8());
        qunsetenv("FAKE_FACE_SCORES");
    }

    // The order of the list gives the device numbers that CurrentDevice() returns: the first
    // camera is 0. A separate file name lets one test install several manifests in turn.
    void installCameras(std::vector<camtest::VirtualCamera> cameras,
                        const std::string& name = "manifest.json") {
        camtest::installManifest(cameraDir_, cameras, name);
    }

    // Identity-card mode with face matching switched on; the panel ticks
    // only when the test says so.
    static void startFaceMatching(MainWindow& window) {
        // The ASSERT below returns only from this helper, not from the test, so callers check
        // panel->running() themselves.
        CPreConfigBar* bar = window.modeBar();
        bar->pTabWidget->setCurrentIndex(IDMode);
        ASSERT_EQ(bar->controlMode(), IDMode);
        // One hour, so the timer does not fire during a test and ticks can be counted exactly. It
        // is set before the click because the click starts the panel.
        window.viceCamPreview()->setTickInterval(3600 * 1000);
        // The box may still be ticked from a click in document mode. setChecked() does not emit
        // clicked(), so clearing it first makes the click below the one that switches matching on.
        if (bar->pChk_IDFaceMatch->isChecked()) bar->pChk_IDFaceMatch->setChecked(false);
        bar->pChk_IDFaceMatch->click();
    }

    // Ticks until a comparison has started and waits for its result (it runs
    // on the panel's worker); the panel's camera has a frame first.
    static QString compare(CViceCamPreview& panel) {
        // EXPECT is used because the ASSERT macros cannot return from a function that has a
        // result.
        EXPECT_TRUE(
            waitFor([&] { return panel.camera() && panel.camera()->CurrentFrame() != nullptr; }));
        // A full round of ticks reaches the comparing tick exactly once, provided the previous
        // round was complete too; a test that ticks by hand must keep the count in step.
        for (int i = 0; i < CViceCamPreview::kTicksPerComparison; ++i) panel.TimerTicket();
        // Started and shown are equal again once the worker's result has reached the label. They
        // are also equal when no comparison was started, so this returns at once if the main
        // camera is stopped.
        EXPECT_TRUE(waitFor([&] { return panel.comparisonsShown() == panel.comparisonsStarted(); }))
            << "no comparison result";
        return panel.tipLabel()->text();
    }

    QString faceLog_;
};

TEST(ViceCameraScore, IsTwoMinusSimilarityTimesSimilarity) {
    const struct {
        double similarity, score;
    } cases[] = {{0.5, 0.75}, {1.0, 1.0}, {1.5, 0.75}, {2.0, 0.0}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(CViceCamPreview::MatchScore(c.similarity), c.score) << c.similarity;
}

TEST(ViceCameraIds, ParsesHexPairsAndSkipsBadEntries) {
    // Spaces around an entry and upper-case digits are accepted. Dropped are an entry without a
    // colon, one with five digits, which does not fit a 16-bit id, and those with one or both
    // halves empty; the good entries keep their order.
    const QList<UsbId> ids = parseViceIds(QStringLiteral("2b7e:f0ce, 1D6B:0102,bad,12345:1,:,ab:"));
    EXPECT_EQ(ids, (QList<UsbId>{{0x2b7e, 0xf0ce}, {0x1d6b, 0x0102}}));
    EXPECT_TRUE(parseViceIds(QString()).isEmpty());
}

TEST(PictureInPictureNames, InsertViceBeforeTheExtension) {
    EXPECT_EQ(PictureInPicture::viceFileName(QStringLiteral("/out/IMG0001.jpg")),
              QStringLiteral("/out/IMG0001_vice.jpg"));
    // For this name the result is an empty string and not "a_vice.b".
    EXPECT_EQ(PictureInPicture::viceFileName(QStringLiteral("a.b")), QString());
}

TEST_F(ViceCameraTest, FaceMatchingStartsOnlyInIdMode) {
    installCameras({documentCamera({{"MJPG", 800, 600}}), faceCamera()});
    auto window = start();
    CViceCamPreview* panel = window->viceCamPreview();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isHidden());

    // The box can be clicked in every mode, but outside identity-card mode the click must neither
    // show the panel nor open a camera.
    window->modeBar()->pChk_IDFaceMatch->click();  // document mode
    EXPECT_FALSE(panel->running());
    EXPECT_TRUE(panel->isHidden());
    EXPECT_EQ(panel->camera(), nullptr);

    startFaceMatching(*window);
    ASSERT_TRUE(panel->running());
    EXPECT_FALSE(panel->isHidden());
    // The panel works on the window's own document camera object, not on a second opening of the
    // same device.
    EXPECT_EQ(panel->mainCamera(), window->camera());
    EXPECT_EQ(panel->timer()->interval(), 3600 * 1000);
    // This is the label's text from the start until the first comparison or error replaces it.
    EXPECT_EQ(panel->tipLabel()->text(), QStringLiteral("USB SCan"));

    // Leaving identity-card mode switches matching off.
    window->modeBar()->pTabWidget->setCurrentIndex(DocMode);
    EXPECT_FALSE(panel->running());
    EXPECT_TRUE(panel->isHidden());
    EXPECT_EQ(panel->camera(), nullptr);
}

TEST_F(ViceCameraTest, PanelTakesTheCameraNamedUsbScanElseTheLast) {
    // In the first case no camera has the special name, so the last one, device 1, is taken. In
    // the second the named camera wins although it is first, and in the third the only camera is
    // both first and last.
    const struct {
        std::vector<camtest::VirtualCamera> cameras;
        int device;
    } cases[] = {
        {{documentCamera({{"MJPG", 800, 600}}), faceCamera()}, 1},
        {{faceCamera("USB SCan"), documentCamera({{"MJPG", 640, 480}})}, 0},
        {{documentCamera({{"MJPG", 640, 480}})}, 0},  // the document camera itself
    };
    int k = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(k);
        installCameras(c.cameras, "manifest-" + std::to_string(k++) + ".json");
        // Starting a window may depend on the stored main camera, so it is cleared to keep one
        // round from influencing the next.
        setStored([](AppConfig& config) { config.mainCamera.clear(); });
        auto window = start();
        startFaceMatching(*window);
        CViceCamPreview* panel = window->viceCamPreview();
        ASSERT_TRUE(panel->running()) << panel->tipLabel()->text().toStdString();
        EXPECT_EQ(panel->camera()->CurrentDevice(), c.device);
    }
}

TEST_F(ViceCameraTest, StoppedMainCameraIsReportedAtEveryTenthTick) {
    installCameras({documentCamera({{"MJPG", 800, 600}}), faceCamera()});
    auto window = start();
    ASSERT_TRUE(window->previewRunning());
    // The button toggles: with the preview running it closes the camera, and the stop test further
    // down uses the same call to open it.
    window->Qbtn_Opendevice_Clicked();  // closes the document camera
    ASSERT_FALSE(window->previewRunning());
    startFaceMatching(*window);
    CViceCamPreview* panel = window->viceCamPreview();
    ASSERT_TRUE(panel->running());
    panel->log().setFolder(temp_.filePath("log") + "/");
    panel->log().setEnabled(true);
    // The log folder is created before the first tick that can write an entry.
    QDir().mkpath(temp_.filePath("log"));

    ASSERT_TRUE(waitFor([&] { return panel->camera()->CurrentFrame() != nullptr; }));
    // One tick short of a round: the ticks already show the second camera's picture, but the state
    // of the main camera is not looked at yet and the label keeps its text.
    for (int i = 0; i < CViceCamPreview::kTicksPerComparison - 1; ++i) panel->TimerTicket();
    EXPECT_EQ(panel->tipLabel()->text(), QStringLiteral("USB SCan"));
    EXPECT_FALSE(panel->pictureLabel()->pixmap(Qt::ReturnByValue).isNull());
    panel->TimerTicket();
    EXPECT_EQ(panel->tipLabel()->text(), QStringLiteral("Main Camera is not running"));
    // Cleared so that the next check proves the message was written again and is not just left
    // over from the first round.
    panel->tipLabel()->clear();
    EXPECT_EQ(compare(*panel), QStringLiteral("Main Camera is not running"));

    int entries = 0;
    for (const QString& file : QDir(temp_.filePath("log")).entryList(QDir::Files))
        entries += lines(temp_.filePath("log/" + file))
                       .filter(QStringLiteral("Main Camera is not running!"))
                       .size();
    // Two full rounds were ticked, one by hand and one in compare(), and each logs the stopped
    // camera once, not once per tick.
    EXPECT_EQ(entries, 2);
    EXPECT_FALSE(QFileInfo::exists(faceLog_));  // the face library was never asked
}

TEST_F(ViceCameraTest, OnlyABetterGoodMatchReplacesThePortrait) {
    qputenv("FAKE_FACE_SCORES", "0.5,1.0,1.5,2.0,-1");
    installCameras({documentCamera({{"MJPG", 800, 600}}), faceCamera()});
    auto window = start();
    ASSERT_TRUE(window->previewRunning());
    // The document camera needs a frame as well, since each comparison takes one picture from
    // either camera; compare() waits only for the panel's camera.
    ASSERT_TRUE(waitFor([&] { return !window->camera()->LastFrame().isNull(); }));
    CPreConfigBar* bar = window->modeBar();
    startFaceMatching(*window);
    bar->pChk_IDFaceImage->setChecked(true);
    CViceCamPreview* panel = window->viceCamPreview();
    ASSERT_TRUE(panel->running());

    QList<QImage> portraits;
    // The image is copied inside the handler because the pointer is only known to be good while
    // the signal is being delivered.
    QObject::connect(panel, &CViceCamPreview::Signal_UpdateOKFaceImage,
                     [&](QImage* image) { portraits << image->copy(); });
    QStringList tips;
    // compare() waits for each result, so the five scores are used up one by one and each tip
    // belongs to its own score.
    for (int i = 0; i < 5; ++i) tips << compare(*panel);

    EXPECT_EQ(tips, (QStringList{"Result:75.00", "Result:100.00", "Result:75.00", "Result:0.00",
                                 "No face"}));
    ASSERT_EQ(portraits.size(), 2);  // 0.75, then the better 1.0; the later 0.75 is no better
    EXPECT_DOUBLE_EQ(panel->bestScore(), 1.0);
    // The portrait is the second camera's 640 × 480 frame, not the document camera's 800 × 600
    // one.
    EXPECT_EQ(portraits[0].size(), QSize(640, 480));
    EXPECT_TRUE(bar->pTile_IDPortrait->hasImage());
    // Second camera first, then the document camera's frame.
    const QStringList calls = lines(faceLog_);
    // One call per round, including the one that found no face.
    ASSERT_EQ(calls.size(), 5);
    for (const QString& call : calls)
        EXPECT_TRUE(call.startsWith(QStringLiteral("640 480 800 600 "))) << call.toStdString();

    // A new start begins with no best score.
    window->OpenViceCamera(false);
    EXPECT_DOUBLE_EQ(panel->bestScore(), 0.0);
}

// The comparison runs beside the window: the ticks return while the library
// is still comparing, ticks meanwhile start no second comparison, and the
// result is shown once it is back.
TEST_F(ViceCameraTest, ComparisonRunsBesideTheWindow) {
    qputenv("FAKE_FACE_SCORES", "1.0");
    // Long enough that both rounds of ticks below finish while the first comparison is still
    // running.
    qputenv("FAKE_FACE_DELAY_MS", "1500");
    installCameras({documentCamera({{"MJPG", 800, 600}}), faceCamera()});
    auto window = start();
    ASSERT_TRUE(waitFor([&] { return !window->camera()->LastFrame().isNull(); }));
    startFaceMatching(*window);
    CViceCamPreview* panel = window->viceCamPreview();
    ASSERT_TRUE(panel->running());
    ASSERT_TRUE(waitFor([&] { return panel->camera()->CurrentFrame() != nullptr; }));

    const QString before = panel->tipLabel()->text();
    for (int i = 0; i < CViceCamPreview::kTicksPerComparison; ++i) panel->TimerTicket();
    EXPECT_TRUE(panel->comparing());
    // The ticks have returned but the result has not arrived, so the label must still show its old
    // text.
    EXPECT_EQ(panel->tipLabel()->text(), before);
    // Another round of ticks while it runs.
    for (int i = 0; i < CViceCamPreview::kTicksPerComparison; ++i) panel->TimerTicket();
    // waitFor() runs the event loop, which the worker's result needs to reach the label. One shown
    // result and one logged call prove that the second round started nothing.
    ASSERT_TRUE(waitFor([&] { return panel->comparisonsShown() == 1; }));
    EXPECT_EQ(panel->tipLabel()->text(), QStringLiteral("Result:100.00"));
    EXPECT_EQ(lines(faceLog_).size(), 1);

    // Closing the panel while a comparison runs waits for it; its result is
    // not shown.
    for (int i = 0; i < CViceCamPreview::kTicksPerComparison; ++i) panel->TimerTicket();
    ASSERT_TRUE(panel->comparing());
    // Closing blocks until the worker is done, so comparing() is already false on the next line
    // without running the event loop.
    window->OpenViceCamera(false);
    EXPECT_FALSE(panel->comparing());
    // Gives a result that was still queued when the panel closed the chance to be delivered; the
    // count staying at 1 shows that it is dropped.
    QTest::qWait(50);
    EXPECT_EQ(panel->comparisonsShown(), 1);
    // SetUp() does not clear this variable, and left set it would slow every comparison in later
    // tests of the same process.
    qunsetenv("FAKE_FACE_DELAY_MS");
}

TEST_F(ViceCameraTest, MissingFaceLibraryIsReportedNotFatal) {
    // Replaces the directory made in SetUp(); this has to happen before start().
    environment_.programDir = programDirWith(temp_.filePath("no-face"), false);
    installCameras({documentCamera({{"MJPG", 800, 600}}), faceCamera()});
    auto window = start();
    CViceCamPreview* panel = window->viceCamPreview();
    // Logging is set up before matching is switched on because the error is logged during that
    // start, not at a later tick.
    panel->log().setFolder(temp_.filePath("log") + "/");
    panel->log().setEnabled(true);
    QDir().mkpath(temp_.filePath("log"));
    startFaceMatching(*window);
    EXPECT_FALSE(panel->running());
    EXPECT_EQ(panel->tipLabel()->text(), QStringLiteral("error 01"));
    // Without the library the start fails as a whole and leaves no second camera open.
    EXPECT_EQ(panel->camera(), nullptr);
    const QStringList files = QDir(temp_.filePath("log")).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(lines(temp_.filePath("log/" + files[0]))
                  .filter(QStringLiteral("Face Compent Error!"))
                  .size(),
              1);
}

TEST_F(ViceCameraTest, CameraWithoutCompressed640x480IsReported) {
    camtest::VirtualCamera face = faceCamera();
    // The size is right but the format is uncompressed, so this shows that the panel insists on
    // MJPG and does not fall back to YUY2.
    face.capabilities = {{"YUY2", 640, 480}};
    installCameras({documentCamera({{"MJPG", 800, 600}}), face});
    auto window = start();
    startFaceMatching(*window);
    CViceCamPreview* panel = window->viceCamPreview();
    EXPECT_FALSE(panel->running());
    // A failed start must not leave the timer running, or later ticks would work on a panel that
    // has no running camera.
    EXPECT_FALSE(panel->timer()->isActive());
    EXPECT_EQ(panel->tipLabel()->text(), QStringLiteral("Failure to start preview"));
}

TEST_F(ViceCameraTest, MainCameraChangesStopThePanel) {
    installCameras({documentCamera({{"MJPG", 800, 600}, {"MJPG", 640, 480}}), faceCamera()});
    auto window = start();
    SettingsZone* zone = window->settingsZone();
    const struct {
        const char* change;
        std::function<void()> apply;
    } cases[] = {
        {"resolution",
         [&] {
             // Both lists have two entries, so 1 - index always picks the other one. Setting the
             // current index again would emit no change signal and test nothing.
             zone->pCombo_Resolution->setCurrentIndex(1 - zone->pCombo_Resolution->currentIndex());
         }},
        {"device",
         [&] { zone->pCombo_Devices->setCurrentIndex(1 - zone->pCombo_Devices->currentIndex()); }},
        {"open", [&] { window->Qbtn_Opendevice_Clicked(); }},
    };
    // With the document camera closed, a change of resolution or device does
    // not reopen it: the panel must be stopped by the change itself.
    window->Qbtn_Opendevice_Clicked();
    ASSERT_FALSE(window->previewRunning());
    startFaceMatching(*window);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        // Each case stops the panel, so it is started again here; otherwise the later cases would
        // pass without their change doing anything.
        window->OpenViceCamera(true);
        ASSERT_TRUE(window->viceCamPreview()->running());
        c.apply();
        EXPECT_FALSE(window->viceCamPreview()->running());
        EXPECT_EQ(window->viceCamPreview()->camera(), nullptr);
    }
}

// Adds the window's own second-camera preview, which is switched on in the settings zone and is
// separate from the identity-card panel, along with image files for mergeImg() to work on.
class ViceMergeTest : public ViceCameraTest {
protected:
    // The window with its second-camera preview running and showing frames.
    std::unique_ptr<MainWindow> startWithVicePreview(
        const camtest::VirtualCamera& document = documentCamera({{"MJPG", 800, 600}})) {
        installCameras({document, faceCamera()});
        auto window = start();
        window->settingsZone()->pChk_OpenViceCam->click();
        EXPECT_TRUE(window->viceRunning());
        // Waiting for a shown picture makes sure that the second camera has a frame before a test
        // merges or saves one.
        EXPECT_TRUE(
            waitFor([&] { return !window->viceLabel()->pixmap(Qt::ReturnByValue).isNull(); }));
        EXPECT_FALSE(window->viceLabel()->isHidden());
        return window;
    }

    // The extension in the name decides the format. Tests that compare exact pixels need BMP or
    // PNG; JPEG serves where only the size or the untouched bytes matter.
    QString writeImage(const QString& name, QSize size, QColor colour) {
        QImage image(size, QImage::Format_RGB888);
        image.fill(colour);
        const QString path = outputFolder() + "/" + name;
        EXPECT_TRUE(image.save(path));
        return path;
    }
};

TEST_F(ViceMergeTest, MergeOffSavesTheFrameBesideTheFile) {
    auto window = startWithVicePreview();
    const QString path = writeImage("IMG0001.jpg", QSize(1024, 768), Qt::blue);
    const QByteArray before = contents(path);
    window->mergeImg(path);
    const QImage copy(outputFolder() + "/IMG0001_vice.jpg");
    // The copy has the second camera's own size; it is not scaled to the 1024 × 768 capture.
    EXPECT_EQ(copy.size(), QSize(640, 480));
    // With merging off the capture is not even rewritten: its bytes stay the same.
    EXPECT_EQ(contents(path), before);

    // An existing copy is the user's and stays.
    QFile::remove(outputFolder() + "/IMG0001_vice.jpg");
    QFile user(outputFolder() + "/IMG0001_vice.jpg");
    ASSERT_TRUE(user.open(QIODevice::WriteOnly));
    user.write("user data");
    user.close();
    window->mergeImg(path);
    EXPECT_EQ(contents(outputFolder() + "/IMG0001_vice.jpg"), QByteArray("user data"));

    // Unticked, the preview stops and saved files stay as written.
    window->settingsZone()->pChk_OpenViceCam->click();
    EXPECT_FALSE(window->viceRunning());
    EXPECT_TRUE(window->viceLabel()->isHidden());
    const QString later = writeImage("IMG0002.jpg", QSize(1024, 768), Qt::blue);
    window->mergeImg(later);
    EXPECT_FALSE(QFileInfo::exists(outputFolder() + "/IMG0002_vice.jpg"));
}

TEST_F(ViceMergeTest, MergeOnPastesTheFrameIntoTheChosenCorner) {
    auto window = startWithVicePreview();
    window->settingsZone()->pChk_MergeSubCam->click();
    ASSERT_TRUE(window->mergeFlag());
    const QColor background(0, 0, 255);
    const struct {
        int corner;
        // The corners are inclusive. For a 3264 × 2448 image the right column starts at 3264 - 640
        // = 2624 and the lower row at 2448 - 480 = 1968, and the last pixels are 3263 and 2447.
        QRect area;  // where the 640 × 480 frame must land
    } cases[] = {
        {PictureInPicture::LeftUp, QRect(QPoint(0, 0), QPoint(639, 479))},
        {PictureInPicture::RightUp, QRect(QPoint(2624, 0), QPoint(3263, 479))},
        {PictureInPicture::LeftDown, QRect(QPoint(0, 1968), QPoint(639, 2447))},
        {PictureInPicture::RightDown, QRect(QPoint(2624, 1968), QPoint(3263, 2447))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.corner);
        // The list's entries are in the order of the corner constants, so the constant serves as
        // index.
        window->settingsZone()->pCombo_VicePosition->setCurrentIndex(c.corner);
        const QString path =
            writeImage(QString("IMG%1.bmp").arg(c.corner), QSize(3264, 2448), background);
        window->mergeImg(path);
        const QImage merged = QImage(path).convertToFormat(QImage::Format_RGB888);
        ASSERT_EQ(merged.size(), QSize(3264, 2448));
        // The frame is fetched after the merge, so the pixel checks need a camera whose picture
        // stays the same from frame to frame.
        const QImage frame = window->viceCamera()->Frame();
        const QRgb pasted = frame.pixel(0, 0);
        // If frame and background had the same colour, the checks below would pass without any
        // merge.
        EXPECT_NE(pasted, background.rgb());
        // Subtracting the area's corner maps an image point back to the frame: at the lower right,
        // (3263, 2447) becomes (639, 479), the frame's last pixel.
        for (QPoint p : {c.area.topLeft(), c.area.topRight(), c.area.bottomLeft(),
                         c.area.bottomRight(), c.area.center()})
            EXPECT_EQ(merged.pixel(p), frame.pixel(p - c.area.topLeft())) << p.x() << "," << p.y();
        // Just outside the frame the image is as written.
        for (QPoint p :
             {c.area.topLeft() - QPoint(1, 0), c.area.topLeft() - QPoint(0, 1),
              c.area.bottomRight() + QPoint(1, 0), c.area.bottomRight() + QPoint(0, 1)}) {
            // Some neighbours lie outside the image, such as (-1, 0) for the upper left corner,
            // and have no pixel to check.
            if (merged.rect().contains(p)) {
                EXPECT_EQ(merged.pixel(p), background.rgb()) << p.x() << "," << p.y();
            }
        }
    }
    EXPECT_FALSE(QFileInfo::exists(outputFolder() + "/IMG3_vice.bmp"));
}

// A capture taken with the picture merged is written once, with the picture
// in its corner, before it is reported; with merging off the picture lies
// beside it when it is reported.
TEST_F(ViceMergeTest, CapturesAreFinalWhenReported) {
    setStored([](AppConfig& c) { c.imageType = 1; });  // PNG: exact pixels
    auto window = startWithVicePreview();
    countCaptures(*window);
    QTest::mouseClick(window->modeBar()->pTile_DocOrigin, Qt::LeftButton);
    window->settingsZone()->pChk_MergeSubCam->click();
    window->settingsZone()->pCombo_VicePosition->setCurrentIndex(PictureInPicture::LeftUp);
    QStringList finalAtReport;
    // The file is read inside the handler, at the moment of the report, so a merge done afterwards
    // would be caught. The text "1 1" means that the size is 800 × 600 and that (320, 240), inside
    // the pasted area, shows the second camera.
    QObject::connect(window.get(), &MainWindow::imageSaved, [&](const QString& path) {
        const QImage image(path);
        const QImage frame = window->viceCamera()->Frame();
        finalAtReport << QString("%1 %2")
                             .arg(image.size() == QSize(800, 600))
                             .arg(image.pixel(320, 240) == frame.pixel(320, 240));
    });
    capture(*window);
    ASSERT_TRUE(waitFor([&] { return saved_.size() == 1; }));
    EXPECT_EQ(finalAtReport, QStringList{"1 1"});
    EXPECT_FALSE(QFileInfo::exists(PictureInPicture::viceFileName(saved_[0])));

    window->settingsZone()->pChk_MergeSubCam->click();
    QStringList besideAtReport;
    // The first handler stays connected and goes on adding to its own list, which has already been
    // checked.
    QObject::connect(window.get(), &MainWindow::imageSaved, [&](const QString& path) {
        besideAtReport << QString::number(QFileInfo::exists(PictureInPicture::viceFileName(path)));
    });
    capture(*window);
    ASSERT_TRUE(waitFor([&] { return saved_.size() == 2; }));
    EXPECT_EQ(besideAtReport, QStringList{"1"});
}

// Card sides copied from their working files at Save get the picture pasted
// in before they are written: each is final when it is reported, and no
// file is written twice.
TEST_F(ViceMergeTest, CopiedCardSidesAreFinalWhenReported) {
    setStored([](AppConfig& c) { c.imageType = 1; });  // PNG: exact pixels
    const QString card = QString::fromStdString(cameraDir_.file("card.png"));
    ASSERT_TRUE(cardPhoto(1600, 1200, 6).image.save(card));
    camtest::VirtualCamera document = documentCamera({{"MJPG", 1600, 1200}});
    // The fixed colour is removed so that the camera delivers the card photo, in which a card can
    // be found.
    document.colour.reset();
    document.source = card.toStdString();
    auto window = startWithVicePreview(document);
    CPreConfigBar* bar = window->modeBar();
    QTabBar* tabs = bar->pTabWidget->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(1).center());
    ASSERT_EQ(bar->controlMode(), 1);
    countCaptures(*window);
    window->settingsZone()->pChk_MergeSubCam->click();
    window->settingsZone()->pCombo_VicePosition->setCurrentIndex(PictureInPicture::LeftUp);
    // The first capture fills the front tile and the second the back; both are needed for Save to
    // report two files.
    capture(*window);
    capture(*window);
    ASSERT_TRUE(bar->pTile_IDFront->hasImage() && bar->pTile_IDBack->hasImage());

    QStringList finalAtReport;
    // Connected after the two captures, so the list holds only what Save reports.
    QObject::connect(window.get(), &MainWindow::imageSaved, [&](const QString& path) {
        const QImage image(path);
        const QImage frame = window->viceCamera()->Frame();
        finalAtReport << QString::number(image.pixel(320, 240) == frame.pixel(320, 240));
    });
    QTest::mouseClick(bar->pBtn_IDSave, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return finalAtReport.size() == 2; }));
    EXPECT_EQ(finalAtReport, QStringList({"1", "1"}));
    for (const QString& name : outputFiles())
        EXPECT_FALSE(name.contains("_vice")) << name.toStdString();
}

TEST_F(ViceMergeTest, FrameLargerThanTheImageIsNotMerged) {
    auto window = startWithVicePreview();
    window->settingsZone()->pChk_MergeSubCam->click();
    window->settingsZone()->pCombo_VicePosition->setCurrentIndex(PictureInPicture::RightDown);
    // The image is tall enough for the frame but 40 pixels too narrow (600 against 640); one side
    // being too small is enough to leave the file as it is.
    const QString path = writeImage("IMG0001.png", QSize(600, 800), Qt::blue);
    const QByteArray before = contents(path);
    window->mergeImg(path);
    EXPECT_EQ(contents(path), before);
}

// A ".gif" capture holds JPEG data (no GIF writer is used): the picture
// beside it and the merged capture are JPEG data too, and both can be read.
TEST_F(ViceMergeTest, GifCapturesGetJpegDataBesideAndInside) {
    setStored([](AppConfig& c) { c.imageType = 3; });
    auto window = startWithVicePreview();
    const QColor background(0, 0, 255);
    const auto captureFile = [&](const char* name) {
        QImage image(1024, 768, QImage::Format_RGB888);
        image.fill(background);
        const QString path = outputFolder() + "/" + name;
        // The format is given explicitly because the name ends in .gif, for which Qt has no
        // writer, and saving by extension would fail.
        EXPECT_TRUE(image.save(path, "JPG"));
        return path;
    };
    // JPEG changes colours slightly, so pixels are compared within 15 steps per channel instead of
    // exactly.
    const auto close = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) < 16 && std::abs(a.green() - b.green()) < 16 &&
               std::abs(a.blue() - b.blue()) < 16;
    };

    window->mergeImg(captureFile("IMG0001.gif"));
    const QString beside = outputFolder() + "/IMG0001_vice.gif";
    // JPEG data starts with the bytes FF D8, whatever the file is called.
    EXPECT_TRUE(contents(beside).startsWith("\xFF\xD8"));
    EXPECT_EQ(QImage(beside).size(), QSize(640, 480));

    window->settingsZone()->pChk_MergeSubCam->click();
    window->settingsZone()->pCombo_VicePosition->setCurrentIndex(PictureInPicture::LeftUp);
    const QString merged = captureFile("IMG0002.gif");
    window->mergeImg(merged);
    EXPECT_TRUE(contents(merged).startsWith("\xFF\xD8"));
    const QImage image(merged);
    ASSERT_EQ(image.size(), QSize(1024, 768));
    const QImage frame = window->viceCamera()->Frame();
    EXPECT_TRUE(close(image.pixelColor(320, 240), frame.pixelColor(320, 240)));
    // This point lies outside the 640 × 480 area at the upper left, so it must still show the
    // background.
    EXPECT_TRUE(close(image.pixelColor(900, 700), background));
    EXPECT_FALSE(QFileInfo::exists(outputFolder() + "/IMG0002_vice.gif"));
}

// A picture beside the capture that cannot be written is named to the
// operator; nothing is put in place of what is there.
TEST_F(ViceMergeTest, APictureBesideThatCannotBeWrittenIsReported) {
    auto window = startWithVicePreview();
    const QString path = writeImage("IMG0003.jpg", QSize(1024, 768), Qt::blue);
    const QString vicePath = outputFolder() + "/IMG0003_vice.jpg";
    ASSERT_TRUE(QDir().mkdir(vicePath));  // the name is taken by a folder
    // The write beside the capture must fail here, as a file cannot be created under a folder's
    // name.
    window->mergeImg(path);
    EXPECT_TRUE(QFileInfo(vicePath).isDir());
    bool named = false;
    // The message may appear in whichever label the window uses, so all of them are searched for
    // the file name.
    for (const QLabel* label : window->findChildren<QLabel*>())
        named = named || label->text().contains(QStringLiteral("IMG0003_vice.jpg"));
    EXPECT_TRUE(named);
}

TEST_F(ViceMergeTest, NoSupportedSecondCameraIsReported) {
    // The list as a user writes it into the file: unquoted, with commas.
    QByteArray ini = contents(configPath_);
    // Guards the replacement below: if the line were written differently, replace() would change
    // nothing and the face camera would still be found.
    ASSERT_TRUE(ini.contains("ViceIds=2b7e:f0ce\n"));
    ini.replace("ViceIds=2b7e:f0ce\n", "ViceIds=dead:beef, 0bad:cafe\n");
    QFile file(configPath_);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(ini);
    file.close();
    installCameras({documentCamera({{"MJPG", 800, 600}}), faceCamera()});
    auto window = start();
    // Both entries must survive the unquoted comma and the space after it.
    EXPECT_EQ(parseViceIds(window->config().viceIds),
              (QList<UsbId>{{0xdead, 0xbeef}, {0x0bad, 0xcafe}}));
    // Created before the click, so that it is already watching when the error box opens.
    MessageBoxWatcher boxes;
    window->settingsZone()->pChk_OpenViceCam->click();
    EXPECT_TRUE(waitFor([&] { return !boxes.texts.isEmpty(); }));
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Error: Can not find vice camera")});
    EXPECT_FALSE(window->viceRunning());
    // The tick is taken back on failure, so the box does not claim a preview that is not running.
    EXPECT_FALSE(window->settingsZone()->pChk_OpenViceCam->isChecked());
}

}  // namespace
