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
    // Sets up the camera picture and the stored settings, and so has to run before startOnTab()
    // opens the window. The scene is stored as PNG, which loses nothing, and the callers pass the
    // scene's own size as the frame size.
    void useScene(const QImage& scene, QSize frame) {
        const QString path = QString::fromStdString(cameraDir_.file("scene.png"));
        ASSERT_TRUE(scene.save(path));
        camtest::VirtualCamera camera = documentCamera({{"MJPG", frame.width(), frame.height()}});
        // The flat colour is cleared so that the camera shows the picture file named as its
        // source.
        camera.colour.reset();
        camera.source = path.toStdString();
        camtest::installManifest(cameraDir_, {camera});
        setStored([](AppConfig& config) {
            config.imageType = 2;  // PNG
            config.nameType = 1;   // running numbers
        });
    }

    // Opens the window and switches tabs with a real mouse click; index 2 is the sheet tab and 3
    // the book tab. It returns a value, which gtest's ASSERT macros do not allow, so the checks
    // are EXPECTs. The caller must keep the window, because bar_ points into it.
    std::unique_ptr<MainWindow> startOnTab(int index) {
        auto window = start();
        EXPECT_TRUE(window->previewRunning());
        bar_ = window->modeBar();
        QTabBar* tabs = bar_->pTabWidget->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(index).center());
        EXPECT_EQ(bar_->controlMode(), index);
        countCaptures(*window);
        return window;
    }

    // Not owned; null until startOnTab() sets it, and valid only as long as the window that call
    // returned.
    CPreConfigBar* bar_ = nullptr;
};

}  // namespace

