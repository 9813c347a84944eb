// From the capture key to a file in the output folder, through the real
// window, its mode bar and the background writer, with virtual cameras that
// show a document on a desk.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <sys/resource.h>
#include <csignal>

#include <QDrag>
#include <QMimeData>

#include "CCamLabel.h"
#include "CCameraInterface.h"
#include "CCameraPreview.h"
#include "CImagePreview.h"
#include "CPreConfigBar.h"
#include "SettingsZone.h"
#include "qt_test_support.h"
#include "scene_photos.h"
#include "window_test_fixture.h"

namespace {

// A camera whose picture is a sheet of paper turned on a dark desk.
camtest::VirtualCamera sceneCamera(const camtest::TempDir& dir,
                                   std::vector<camtest::Capability> caps, int fps = 10) {
    const QString path = QString::fromStdString(dir.file("desk.png"));
    documentPhoto(1600, 1200, 900, 1200, 12).image.save(path);
    camtest::VirtualCamera camera = documentCamera(std::move(caps));
    camera.colour.reset();
    camera.source = path.toStdString();
    camera.fps = fps;
    return camera;
}

QSize imageSize(const QString& path) {
    return QImageReader(path).size();
}

void clickTab(CPreConfigBar* bar, int index) {
    QTabBar* tabs = bar->pTabWidget->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(index).center());
}

class CaptureFlowTest : public WindowTest {
protected:
    std::unique_ptr<MainWindow> startCounting() {
        auto window = start();
        EXPECT_TRUE(window->previewRunning());
        countCaptures(*window);
        return window;
    }

    // Waits for n reported files; then a moment more to see that no other comes.
    bool waitForSaved(int n) {
        const bool reached = waitFor([&] { return saved_.size() >= n; });
        QTest::qWait(200);
        return reached && saved_.size() == n;
    }
};

}  // namespace

TEST_F(CaptureFlowTest, EachNamingRuleNamesTheFilesAndNeverReplacesOne) {
    const QString today = QDate::currentDate().toString("yyyy_MM_dd");
    const struct {
        int nameType;
        QStringList existing;  // files already in the folder
        QString pattern;       // the names of the two captures
    } cases[] = {
        {1, {"IMG0000.bmp"}, "^IMG000[12]\\.bmp$"},
        {2, {"IMG" + today + "0000.bmp"}, "^IMG" + today + "000[12]\\.bmp$"},
        {0, {}, "^IMG\\d{4}_\\d\\d_\\d\\d_\\d\\d_\\d\\d_\\d\\d(_\\d)?\\.bmp$"},
    };
    camtest::installManifest(cameraDir_, {sceneCamera(cameraDir_, {{"MJPG", 800, 600}})});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nameType);
        const QString folder = temp_.filePath(QString("out-%1").arg(c.nameType));
        ASSERT_TRUE(QDir().mkpath(folder));
        // Rule 1: the names of the coming seconds are taken already, so
        // the captures must go to suffixed names.
        QStringList existing = c.existing;
        if (c.nameType == 0) {
            const QDateTime now = QDateTime::currentDateTime();
            for (int s = 0; s < 8; ++s)
                existing << "IMG" + now.addSecs(s).toString("yyyy_MM_dd_hh_mm_ss") + ".bmp";
        }
        for (const QString& name : existing) {
            QFile file(folder + "/" + name);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("kept");
        }
        setStored([&](AppConfig& config) {
            config.nameType = c.nameType;
            config.baseDir = folder;
        });
        saved_.clear();
        auto window = startCounting();
        capture(*window);
        capture(*window);
        ASSERT_TRUE(waitForSaved(2)) << saved_.join(", ").toStdString();
        ASSERT_NE(saved_[0], saved_[1]);
        for (const QString& path : saved_) {
            const QFileInfo info(path);
            EXPECT_EQ(info.absolutePath(), QFileInfo(folder).absoluteFilePath());
            EXPECT_TRUE(QRegularExpression(c.pattern).match(info.fileName()).hasMatch())
                << info.fileName().toStdString();
            EXPECT_FALSE(existing.contains(info.fileName()));
            // The document was cut out of the 800 x 600 frame.
            const QSize size = imageSize(path);
            EXPECT_TRUE(size.isValid() && size.width() < 800) << size.width();
        }
        for (const QString& name : existing)
            EXPECT_EQ(contents(folder + "/" + name), "kept") << name.toStdString();
    }
}

