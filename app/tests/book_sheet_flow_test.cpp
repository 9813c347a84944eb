// Books and QR sheets through the real window: the "Book" and "Sheet" tabs,
// captures with the Space key from virtual cameras that show an open book or
// a sheet with a QR code, the tabs' boxes and buttons clicked.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>

#include <opencv2/core.hpp>

#include "CImagePreview.h"
#include "CPreConfigBar.h"
#include "scene_photos.h"
#include "synthetic_book.h"
#include "window_test_fixture.h"

namespace {

class BookSheetFlowTest : public WindowTest {
protected:
    void useScene(const QImage& scene, QSize frame) {
        const QString path = QString::fromStdString(cameraDir_.file("scene.png"));
        ASSERT_TRUE(scene.save(path));
        camtest::VirtualCamera camera = documentCamera({{"MJPG", frame.width(), frame.height()}});
        camera.colour.reset();
        camera.source = path.toStdString();
        camtest::installManifest(cameraDir_, {camera});
        setStored([](AppConfig& config) { config.imageType = 2; });
    }

    std::unique_ptr<MainWindow> startOnTab(int index) {
        auto window = start();
        EXPECT_TRUE(window->previewRunning());
        bar_ = window->modeBar();
        QTabBar* tabs = bar_->pTabWidget->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(index).center());
        EXPECT_EQ(bar_->controlMode(), index);
        QObject::connect(window.get(), &MainWindow::Signal_GotTakePhoto, [this](QImage*) { ++photos_; });
        QObject::connect(window.get(), &MainWindow::imageSaved, [this](const QString& path) { saved_ << path; });
        return window;
    }

    void capture(MainWindow& window) {
        const int before = photos_;
        QTest::keyClick(&window, Qt::Key_Space);
        ASSERT_TRUE(waitFor([&] { return photos_ > before; })) << "no photo arrived";
    }

    CPreConfigBar* bar_ = nullptr;
    int photos_ = 0;
    QStringList saved_;
};

}  // namespace

TEST_F(BookSheetFlowTest, ABookBecomesTwoPagesThroughTheTilesOrDirectly) {
    const cv::Mat rgb = zelk::book::testing::drawOpenBook(zelk::book::testing::BookLayout{}).rgb;
    useScene(QImage(rgb.data, rgb.cols, rgb.rows, int(rgb.step), QImage::Format_RGB888).copy(),
             QSize(rgb.cols, rgb.rows));
    auto window = startOnTab(3);
    ASSERT_TRUE(bar_->pChk_BookFlatten->isChecked());
    ASSERT_FALSE(bar_->pChk_BookColor->isChecked());
    ASSERT_FALSE(bar_->pChk_BookSaveDirectly->isChecked());

    // Through the tiles: nothing is written before Save.
    capture(*window);
    EXPECT_TRUE(bar_->pTile_BookLeft->hasImage());
    EXPECT_TRUE(bar_->pTile_BookRight->hasImage());
    QTest::qWait(200);
    EXPECT_TRUE(outputFiles().isEmpty());
    QTest::mouseClick(bar_->pBtn_BookSave, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return saved_.size() == 2; }));
    EXPECT_EQ(outputFiles(), QStringList({"IMG0000_LEFT.png", "IMG0000_RIGHT.png"}));

    // Directly: the next pair takes the next number.
    QTest::mouseClick(bar_->pChk_BookSaveDirectly, Qt::LeftButton);
    ASSERT_TRUE(bar_->pChk_BookSaveDirectly->isChecked());
    capture(*window);
    ASSERT_TRUE(waitFor([&] { return saved_.size() == 4; }));
    EXPECT_EQ(outputFiles(),
              QStringList({"IMG0000_LEFT.png", "IMG0000_RIGHT.png", "IMG0001_LEFT.png", "IMG0001_RIGHT.png"}));
    for (const QString& path : saved_) {
        const QImage page(path);
        ASSERT_FALSE(page.isNull()) << path.toStdString();
        // A page, not the whole frame (the pages themselves are compared
        // with the library's output in the mode bar's own tests).
        EXPECT_LT(page.width(), rgb.cols * 3 / 4) << path.toStdString();
        EXPECT_GT(page.height(), rgb.rows / 2) << path.toStdString();
    }
}

TEST_F(BookSheetFlowTest, ASheetIsNamedAndRecordedByItsQrCode) {
    useScene(qrPhoto(1600, 1200, "a:b/c.d"), QSize(1600, 1200));
    auto window = startOnTab(2);
    ASSERT_TRUE(bar_->pChk_SheetSaveDirectly->isChecked());
    QTest::mouseClick(bar_->pChk_SheetNameByCode, Qt::LeftButton);
    QTest::mouseClick(bar_->pChk_SheetRecordCode, Qt::LeftButton);
    ASSERT_TRUE(bar_->pChk_SheetNameByCode->isChecked());
    ASSERT_TRUE(bar_->pChk_SheetRecordCode->isChecked());

    capture(*window);
    ASSERT_TRUE(waitFor([&] { return saved_.size() == 1; }));
    EXPECT_EQ(bar_->pText_SheetCodes->toPlainText(), "a:b/c.d");
    EXPECT_EQ(QFileInfo(saved_[0]).fileName(), "a_b_c_d.png");
    const QString record = outputFolder() + "/QRCode" + QDate::currentDate().toString("yyyy-dd-MM") + ".txt";
    QFile file(record);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << record.toStdString();
    EXPECT_TRUE(file.readAll().trimmed().endsWith("[a:b/c.d]"));

    // The same code again: a second file beside the first, none replaced.
    capture(*window);
    ASSERT_TRUE(waitFor([&] { return saved_.size() == 2; }));
    EXPECT_EQ(outputFiles().filter(".png"), QStringList({"a_b_c_d.png", "a_b_c_d_1.png"}));
}
