// The mode bar and vellora-scan make the same pictures of the same photo with
// the same options. The bar (offscreen, with the libraries of the program
// directory) captures the photo and saves PNG files; vellora-scan reads the
// photo from a PNG file and writes PNG files; both outputs are decoded and
// compared pixel for pixel.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

#include "AppConfig.h"
#include "CImagePreview.h"
#include "CPreConfigBar.h"
#include "VelloraResources.h"
#include "qt_test_support.h"
#include "scene_photos.h"
#include "synthetic_book.h"
#include "wait_for.h"

namespace {

// Book pages take their time on a busy machine.
constexpr int kWaitMs = 60000;

// The pictures of a folder's files in name order, as RGB888.
QList<QImage> picturesIn(const QString& dir) {
    QList<QImage> pictures;
    for (const QString& name : QDir(dir).entryList(QDir::Files, QDir::Name))
        pictures << QImage(QDir(dir).filePath(name)).convertToFormat(QImage::Format_RGB888);
    return pictures;
}

// How many pixels of two pictures of the same size differ.
int differingPixels(const QImage& a, const QImage& b) {
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) count += a.pixel(x, y) != b.pixel(x, y);
    return count;
}

void expectSamePictures(const QList<QImage>& window, const QList<QImage>& cli, int expected) {
    ASSERT_EQ(window.size(), expected);
    ASSERT_EQ(cli.size(), expected);
    for (int i = 0; i < expected; ++i) {
        SCOPED_TRACE(testing::Message() << "output " << i);
        ASSERT_FALSE(window[i].isNull());
        ASSERT_EQ(window[i].width(), cli[i].width());
        ASSERT_EQ(window[i].height(), cli[i].height());
        EXPECT_TRUE(window[i] == cli[i])
            << differingPixels(window[i], cli[i]) << " of "
            << window[i].width() * window[i].height() << " pixels differ";
    }
}

class ScanParity : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        testApplication();
        VelloraResources::Init();
        photos_ = new QTemporaryDir;
        documentPhoto(1600, 1200, 880, 720, 7).image.save(photos_->filePath("page.png"));
        // The card upright and turned by half a turn, so that the sides differ.
        cardPhoto(1600, 1200, 6).image.save(photos_->filePath("front.png"));
        cardPhoto(1600, 1200, 186).image.save(photos_->filePath("back.png"));
        using namespace zelk::book::testing;
        const SyntheticBook book = drawOpenBook(BookLayout{});
        QImage(book.rgb.data, book.rgb.cols, book.rgb.rows, int(book.rgb.step),
               QImage::Format_RGB888)
            .save(photos_->filePath("book.png"));
    }
    static void TearDownTestSuite() { delete photos_; }

    void SetUp() override { ASSERT_TRUE(temp_.isValid()); }

    static QString photo(const char* name) { return photos_->filePath(QLatin1String(name)); }
    // The photo as vellora-scan decodes it, handed to the bar as a camera frame.
    static QImage frame(const char* name) {
        return QImage(photo(name)).convertToFormat(QImage::Format_RGB888);
    }

    // A new bar on a tab, saving PNG with running numbers into a new, empty
    // folder.
    void fresh(ControlMode mode) {
        bar_.reset();
        windowDir_ = temp_.filePath(QStringLiteral("window%1").arg(++round_));
        ASSERT_TRUE(QDir().mkpath(windowDir_));
        config_ = AppConfig();
        config_.baseDir = windowDir_ + QLatin1Char('/');
        config_.imageType = 2;
        config_.nameType = 1;
        bar_ = std::make_unique<CPreConfigBar>(QStringLiteral(VELLORA_DIST_DIR),
                                               temp_.filePath(QStringLiteral("program")));
        bar_->SetAppConfig(&config_);
        bar_->pTabWidget->setCurrentIndex(mode);
        ASSERT_EQ(bar_->controlMode(), mode);
    }
    static void setBox(QCheckBox* box, bool on) {
        if (box->isChecked() != on) box->click();
        ASSERT_EQ(box->isChecked(), on);
    }

    void capture(const QImage& image) {
        bar_->HandleTakePhoto(new QImage(image));
        EXPECT_TRUE(waitFor([&] { return bar_->processingPending() == 0; }, kWaitMs));
    }
    // What the bar wrote, once its worker and its writers are done.
    QList<QImage> windowPictures() {
        EXPECT_TRUE(waitFor(
            [&] { return bar_->processingPending() == 0 && bar_->saver().pendingWrites() == 0; },
            kWaitMs));
        return picturesIn(windowDir_);
    }

    // What vellora-scan writes with these arguments (the output folder added).
    QList<QImage> cliPictures(const QStringList& args) {
        const QString dir = temp_.filePath(QStringLiteral("cli%1").arg(round_));
        QByteArray output;
        const int exitCode = runTool(QStringLiteral(VELLORA_DIST_DIR "/vellora-scan"),
                                     args + QStringList{"-o", dir}, &output);
        EXPECT_EQ(exitCode, 0) << output.toStdString();
        return picturesIn(dir);
    }

    static QTemporaryDir* photos_;
    QTemporaryDir temp_;
    int round_ = 0;
    QString windowDir_;
    AppConfig config_;
    std::unique_ptr<CPreConfigBar> bar_;
};
QTemporaryDir* ScanParity::photos_ = nullptr;

