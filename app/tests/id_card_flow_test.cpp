// Identity cards through the real window: the "Id Card" tab, captures with
// the Space key from a virtual camera that shows a card on a desk, and the
// tab's buttons clicked as an operator clicks them.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "CImagePreview.h"
#include "CPreConfigBar.h"
#include "scene_photos.h"
#include "window_test_fixture.h"

namespace {

class IdCardFlowTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        const QString path = QString::fromStdString(cameraDir_.file("card.png"));
        cardPhoto(1600, 1200, 6).image.save(path);
        camtest::VirtualCamera camera = documentCamera({{"MJPG", 1600, 1200}});
        camera.colour.reset();
        camera.source = path.toStdString();
        camtest::installManifest(cameraDir_, {camera});
        setStored([](AppConfig& config) { config.imageType = 1; });
    }

    std::unique_ptr<MainWindow> startOnIdTab() {
        auto window = start();
        EXPECT_TRUE(window->previewRunning());
        bar_ = window->modeBar();
        QTabBar* tabs = bar_->pTabWidget->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(1).center());
        EXPECT_EQ(bar_->controlMode(), 1);
        countCaptures(*window);
        return window;
    }

    QByteArray file(const QString& path) const {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    CPreConfigBar* bar_ = nullptr;
};

}  // namespace

TEST_F(IdCardFlowTest, CapturesFillFrontThenBackAndTheSeparateSaveNamesThePairs) {
    auto window = startOnIdTab();
    CImagePreview* front = bar_->pTile_IDFront;
    CImagePreview* back = bar_->pTile_IDBack;

    capture(*window);
    EXPECT_TRUE(front->hasImage());
    EXPECT_FALSE(back->hasImage());
    EXPECT_TRUE(back->isSelected());
    capture(*window);
    EXPECT_TRUE(back->hasImage());
    EXPECT_FALSE(back->isSelected());
    EXPECT_FALSE(front->isSelected());

    // Both filled, neither selected: the next capture replaces the front
    // and selects the back.
    const QByteArray frontBefore = file(bar_->tempFolder().cardFront);
    QFile::remove(bar_->tempFolder().cardFront);
    capture(*window);
    EXPECT_TRUE(QFile::exists(bar_->tempFolder().cardFront));
    EXPECT_TRUE(back->isSelected());

    // Two files, byte copies of the sides, named as the namer stands at
    // start; then the next pair.
    QTest::mouseClick(bar_->pBtn_IDSave, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return saved_.size() == 2; }));
    EXPECT_EQ(outputFiles(), QStringList({"IMG0000Down.jpg", "IMG0000Up.jpg"}));
    EXPECT_FALSE(front->hasImage());
    EXPECT_FALSE(back->hasImage());
    EXPECT_EQ(file(outputFolder() + "/IMG0000Up.jpg"), file(bar_->tempFolder().cardFront));
    EXPECT_EQ(file(outputFolder() + "/IMG0000Down.jpg"), file(bar_->tempFolder().cardBack));
    capture(*window);
    capture(*window);
    QTest::mouseClick(bar_->pBtn_IDSave, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return saved_.size() == 4; }));
    EXPECT_EQ(outputFiles(), QStringList({"IMG0000Down.jpg", "IMG0000Up.jpg", "IMG0001Down.jpg",
                                          "IMG0001Up.jpg"}));
}

TEST_F(IdCardFlowTest, MergeExchangeAndRotate) {
    auto window = startOnIdTab();
    CImagePreview* front = bar_->pTile_IDFront;
    CImagePreview* back = bar_->pTile_IDBack;
    // The scratch files, once their pending writes are done.
    const auto temp = [&] { return bar_->tempFolder(); };

    capture(*window);
    // Only the front: Merge does nothing.
    QTest::mouseClick(bar_->pBtn_IDMerge, Qt::LeftButton);
    QTest::qWait(300);
    EXPECT_TRUE(saved_.isEmpty());
    EXPECT_TRUE(front->hasImage());

    // Exchange moves the front to the back, and back again.
    const QByteArray side = file(temp().cardFront);
    QTest::mouseClick(bar_->pBtn_IDExchange, Qt::LeftButton);
    EXPECT_FALSE(front->hasImage());
    EXPECT_TRUE(back->hasImage());
    EXPECT_EQ(file(temp().cardBack), side);
    QTest::mouseClick(bar_->pBtn_IDExchange, Qt::LeftButton);
    EXPECT_TRUE(front->hasImage());
    EXPECT_FALSE(back->hasImage());
    EXPECT_EQ(file(temp().cardFront), side);

    // With both sides, Exchange swaps their files.
    back->setSelected(true);
    front->setSelected(false);
    capture(*window);
    ASSERT_TRUE(back->hasImage());
    const QByteArray otherSide = file(temp().cardBack);
    QTest::mouseClick(bar_->pBtn_IDExchange, Qt::LeftButton);
    EXPECT_EQ(file(temp().cardFront), otherSide);
    EXPECT_EQ(file(temp().cardBack), side);

    // Rotate with nothing selected turns nothing.
    front->setSelected(false);
    back->setSelected(false);
    QTest::mouseClick(bar_->pBtn_IDRotate, Qt::LeftButton);
    EXPECT_EQ(file(temp().cardFront), otherSide);
    EXPECT_EQ(file(temp().cardBack), side);

    // Merge composes both sides on one page.
    const QImage frontSide(temp().cardFront);
    const QImage backSide(temp().cardBack);
    QTest::mouseClick(bar_->pBtn_IDMerge, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return saved_.size() == 1; }));
    EXPECT_EQ(QImageReader(saved_[0]).size(), QSize(2200, 3110));
    EXPECT_FALSE(front->hasImage());
    EXPECT_FALSE(back->hasImage());
    // The sides sit in their rectangles, one above the other; the rest of
    // the page is white.
    const QImage page = QImage(saved_[0]).convertToFormat(QImage::Format_RGB888);
    auto meanDifference = [&](const QImage& side, QRect area) {
        const QImage scaled =
            side.convertToFormat(QImage::Format_RGB888)
                .scaled(area.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        double sum = 0;
        int n = 0;
        for (int y = 4; y < area.height() - 4; y += 5)
            for (int x = 4; x < area.width() - 4; x += 5, ++n)
                sum += std::abs(qGray(scaled.pixel(x, y)) -
                                qGray(page.pixel(area.left() + x, area.top() + y)));
        return sum / n;
    };
    EXPECT_LT(meanDifference(frontSide, QRect(644, 580, 912, 589)), 12.0);
    EXPECT_LT(meanDifference(backSide, QRect(644, 1935, 912, 589)), 12.0);
    for (const QPoint p : {QPoint(600, 580), QPoint(1600, 1000), QPoint(1000, 1500),
                           QPoint(1000, 2600), QPoint(20, 20), QPoint(2180, 3090)})
        EXPECT_GT(qGray(page.pixel(p)), 235) << p.x() << "," << p.y();
    EXPECT_FALSE(frontSide.isNull());
}
