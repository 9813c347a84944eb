// Hands-free capture through the real window: the hands-free sheets demo (an
// empty desk, then six sheets slid one by one onto a pile) played by a
// sequence camera. Each sheet is taken once, at rest, in order; the empty
// desk and the motion between sheets are never taken.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QTest>

#include <cmath>

#include "CImagePreview.h"
#include "CPreConfigBar.h"
#include "window_test_fixture.h"

namespace {

const QString kDemoDir = QStringLiteral(VELLORA_DIST_DIR "/demo/camera");

// Mean absolute difference of two pictures brought to one small grey size.
double difference(const QImage& a, const QImage& b) {
    const QSize size(200, 150);
    const QImage x = a.scaled(size).convertToFormat(QImage::Format_Grayscale8);
    const QImage y = b.scaled(size).convertToFormat(QImage::Format_Grayscale8);
    double sum = 0;
    for (int row = 0; row < size.height(); ++row) {
        const uchar* p = x.constScanLine(row);
        const uchar* q = y.constScanLine(row);
        for (int col = 0; col < size.width(); ++col) sum += std::abs(int(p[col]) - int(q[col]));
    }
    return sum / (size.width() * size.height());
}

class HandsFreeFlowTest : public WindowTest {};

TEST_F(HandsFreeFlowTest, EachSheetIsTakenOnceAtRestInOrder) {
    QFile demo(kDemoDir + "/handsfree-sheets.yml");
    if (!demo.open(QIODevice::ReadOnly)) GTEST_SKIP() << "hands-free demo not built";
    // The demo's manifest with its pictures found from the camera folder.
    QByteArray manifest = demo.readAll();
    manifest.replace("\"scenes/", QByteArray("\"") + kDemoDir.toUtf8() + "/scenes/");
    const QString path = QString::fromStdString(cameraDir_.file("handsfree.yml"));
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(manifest);
    out.close();
    qputenv("ZELK_CAMCTL_VIRTUAL", QFile::encodeName(path));
    setStored([](AppConfig& config) {
        config.autoCaptureDoc = 1;
        config.imageType = 2;  // PNG
        config.nameType = 1;   // running numbers
        config.mainResWidth = 1600;
        config.mainResHeight = 1200;
    });

    auto window = start();
    ASSERT_TRUE(window->previewRunning());
    CPreConfigBar* bar = window->modeBar();
    ASSERT_TRUE(bar->pChk_DocAutoCapture->isChecked());
    ASSERT_TRUE(bar->pChk_DocSaveDirectly->isChecked());
    // The whole photo is saved, to be compared with the demo's frames.
    QTest::mouseClick(bar->pTile_DocOrigin, Qt::LeftButton);
    countCaptures(*window);

    // 2 s of empty desk and six sheets of 1 s motion and 3 s rest.
    ASSERT_TRUE(waitFor([&] { return saved_.size() >= 6; }, 90000)) << saved_.size() << " sheets taken";
    QTest::qWait(3000);
    EXPECT_EQ(saved_.size(), 6);
    EXPECT_EQ(photos_, 6);

    // Each photo is the frame of the sheet resting at that step: nearer to it
    // than to any other resting frame (a photo during motion shows a hand).
    QList<QImage> resting;
    for (const char* step : {"006", "012", "018", "024", "030", "036"}) {
        const QImage frame(kDemoDir + "/scenes/handsfree-sheets/" + step + "-rest.jpg");
        ASSERT_FALSE(frame.isNull()) << step;
        resting << frame;
    }
    saved_.sort();  // running numbers: the order the photos were taken
    for (int i = 0; i < saved_.size() && i < resting.size(); ++i) {
        const QImage sheet(saved_[i]);
        ASSERT_FALSE(sheet.isNull()) << saved_[i].toStdString();
        for (int j = 0; j < resting.size(); ++j) {
            if (j == i) continue;
            EXPECT_LT(difference(sheet, resting[i]), difference(sheet, resting[j])) << "capture " << i << " vs sheet " << j;
        }
    }

    // Unticking stops the watcher at once: the button's ring leaves its state.
    setBox(bar->pChk_DocAutoCapture, false);
    EXPECT_TRUE(window->takePhotoButton()->property("autoState").toString().isEmpty());
}

}  // namespace