TEST_F(CaptureFlowTest, TilesWaitForSaveAndATabChangeDropsThem) {
    camtest::installManifest(cameraDir_, {sceneCamera(cameraDir_, {{"MJPG", 800, 600}})});
    auto window = startCounting();
    CPreConfigBar* bar = window->modeBar();
    QTest::mouseClick(bar->pChk_DocSaveDirectly, Qt::LeftButton);
    ASSERT_FALSE(bar->pChk_DocSaveDirectly->isChecked());
    ASSERT_TRUE(bar->pBtn_DocSave->isEnabled());

    capture(*window);
    for (CImagePreview* tile :
         {bar->pTile_DocOrigin, bar->pTile_DocCut, bar->pTile_DocEnhance, bar->pTile_DocGray})
        EXPECT_TRUE(tile->hasImage()) << tile->objectName().toStdString();
    QTest::qWait(200);
    EXPECT_TRUE(outputFiles().isEmpty());

    // Save writes once; a second press finds nothing waiting.
    QTest::mouseClick(bar->pBtn_DocSave, Qt::LeftButton);
    QTest::mouseClick(bar->pBtn_DocSave, Qt::LeftButton);
    ASSERT_TRUE(waitForSaved(1));
    EXPECT_EQ(outputFiles().size(), 1);
    EXPECT_FALSE(bar->pTile_DocCut->hasImage());

    // A waiting result is dropped by a change of tab.
    capture(*window);
    clickTab(bar, 1);
    EXPECT_EQ(bar->controlMode(), 1);
    clickTab(bar, 0);
    QTest::mouseClick(bar->pBtn_DocSave, Qt::LeftButton);
    EXPECT_TRUE(waitForSaved(1));
}

TEST_F(CaptureFlowTest, UnselectedSavesTheCutAndAnEmptyDeskInGreySavesNothing) {
    camtest::installManifest(cameraDir_, {sceneCamera(cameraDir_, {{"MJPG", 800, 600}})});
    {
        auto window = startCounting();
        CPreConfigBar* bar = window->modeBar();
        // Clicking the selected cut tile leaves no choice.
        QTest::mouseClick(bar->pTile_DocCut, Qt::LeftButton);
        ASSERT_EQ(bar->docOutputKind(), CPreConfigBar::DocUnselected);
        capture(*window);
        ASSERT_TRUE(waitForSaved(1));
        EXPECT_LT(imageSize(saved_[0]).width(), 800);
        EXPECT_EQ(bar->docOutputKind(), CPreConfigBar::DocUnselected);
    }
    camtest::installManifest(cameraDir_, {documentCamera({{"MJPG", 800, 600}})});
    saved_.clear();
    auto window = startCounting();
    QTest::mouseClick(window->modeBar()->pTile_DocGray, Qt::LeftButton);
    ASSERT_EQ(window->modeBar()->docOutputKind(), CPreConfigBar::DocGray);
    capture(*window);
    QTest::qWait(500);
    EXPECT_TRUE(saved_.isEmpty());
    EXPECT_EQ(outputFiles().size(), 1);  // the cut from before
}

TEST_F(CaptureFlowTest, TheDocumentRotationTurnsAnOriginal) {
    camtest::installManifest(
        cameraDir_, {sceneCamera(cameraDir_, {{"MJPG", 3264, 2448}, {"MJPG", 640, 480}}, 5)});
    setStored([](AppConfig& config) { config.imageType = 1; });
    auto window = startCounting();
    SettingsZone* zone = window->settingsZone();
    // The real largest size rather than the enlarged entry.
    zone->pCombo_Resolution->setCurrentText("3264*2448");
    ASSERT_TRUE(waitFor([&] { return window->previewRunning(); }));
    zone->pCombo_ImgRotate->setCurrentText("90");
    EXPECT_EQ(stored().docRotateAngle, 90);
    QTest::mouseClick(window->modeBar()->pTile_DocOrigin, Qt::LeftButton);
    capture(*window);
    ASSERT_TRUE(waitForSaved(1));
    EXPECT_EQ(imageSize(saved_[0]), QSize(2448, 3264));
}

