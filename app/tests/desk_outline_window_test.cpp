// The outline the program uses, through the real window: a virtual camera
// shows a drawn desk with a page, an ID card, a QR-code sheet or an open book
// whose corners are known; the preview's outline has to lie on it, and a
// capture in the matching tab has to save the cut page (or the book's pages).
//
// Cells: one desk per item that the libraries' own finders handle or that
// tests the second finder against clutter, plus the light-wood and the white
// desk (where the libraries' finders fail) for every item.
#include <gtest/gtest.h>

#include <QImage>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <cctype>

#include <opencv2/imgproc.hpp>

#include "CCamLabel.h"
#include "CCameraPreview.h"
#include "CPreConfigBar.h"
#include "DeskScenes.h"
#include "OutlineChoice.h"
#include "QuadGeometry.h"
#include "window_test_fixture.h"

namespace {

using namespace vellora;

// The preview's outline (whole frame pixels, rounded) overlaps the drawn one
// at least this much.
constexpr double kPreviewIoU = 0.9;
// A cut page's sides lie within this share of the drawn outline's sides (the
// means of opposite sides); for the book, the two pages' widths together and
// each page's height.
constexpr double kCutSizeShare = 0.05;
constexpr double kBookSizeShare = 0.08;

constexpr QSize kFrame(1600, 1200);

struct Cell {
    scenes::DeskStyle desk;
    scenes::DeskItem item;
};

std::string cellName(const ::testing::TestParamInfo<Cell>& info) {
    std::string name = std::string(scenes::deskStyleName(info.param.desk)) + "_" +
                       scenes::deskItemName(info.param.item);
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

int tabOf(scenes::DeskItem item) {
    switch (item) {
        case scenes::DeskItem::Page:
            return 0;
        case scenes::DeskItem::IdCard:
            return 1;
        case scenes::DeskItem::QrSheet:
            return 2;
        case scenes::DeskItem::Book:
            return 3;
    }
    return 0;
}

double distance(cv::Point2f a, cv::Point2f b) {
    return std::hypot(double(a.x - b.x), double(a.y - b.y));
}

// Width and height of the drawn outline: the means of opposite sides.
QSizeF drawnSize(const outline::Quad& q) {
    return QSizeF((distance(q[0], q[1]) + distance(q[3], q[2])) / 2,
                  (distance(q[0], q[3]) + distance(q[1], q[2])) / 2);
}

bool near(double found, double drawn, double share) {
    return std::abs(found - drawn) <= share * drawn;
}

class DeskOutlineWindowTest : public WindowTest, public ::testing::WithParamInterface<Cell> {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        const Cell cell = GetParam();
        const scenes::DeskScene scene = scenes::drawDeskScene(
            cv::Size(kFrame.width(), kFrame.height()), cell.desk, cell.item, 3);
        ASSERT_EQ(scene.corners.size(), 4u);
        drawn_ = {scene.corners[0], scene.corners[1], scene.corners[2], scene.corners[3]};
        cv::Mat rgb;
        cv::cvtColor(scene.image, rgb, cv::COLOR_BGR2RGB);
        const QString path = QString::fromStdString(cameraDir_.file("desk.png"));
        ASSERT_TRUE(
            QImage(rgb.data, rgb.cols, rgb.rows, int(rgb.step), QImage::Format_RGB888).save(path));
        camtest::VirtualCamera camera = documentCamera({{"MJPG", kFrame.width(), kFrame.height()}});
        camera.colour.reset();
        camera.source = path.toStdString();
        camtest::installManifest(cameraDir_, {camera});
        setStored([](AppConfig& config) {
            config.imageType = 2;  // PNG
            config.nameType = 1;   // running numbers
            config.docRotateAngle = 0;
        });
    }

    // The outline the preview draws now, as one quad (for a book the outer
    // corners of its two pages); all zero when none is drawn.
    outline::Quad previewOutline(const CCamLabel& label) const {
        if (GetParam().item == scenes::DeskItem::Book) {
            if (!label.hasBookOutlines()) return {};
            return outline::BookQuadFromPages(label.bookOuter().q, label.bookInner().q);
        }
        return outline::QuadFromSlots(label.outline().q);
    }

    outline::Quad drawn_{};
};

TEST_P(DeskOutlineWindowTest, ThePreviewOutlineLiesOnTheItemAndACaptureSavesItsCut) {
    const scenes::DeskItem item = GetParam().item;
    auto window = start();
    ASSERT_TRUE(window->previewRunning());
    CPreConfigBar* bar = window->modeBar();
    QTabBar* tabs = bar->pTabWidget->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(tabOf(item)).center());
    ASSERT_EQ(bar->controlMode(), tabOf(item));
    countCaptures(*window);