TEST_F(BookSheetFlowTest, ABookBecomesTwoPagesThroughTheTilesOrDirectly) {
    // The book itself is a temporary, but cv::Mat counts references to its pixels, so the matrix
    // taken from it stays valid for the whole test.
    const cv::Mat rgb = zelk::book::testing::drawOpenBook(zelk::book::testing::BookLayout{}).rgb;
    useScene(QImage(rgb.data, rgb.cols, rgb.rows, int(rgb.step), QImage::Format_RGB888).copy(),
             QSize(rgb.cols, rgb.rows));
    auto window = startOnTab(3);
    // The starting state is asserted because the clicks below toggle: a box that started the other
    // way would turn the test round.
    ASSERT_TRUE(bar_->pChk_BookFlatten->isChecked());
    ASSERT_FALSE(bar_->pChk_BookColor->isChecked());
    ASSERT_FALSE(bar_->pChk_BookSaveDirectly->isChecked());

    // Through the tiles: nothing is written before Save.
    capture(*window);
    EXPECT_TRUE(bar_->pTile_BookLeft->hasImage());
    EXPECT_TRUE(bar_->pTile_BookRight->hasImage());
    // A write that must not happen gives no signal to wait for, so a fixed pause gives it time to
    // show up.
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
    EXPECT_EQ(outputFiles(), QStringList({"IMG0000_LEFT.png", "IMG0000_RIGHT.png",
                                          "IMG0001_LEFT.png", "IMG0001_RIGHT.png"}));
    for (const QString& path : saved_) {
        const QImage page(path);
        ASSERT_FALSE(page.isNull()) << path.toStdString();
        // A page, not the whole frame (the pages themselves are compared
        // with the library's output in the mode bar's own tests).
        EXPECT_LT(page.width(), rgb.cols * 3 / 4) << path.toStdString();
        // The lower bound catches the opposite mistake, a strip or fragment of a page: more than
        // half the frame's height must be there.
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
    // The box shows the code as it was read. Only the file name replaces the colon, slash and dot,
    // so a:b/c.d becomes a_b_c_d.
    EXPECT_EQ(bar_->pText_SheetCodes->toPlainText(), "a:b/c.d");
    EXPECT_EQ(QFileInfo(saved_[0]).fileName(), "a_b_c_d.png");
    // One record file per day, with the day before the month in its name: day 9 of month 3 ends in
    // -09-03.txt.
    const QString record =
        outputFolder() + "/QRCode" + QDate::currentDate().toString("yyyy-dd-MM") + ".txt";
    QFile file(record);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << record.toStdString();
    // Only the end is compared, after trimming the line break, because other text stands before
    // the code in its line.
    EXPECT_TRUE(file.readAll().trimmed().endsWith("[a:b/c.d]"));

    // The same code again: a second file beside the first, none replaced.
    capture(*window);
    ASSERT_TRUE(waitFor([&] { return saved_.size() == 2; }));
    // The filter leaves out the record, a text file in the same folder.
    EXPECT_EQ(outputFiles().filter(".png"), QStringList({"a_b_c_d.png", "a_b_c_d_1.png"}));
}

TEST_F(BookSheetFlowTest, DirectBookPagesFollowTheBoxes) {
    const cv::Mat rgb = zelk::book::testing::drawOpenBook(zelk::book::testing::BookLayout{}).rgb;
    useScene(QImage(rgb.data, rgb.cols, rgb.rows, int(rgb.step), QImage::Format_RGB888).copy(),
             QSize(rgb.cols, rgb.rows));
    auto window = startOnTab(3);
    QTest::mouseClick(bar_->pChk_BookSaveDirectly, Qt::LeftButton);
    ASSERT_TRUE(bar_->pChk_BookSaveDirectly->isChecked());

    // The order of the rows matters: the merged row is measured against the page sizes collected
    // in the first one.
    const struct {
        bool flatten, colour, merge;
    } rows[] = {
        {true, false, false},  // as the tab starts: flattened black and white pages
        {false, true, false},  // split colour pages
        {true, false, true},   // the first row's pages side by side on one image
    };
    QSize widest;  // of the first row's pages
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "flatten " << row.flatten << " colour " << row.colour
                                        << " merge " << row.merge);
        setBox(bar_->pChk_BookFlatten, row.flatten);
        setBox(bar_->pChk_BookColor, row.colour);
        setBox(bar_->pChk_BookMerge, row.merge);
        // saved_ keeps growing over the rows, so each row counts from where the last one ended.
        const int before = saved_.size();
        capture(*window);
        const int files = row.merge ? 1 : 2;
        ASSERT_TRUE(waitFor([&] { return saved_.size() == before + files; }));
        // The wait above ends as soon as the expected number is reached. The pause lets a surplus
        // file arrive before the count is checked again.
        QTest::qWait(100);
        ASSERT_EQ(saved_.size(), before + files) << "more files than pages";

        if (row.merge) {
            const QImage merged = QImage(saved_.last()).convertToFormat(QImage::Format_RGB888);
            EXPECT_EQ(merged.size(), QSize(2 * widest.width(), widest.height()));
            EXPECT_TRUE(blackAndWhite(merged));
            // A merged image holds two pages, so the proportion of a single page does not apply to
            // it.
            continue;
        }
        for (int i = before; i < saved_.size(); ++i) {
            const QImage page = QImage(saved_[i]).convertToFormat(QImage::Format_RGB888);
            ASSERT_FALSE(page.isNull()) << saved_[i].toStdString();
            EXPECT_EQ(blackAndWhite(page), !row.colour);
            // A flattened page has the library's fixed proportion.
            EXPECT_EQ(page.width() == int(0.71 * page.height()), row.flatten)
                << page.width() << "x" << page.height();
            // Width and height grow separately: 700x1000 and 710x990 give 710x1000, just as the
            // merged image takes the larger of each. The colour row is left out, as its pages are
            // not the ones merged.
            if (!row.colour) widest = widest.expandedTo(page.size());
        }
    }
    // The merged image becomes IMG0000.png although two pairs exist already, since that name
    // without a suffix is still free.
    EXPECT_EQ(outputFiles(), QStringList({"IMG0000.png", "IMG0000_LEFT.png", "IMG0000_RIGHT.png",
                                          "IMG0001_LEFT.png", "IMG0001_RIGHT.png"}));
}