TEST_F(CaptureFlowTest, OriginalsAtTheEnlargedResolutionAreSavedEnlarged) {
    camtest::installManifest(
        cameraDir_, {sceneCamera(cameraDir_, {{"MJPG", 3840, 2880}, {"MJPG", 640, 480}}, 5)});
    setStored([](AppConfig& config) { config.imageType = 1; });
    auto window = startCounting();
    SettingsZone* zone = window->settingsZone();
    EXPECT_EQ(zone->pCombo_Resolution->itemText(0), "4472*3354");
    EXPECT_EQ(zone->pCombo_Resolution->currentText(), "4472*3354");
    QTest::mouseClick(window->modeBar()->pTile_DocOrigin, Qt::LeftButton);
    capture(*window);
    ASSERT_TRUE(waitForSaved(1));
    EXPECT_EQ(window->camera()->LastFrame().size(), QSize(3840, 2880));
    // Enlarged before the one write: the file is final when it is reported.
    EXPECT_EQ(imageSize(saved_[0]), QSize(4472, 3354));
}

TEST_F(CaptureFlowTest, IdCardModeSetsItsCameraValuesAndDocumentModeRestoresThem) {
    const std::string properties =
        "\"videoProperties\": {"
        "\"brightness\": {\"min\": -64, \"max\": 64, \"step\": 1, \"default\": 5, \"value\": 5, "
        "\"flags\": 2},"
        "\"contrast\": {\"min\": 0, \"max\": 95, \"step\": 1, \"default\": 30, \"value\": 30, "
        "\"flags\": 2}";
    const std::string saturation =
        ",\"saturation\": {\"min\": 0, \"max\": 100, \"step\": 1, \"default\": 40, \"value\": 40, "
        "\"flags\": 2}";
    const struct {
        bool withSaturation;
        QVector<int> afterDocument;  // brightness, contrast, saturation sliders
    } cases[] = {
        {true, {9, 30, 40}},   // the values read when the ID tab was entered
        {false, {5, 30, 61}},  // a read failed: the camera defaults (no saturation to reset)
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.withSaturation);
        camtest::VirtualCamera camera = documentCamera({{"MJPG", 640, 480}});
        camera.extra = properties + (c.withSaturation ? saturation : "") + "}";
        camtest::installManifest(cameraDir_, {camera});
        auto window = start();
        ASSERT_TRUE(window->previewRunning());
        SettingsZone* zone = window->settingsZone();
        zone->pSlider_Brightness->setValue(9);
        clickTab(window->modeBar(), 1);
        EXPECT_EQ(QVector<int>({zone->pSlider_Brightness->value(), zone->pSlider_Contrast->value(),
                                zone->pSlider_Saturation->value()}),
                  QVector<int>({17, 47, 61}));
        int min, max, def, value = 0, flags;
        ASSERT_GT(window->camera()->GetVideoProperty(1, &min, &max, &def, &value, &flags), 0);
        EXPECT_EQ(value, 47);  // the slider sent it to the camera
        clickTab(window->modeBar(), 0);
        EXPECT_EQ(QVector<int>({zone->pSlider_Brightness->value(), zone->pSlider_Contrast->value(),
                                zone->pSlider_Saturation->value()}),
                  c.afterDocument);
    }
}

TEST_F(CaptureFlowTest, AFailedWriteReportsNoFile) {
    camtest::installManifest(cameraDir_, {sceneCamera(cameraDir_, {{"MJPG", 800, 600}})});
    auto window = startCounting();
    // A disk that takes no more than 1 KiB per file.
    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = previous;
    small.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    capture(*window);
    QTest::qWait(800);
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_TRUE(saved_.isEmpty()) << saved_.join(", ").toStdString();
    EXPECT_TRUE(QDir(outputFolder()).entryList(QDir::Files | QDir::Hidden).isEmpty())
        << QDir(outputFolder()).entryList(QDir::Files | QDir::Hidden).join(", ").toStdString();
    // With room again the next capture is written.
    capture(*window);
    EXPECT_TRUE(waitForSaved(1));
}

