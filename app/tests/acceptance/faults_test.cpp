// Faults an operator meets: the camera unplugged while it previews, the
// output folder removed while captures are being written, a camera whose
// JPEG stream carries damaged frames.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "CCamLabel.h"
#include "CCameraInterface.h"
#include "CCameraPreview.h"
#include "SettingsZone.h"
#include "acceptance_fixture.h"

namespace {

QLabel* helpLine(MainWindow& window) {
    return window.findChild<QLabel*>("pLbl_HelpTips");
}

}  // namespace

TEST_F(AcceptanceTest, UnpluggedCameraIsReportedAndComesBackWhenPluggedIn) {
    const QString scene = demoScene("1-page-on-desk.png");
    useDemoCamera(scene);
    auto window = startOn(DocTab);
    setBox(bar_->pChk_DocSaveDirectly, true);
    capture(*window);
    ASSERT_TRUE(waitForSaved(1));

    useDemoCamera(scene, "{ removed: 1 }");
    ASSERT_TRUE(waitFor([&] { return window->cameraLost(); }, 5000)) << "the loss was not noticed";
    EXPECT_FALSE(window->previewRunning());
    EXPECT_FALSE(window->framePollTimer()->isActive());
    CCamLabel* label = window->preview()->label();
    EXPECT_TRUE(label->isVisible());
    EXPECT_TRUE(label->text().contains("disconnected")) << label->text().toStdString();
    EXPECT_TRUE(helpLine(*window)->text().contains("disconnected"))
        << helpLine(*window)->text().toStdString();
    EXPECT_EQ(window->settingsZone()->pBtn_OpenDevice->text(), "Open");
    // Space with no camera takes nothing and breaks nothing.
    QTest::keyClick(window.get(), Qt::Key_Space);
    QTest::qWait(1500);
    EXPECT_TRUE(window->cameraLost());
    EXPECT_EQ(photos_, 1);

    // Plugged in again: the preview comes back by itself and captures work.
    useDemoCamera(scene);
    ASSERT_TRUE(waitFor([&] { return !window->cameraLost() && window->previewRunning(); }, 5000));
    EXPECT_TRUE(window->framePollTimer()->isActive());
    EXPECT_EQ(window->settingsZone()->pBtn_OpenDevice->text(), "Close");
    ASSERT_TRUE(waitFor([&] { return !label->pixmap(Qt::ReturnByValue).isNull(); }));
    capture(*window);
    ASSERT_TRUE(waitForSaved(2));
    EXPECT_EQ(outputFiles().size(), 2);
}

TEST_F(AcceptanceTest, OutputFolderRemovedDuringSavesIsReportedAndMadeAgain) {
    useDemoCamera(demoScene("1-page-on-desk.png"));
    auto window = startOn(DocTab);
    setBox(bar_->pChk_DocSaveDirectly, true);

    // The folder disappears between naming a capture and writing it: each
    // write must fail, be reported, and leave nothing behind.
    QStringList named;
    const auto connection =
        QObject::connect(bar_, &CPreConfigBar::sendFileNameAndImg, [&](QString path, QImage*) {
            named << path;
            QDir(outputFolder()).removeRecursively();
        });
    QStringList failed;
    QObject::connect(bar_, &CPreConfigBar::saveFailed,
                     [&](QString path, QString) { failed << path; });
    for (int i = 0; i < 3; ++i) capture(*window);
    ASSERT_TRUE(waitFor([&] { return failed.size() == 3; }, 10000)) << failed.size();
    EXPECT_EQ(failed, named);
    EXPECT_TRUE(saved_.isEmpty());
    for (const QString& path : named) EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
    EXPECT_TRUE(helpLine(*window)->text().startsWith("Could not save"))
        << helpLine(*window)->text().toStdString();

    // Without interference the next capture makes the folder again.
    QObject::disconnect(connection);
    capture(*window);
    ASSERT_TRUE(waitForSaved(1));
    EXPECT_EQ(QFileInfo(saved_[0]).absolutePath(), QFileInfo(outputFolder()).absoluteFilePath());
    EXPECT_EQ(outputFiles().size(), 1);
}

TEST_F(AcceptanceTest, DamagedJpegFramesAreSkippedAndThePreviewGoesOn) {
    // Every second frame corrupt, every third cut short, every fifth of a
    // size other than the one negotiated.
    useDemoCamera(demoScene("1-page-on-desk.png"),
                  "{ corruptJpegEvery: 2, truncatedJpegEvery: 3, wrongSizeJpegEvery: 5 }");
    auto window = startOn(DocTab);
    setBox(bar_->pChk_DocSaveDirectly, true);
    CCamLabel* label = window->preview()->label();
    // The picture keeps changing: frames still arrive and are shown.
    int shown = 0;
    qint64 last = label->pixmap(Qt::ReturnByValue).cacheKey();
    for (int i = 0; i < 40 && shown < 5; ++i) {
        QTest::qWait(100);
        const qint64 key = label->pixmap(Qt::ReturnByValue).cacheKey();
        if (key != last) ++shown;
        last = key;
    }
    EXPECT_GE(shown, 5) << "the preview stopped";
    EXPECT_TRUE(window->previewRunning());
    EXPECT_FALSE(window->cameraLost());
    for (int i = 0; i < 3; ++i) capture(*window);
    ASSERT_TRUE(waitForSaved(3));
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(savedImage(i).isNull()) << saved_[i].toStdString();
}
