// Hands-free capture through the real window: the hands-free demos played by
// a sequence camera, six sheets slid one by one onto a pile (Doc mode) and
// twelve page turns of an open book (Book mode). Each page is taken once, at
// rest, in order; the empty desk and the motion between pages are never
// taken.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <cmath>
#include <vector>

#include "CCameraInterface.h"
#include "CImagePreview.h"
#include "CPreConfigBar.h"
#include "SettingsZone.h"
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

class HandsFreeFlowTest : public WindowTest {
protected:
    // The demo's manifest with its pictures found from the camera folder,
    // installed as this test's camera; false when the demo is not built.
    bool installDemo(const QString& name) {
        QFile demo(kDemoDir + "/" + name);
        if (!demo.open(QIODevice::ReadOnly)) return false;
        QByteArray manifest = demo.readAll();
        manifest.replace("\"scenes/", QByteArray("\"") + kDemoDir.toUtf8() + "/scenes/");
        const QString path = QString::fromStdString(cameraDir_.file("handsfree.yml"));
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(manifest) != manifest.size()) return false;
        out.close();
        qputenv("ZELK_CAMCTL_VIRTUAL", QFile::encodeName(path));
        return true;
    }
};

// Each row: a hands-free demo, the mode it is scanned in and the steps of
// the demo that show a page at rest, each of which must be taken once.
struct DemoRow {
    const char* name;
    const char* manifest;
    const char* scenes;
    bool book;
    std::vector<const char*> resting;
    int filesPerCapture;
};

TEST_F(HandsFreeFlowTest, EachPageIsTakenOnceAtRestInOrder) {
    const DemoRow rows[] = {
        // 2 s of empty desk, then six sheets of 1 s motion and 3 s rest.
        {"six sheets in Doc mode",
         "handsfree-sheets.yml",
         "handsfree-sheets",
         false,
         {"006", "012", "018", "024", "030", "036"},
         1},
        // A spread at rest, then twelve page turns of 1 s motion and 3 s rest.
        {"twelve spreads in Book mode",
         "handsfree-book.yml",
         "handsfree-book",
         true,
         {"000", "006", "012", "018", "024", "030", "036", "042", "048", "054", "060", "066"},
         2},
    };
    for (const DemoRow& row : rows) {
        SCOPED_TRACE(row.name);
        if (!installDemo(row.manifest)) GTEST_SKIP() << "hands-free demo not built";
        const bool book = row.book;
        setStored([book](AppConfig& config) {
            config.autoCaptureDoc = book ? 0 : 1;
            config.autoCaptureBook = book ? 1 : 0;
            config.imageType = 2;  // PNG
            config.nameType = 1;   // running numbers
        });
        photos_ = 0;
        saved_.clear();
        QList<QImage> photos;
        auto window = start();
        ASSERT_TRUE(window->previewRunning());
        // The demo from its start at 1600 x 1200: choosing the size opens the
        // camera again.
        QComboBox* sizes = window->settingsZone()->pCombo_Resolution;
        ASSERT_GE(sizes->findText("1600*1200"), 0);
        sizes->setCurrentIndex(sizes->findText("1600*1200"));
        ASSERT_TRUE(waitFor([&] {
            return window->previewRunning() &&
                   window->camera()->LastFrame().size() == QSize(1600, 1200);
        }));
        CPreConfigBar* bar = window->modeBar();
        countCaptures(*window);
        // The photo is the camera's frame of that moment (the mode bar owns
        // and frees the copy it is handed).
        QObject::connect(window.get(), &MainWindow::Signal_GotTakePhoto, [&](QImage*) {
            photos << window->camera()->LastFrame().scaled(400, 300);
        });
        if (book) {
            QTest::mouseClick(bar->pTabWidget->tabBar(), Qt::LeftButton, {},
                              bar->pTabWidget->tabBar()->tabRect(BookMode).center());
            ASSERT_EQ(bar->controlMode(), BookMode);
            setBox(bar->pChk_BookSaveDirectly, true);
            ASSERT_TRUE(bar->pChk_BookAutoCapture->isChecked());
        } else {
            ASSERT_TRUE(bar->pChk_DocAutoCapture->isChecked());
            ASSERT_TRUE(bar->pChk_DocSaveDirectly->isChecked());
            // The whole photo is saved.
            QTest::mouseClick(bar->pTile_DocOrigin, Qt::LeftButton);
        }

        const int pages = int(row.resting.size());
        const int files = pages * row.filesPerCapture;
        ASSERT_TRUE(waitFor([&] { return saved_.size() >= files; }, 150000))
            << photos_ << " photos, " << saved_.size() << " files";
        QTest::qWait(3000);
        EXPECT_EQ(photos_, pages);
        EXPECT_EQ(saved_.size(), files);

        // Each photo is the frame of the page resting at that step: nearer
        // to it than to any other resting frame (a photo during motion shows
        // a hand, or half a turned page).
        QList<QImage> resting;
        for (const char* step : row.resting) {
            const QImage frame(kDemoDir + "/scenes/" + row.scenes + "/" + step + "-rest.jpg");
            ASSERT_FALSE(frame.isNull()) << step;
            resting << frame;
        }
        for (int i = 0; i < photos.size() && i < resting.size(); ++i) {
            ASSERT_FALSE(photos[i].isNull()) << "photo " << i;
            for (int j = 0; j < resting.size(); ++j) {
                if (j == i) continue;
                EXPECT_LT(difference(photos[i], resting[i]), difference(photos[i], resting[j]))
                    << "photo " << i << " vs page " << j;
            }
        }
        // Every file is complete and readable.
        for (const QString& path : saved_)
            EXPECT_FALSE(QImage(path).isNull()) << path.toStdString();

        // Unticking stops the watcher at once: the button's ring leaves its state.
        setBox(book ? bar->pChk_BookAutoCapture : bar->pChk_DocAutoCapture, false);
        EXPECT_TRUE(window->takePhotoButton()->property("autoState").toString().isEmpty());
        const int before = photos_;
        QTest::qWait(1500);
        EXPECT_EQ(photos_, before);
    }
}

}  // namespace