TEST_F(ScanParity, DocumentEveryImageAndTurn) {
    const struct {
        const char* flag;                     // vellora-scan's choice; null for the default cut
        CImagePreview* CPreConfigBar::*tile;  // the bar's tile; null keeps the start choice
    } images[] = {
        {nullptr, nullptr},
        {"--enhance", &CPreConfigBar::pTile_DocEnhance},
        {"--grey", &CPreConfigBar::pTile_DocGray},
        {"--original", &CPreConfigBar::pTile_DocOrigin},
    };
    for (const auto& image : images) {
        for (int angle : {0, 90, 180, 270}) {
            SCOPED_TRACE(testing::Message() << (image.flag ? image.flag : "cut") << " " << angle);
            fresh(DocMode);
            setBox(bar_->pChk_DocSaveDirectly, true);
            config_.docRotateAngle = angle;
            if (image.tile) QTest::mouseClick(bar_.get()->*image.tile, Qt::LeftButton);
            capture(frame("page.png"));

            QStringList args{"doc", "--rotate", QString::number(angle), photo("page.png")};
            if (image.flag) args.insert(1, QLatin1String(image.flag));
            expectSamePictures(windowPictures(), cliPictures(args), 1);
        }
    }
}

TEST_F(ScanParity, IdentityCardPageWithAndWithoutIdentification) {
    for (bool identify : {false, true}) {
        SCOPED_TRACE(testing::Message() << "identify " << identify);
        fresh(IDMode);
        setBox(bar_->pChk_IDAutoIdentify, identify);
        // The first capture fills the front, the second the back.
        capture(frame("front.png"));
        capture(frame("back.png"));
        ASSERT_TRUE(bar_->pTile_IDFront->hasImage());
        ASSERT_TRUE(bar_->pTile_IDBack->hasImage());
        bar_->pBtn_IDMerge->click();

        QStringList args{"id", photo("front.png"), photo("back.png")};
        if (identify) args << QStringLiteral("--identify");
        expectSamePictures(windowPictures(), cliPictures(args), 1);
    }
}

TEST_F(ScanParity, BookEveryFlattenColourAndMergeChoice) {
    for (bool flatten : {true, false}) {
        for (bool colour : {false, true}) {
            for (bool merge : {false, true}) {
                SCOPED_TRACE(testing::Message() << "flatten " << flatten << " colour " << colour
                                                << " merge " << merge);
                fresh(BookMode);
                setBox(bar_->pChk_BookSaveDirectly, true);
                setBox(bar_->pChk_BookFlatten, flatten);
                setBox(bar_->pChk_BookColor, colour);
                setBox(bar_->pChk_BookMerge, merge);
                capture(frame("book.png"));

                QStringList args{"book"};
                if (!flatten) args << QStringLiteral("--no-flatten");
                if (colour) args << QStringLiteral("--color");
                if (merge) args << QStringLiteral("--merge");
                args << photo("book.png");
                // The left page's file sorts before the right one's on both sides.
                expectSamePictures(windowPictures(), cliPictures(args), merge ? 1 : 2);
            }
        }
    }
}

}  // namespace