TEST_F(CaptureFlowTest, TheDragGestureDragsItsFileOnlyWhileTheButtonIsHeld) {
    camtest::installManifest(cameraDir_, {sceneCamera(cameraDir_, {{"MJPG", 800, 600}})});
    // The drags the window starts, with the actions they offer and their files.
    QList<QPair<Qt::DropActions, QList<QUrl>>> drags;
    environment_.runDrag = [&](QDrag& drag, Qt::DropActions offered) {
        drags.append({offered, drag.mimeData()->urls()});
        return Qt::IgnoreAction;
    };
    auto window = startCounting();
    QTest::mouseClick(window->modeBar()->pTile_DocOrigin, Qt::LeftButton);
    CCamLabel* label = window->preview()->label();
    const QPoint press = label->mapFrom(window.get(), QPoint(300, 200));
    const auto gesture = [&] {
        sendMouse(label, QEvent::MouseButtonPress, press, Qt::LeftButton);
        for (int step = 1; step <= 12; ++step)
            sendMouse(label, QEvent::MouseMove, press + QPoint(10 * step, 0), Qt::LeftButton);
        ASSERT_EQ(window->dragToCaptureState(), 2);
    };

    // Held until the file is written: its file is dragged, as a copy (the
    // capture stays in the output folder).
    gesture();
    ASSERT_TRUE(waitForSaved(1));
    EXPECT_EQ(window->dragToCaptureState(), 0);
    ASSERT_EQ(drags.size(), 1);
    EXPECT_EQ(drags[0].first, Qt::DropActions(Qt::CopyAction));
    EXPECT_EQ(drags[0].second, QList<QUrl>({QUrl::fromLocalFile(saved_[0])}));
    EXPECT_EQ(photos_, 1);
    EXPECT_EQ(imageSize(saved_[0]), QSize(800, 600));
    EXPECT_TRUE(window->takePhotoButton()->isEnabled());
    sendMouse(label, QEvent::MouseButtonRelease, press, Qt::NoButton);

    // Let go before the file is written: the capture is saved, nothing is
    // dragged, and later saves start no drag either.
    gesture();
    sendMouse(label, QEvent::MouseButtonRelease, press + QPoint(120, 0), Qt::NoButton);
    EXPECT_EQ(window->dragToCaptureState(), 0);
    ASSERT_TRUE(waitForSaved(2));
    capture(*window);
    ASSERT_TRUE(waitForSaved(3));
    EXPECT_EQ(drags.size(), 1);
}

TEST_F(CaptureFlowTest, AGestureWhosePhotoWritesNoFileEndsWithIt) {
    camtest::installManifest(cameraDir_, {sceneCamera(cameraDir_, {{"MJPG", 800, 600}})});
    int dragsStarted = 0;
    environment_.runDrag = [&](QDrag&, Qt::DropActions) {
        ++dragsStarted;
        return Qt::IgnoreAction;
    };
    // No folder can be made here: the photo of the gesture is not written.
    setStored([&](AppConfig& c) { c.baseDir = temp_.filePath("no/such/folder"); });
    auto window = startCounting();
    QTest::mouseClick(window->modeBar()->pTile_DocOrigin, Qt::LeftButton);
    CCamLabel* label = window->preview()->label();
    const QPoint press = label->mapFrom(window.get(), QPoint(300, 200));
    sendMouse(label, QEvent::MouseButtonPress, press, Qt::LeftButton);
    for (int step = 1; step <= 12; ++step)
        sendMouse(label, QEvent::MouseMove, press + QPoint(10 * step, 0), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return photos_ == 1; }));
    // The gesture ends once the photo is processed and gave no write.
    EXPECT_TRUE(waitFor([&] { return window->dragToCaptureState() == 0; }));

    // Once the folder is there again, a save by key starts no drag.
    QDir().mkpath(temp_.filePath("no/such"));
    capture(*window);
    ASSERT_TRUE(waitForSaved(1));
    EXPECT_EQ(dragsStarted, 0);
}

TEST_F(CaptureFlowTest, SavedCapturesCarryTheConfiguredWatermark) {
    camtest::installManifest(cameraDir_, {documentCamera({{"MJPG", 800, 600}})});
    setStored([](AppConfig& config) {
        config.imageType = 2;  // PNG: the pixels come back exactly
        config.wmType = 2;
        config.wmContent = "Vellora";
        config.wmPosition = 0;  // bottom right
        config.wmColorR = 255;
        config.wmColorG = 0;
        config.wmColorB = 0;
        config.wmOpacity = 100;
        config.wmFontSize = 60;
    });
    auto window = startCounting();
    QTest::mouseClick(window->modeBar()->pTile_DocOrigin, Qt::LeftButton);
    capture(*window);
    ASSERT_TRUE(waitForSaved(1));
    const QImage saved(saved_[0]);
    ASSERT_EQ(saved.size(), QSize(800, 600));
    // The plain grey frame gained red text in its bottom-right quarter only.
    auto redPixels = [&](QRect area) {
        int red = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QRgb p = saved.pixel(x, y);
                if (qRed(p) > 200 && qGreen(p) < 80 && qBlue(p) < 80) ++red;
            }
        return red;
    };
    EXPECT_GT(redPixels(QRect(400, 300, 400, 300)), 50);
    EXPECT_EQ(redPixels(QRect(0, 0, 400, 300)), 0);
}