TEST_F(BookSheetFlowTest, SheetCodesReachTheBoxTheRecordAndTheName) {
    const struct {
        QList<QByteArray> codes;
        QString text;  // in the box and the record
        QString file;
    } rows[] = {
        {{}, "", "IMG0000.png"},                // no code: empty brackets, the naming rule's name
        {{"A1", "B2"}, "A1\nB2", "A1_B2.png"},  // both codes, in either order
        {{QString::fromUtf8("Ключ-東京/β").toUtf8()},
         QString::fromUtf8("Ключ-東京/β"),
         QString::fromUtf8("Ключ-東京_β.png")},
    };
    // The rows share the output folder and therefore one record file, which grows with each
    // capture. That is why only its end is compared below.
    const QString recordPath =
        outputFolder() + "/QRCode" + QDate::currentDate().toString("yyyy-dd-MM") + ".txt";
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file.toStdString());
        useScene(qrSheetPhoto(1600, 1200, row.codes), QSize(1600, 1200));
        // Cleared so that the wait for one saved file does not count the file of the row before.
        saved_.clear();
        // Each row opens a new window with the boxes back in their starting state, so the same two
        // clicks switch them on every time.
        auto window = startOnTab(2);
        QTest::mouseClick(bar_->pChk_SheetNameByCode, Qt::LeftButton);
        QTest::mouseClick(bar_->pChk_SheetRecordCode, Qt::LeftButton);
        ASSERT_TRUE(bar_->pChk_SheetSaveDirectly->isChecked());

        capture(*window);
        ASSERT_TRUE(waitFor([&] { return saved_.size() == 1; }));
        // One paragraph per code in the decoder's order, which need not be
        // the drawing order; the record and the name follow the box.
        const QString text = bar_->pText_SheetCodes->toPlainText();
        // Both lists are sorted, so the decoder's order does not matter. Without a code, splitting
        // the empty text gives one empty entry on either side, and these match.
        QStringList lines = text.split('\n'), expected = row.text.split('\n');
        lines.sort();
        expected.sort();
        EXPECT_EQ(lines, expected) << text.toStdString();
        // With several codes the expected name is built from the box's actual order: "B2" above
        // "A1" must give B2_A1.png.
        const QString file =
            row.codes.size() > 1 ? QString(text).replace('\n', '_') + ".png" : row.file;
        EXPECT_EQ(QFileInfo(saved_[0]).fileName(), file);
        QFile record(recordPath);
        ASSERT_TRUE(record.open(QIODevice::ReadOnly)) << recordPath.toStdString();
        const QString content = QString::fromUtf8(record.readAll());
        // Without a code the record still gets its entry, ending in empty brackets; with two codes
        // the line break between them stands inside the brackets.
        EXPECT_TRUE(content.endsWith("]  [" + text + "]\n")) << content.toStdString();
    }
}

TEST_F(BookSheetFlowTest, AnEditedSheetTextNamesTheFileOnSaveOnce) {
    useScene(qrPhoto(1600, 1200, "A1"), QSize(1600, 1200));
    auto window = startOnTab(2);
    // Direct saving is on when the sheet tab starts, so this click turns it off and the sheet
    // waits on its tile.
    QTest::mouseClick(bar_->pChk_SheetSaveDirectly, Qt::LeftButton);
    QTest::mouseClick(bar_->pChk_SheetNameByCode, Qt::LeftButton);
    ASSERT_FALSE(bar_->pChk_SheetSaveDirectly->isChecked());

    capture(*window);
    ASSERT_TRUE(waitFor([&] { return bar_->pText_SheetCodes->toPlainText() == "A1"; }));
    EXPECT_TRUE(bar_->pTile_Sheet->hasImage());
    QTest::qWait(200);
    EXPECT_TRUE(outputFiles().isEmpty()) << "kept before Save";

    // The operator corrects the text, then saves twice.
    QTextEdit* box = bar_->pText_SheetCodes;
    // In a QTextEdit the viewport is the widget that receives mouse events; clicking it gives the
    // box the focus, as it would for an operator.
    QTest::mouseClick(box->viewport(), Qt::LeftButton);
    // Selects everything, so that the typed text replaces "A1" instead of being added to it.
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, "Box-7");
    ASSERT_EQ(box->toPlainText(), "Box-7");
    QTest::mouseClick(bar_->pBtn_SheetSave, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return saved_.size() == 1; }));
    EXPECT_EQ(QFileInfo(saved_[0]).fileName(), "Box-7.png");
    QTest::mouseClick(bar_->pBtn_SheetSave, Qt::LeftButton);
    // The second press should cause no signal, so there is only a fixed time to wait. A repeated
    // save would show up as another entry in saved_ and a second file.
    QTest::qWait(300);
    EXPECT_EQ(saved_.size(), 1);
    EXPECT_EQ(outputFiles(), QStringList{"Box-7.png"});
    // The first save emptied the tile, which leaves the second press nothing to write.
    EXPECT_FALSE(bar_->pTile_Sheet->hasImage());
}