    // The preview searches every third frame on its worker; an outline
    // from before the tab change may still stand for a moment.
    CCameraPreview* preview = window->preview();
    double iou = 0;
    const bool onItem = waitFor(
        [&] {
            iou = outline::QuadIoU(previewOutline(*preview->label()), drawn_);
            return preview->outlineFound() && iou >= kPreviewIoU;
        },
        15000);
    EXPECT_TRUE(onItem) << "IoU of the preview outline " << iou;

    const QSizeF size = drawnSize(drawn_);
    if (item == scenes::DeskItem::IdCard) {
        capture(*window);
        const QImage side(bar->tempFolder().cardFront);
        ASSERT_FALSE(side.isNull());
        // The card may come out turned a quarter: compare the sides sorted.
        const double longSide = std::max(size.width(), size.height());
        const double shortSide = std::min(size.width(), size.height());
        EXPECT_TRUE(near(std::max(side.width(), side.height()), longSide, kCutSizeShare) &&
                    near(std::min(side.width(), side.height()), shortSide, kCutSizeShare))
            << side.width() << " x " << side.height() << " for " << size.width() << " x "
            << size.height();
        return;
    }
    if (item == scenes::DeskItem::Book) {
        // The pages as split, in colour, each in its own file.
        setBox(bar->pChk_BookSaveDirectly, true);
        setBox(bar->pChk_BookFlatten, false);
        setBox(bar->pChk_BookColor, true);
        setBox(bar->pChk_BookMerge, false);
    } else {
        ASSERT_TRUE((item == scenes::DeskItem::Page ? bar->pChk_DocSaveDirectly
                                                    : bar->pChk_SheetSaveDirectly)
                        ->isChecked());
    }
    capture(*window);
    const int files = item == scenes::DeskItem::Book ? 2 : 1;
    ASSERT_TRUE(waitFor([&] { return saved_.size() >= files; })) << "nothing saved";
    QTest::qWait(100);
    ASSERT_EQ(saved_.size(), files);
    if (item == scenes::DeskItem::Book) {
        const QImage left(saved_[0]), right(saved_[1]);
        ASSERT_FALSE(left.isNull());
        ASSERT_FALSE(right.isNull());
        EXPECT_TRUE(near(left.width() + right.width(), size.width(), kBookSizeShare))
            << left.width() << " + " << right.width() << " for " << size.width();
        for (const QImage& page : {left, right})
            EXPECT_TRUE(near(page.height(), size.height(), kBookSizeShare))
                << page.height() << " for " << size.height();
        return;
    }
    const QImage cut(saved_[0]);
    ASSERT_FALSE(cut.isNull());
    EXPECT_TRUE(near(cut.width(), size.width(), kCutSizeShare) &&
                near(cut.height(), size.height(), kCutSizeShare))
        << cut.width() << " x " << cut.height() << " for " << size.width() << " x "
        << size.height();
}

using D = scenes::DeskStyle;
using I = scenes::DeskItem;
INSTANTIATE_TEST_SUITE_P(Desks, DeskOutlineWindowTest,
                         ::testing::Values(Cell{D::Dark, I::Page}, Cell{D::LightWood, I::Page},
                                           Cell{D::White, I::Page}, Cell{D::Cluttered, I::IdCard},
                                           Cell{D::LightWood, I::IdCard}, Cell{D::White, I::IdCard},
                                           Cell{D::GreyPattern, I::QrSheet},
                                           Cell{D::LightWood, I::QrSheet},
                                           Cell{D::White, I::QrSheet},
                                           Cell{D::MidBrownWood, I::Book},
                                           Cell{D::LightWood, I::Book}, Cell{D::White, I::Book}),
                         cellName);

}  // namespace
