// The four scanning modes as an operator uses them, with the demo camera's
// scenes: Space takes the photo, the tabs' tiles, boxes and buttons are
// clicked, and the written files are read back.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include "CCameraInterface.h"
#include "CImagePreview.h"
#include "ImageNaming.h"
#include "RealisticSheet.h"
#include "acceptance_fixture.h"

namespace {

// Aspect of the longer side to the shorter one.
double aspect(const QImage& image) {
    // The cast comes before the division because two ints would divide to a whole number: 3264 x
    // 2448 gives 1.333, not 1. Longer over shorter makes the result the same for portrait and
    // landscape. A null picture has no usable aspect, so the tests assert that it loaded first.
    return double(std::max(image.width(), image.height())) /
           std::min(image.width(), image.height());
}

QStringList lines(const QString& path) {
    QFile file(path);
    // A record file that cannot be opened reads as no lines, so the caller fails on its missing
    // codes.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

}  // namespace

TEST_F(AcceptanceTest, DocumentSavesEachOfTheFourKindsDirectlyOrOnSave) {
    useDemoCamera(demoScene("1-page-on-desk.png"));
    auto window = startOn(DocTab);
    // The live frame's size is the yardstick for every picture below; an empty one would make
    // those bounds meaningless.
    const QSize frame = window->camera()->LastFrame().size();
    ASSERT_FALSE(frame.isEmpty());

    const struct {
        CImagePreview* tile;
        const char* kind;
    } kinds[] = {{bar_->pTile_DocOrigin, "original"},
                 {bar_->pTile_DocCut, "cut"},
                 {bar_->pTile_DocEnhance, "optimised"},
                 {bar_->pTile_DocGray, "grey"}};
    // Two passes over four kinds make the eight files counted at the end. With Save Directly the
    // tile is clicked before the capture, because the file is written without a further click.
    // Without it the capture comes first: a tile needs its picture before it can be selected for
    // Save.
    for (bool direct : {true, false}) {
        setBox(bar_->pChk_DocSaveDirectly, direct);
        for (const auto& k : kinds) {
            SCOPED_TRACE(std::string(k.kind) + (direct ? ", Save Directly" : ", through Save"));
            // The count so far is also the index of the next file in saved_, so savedImage(before)
            // reads exactly the one this round adds.
            const int before = saved_.size();
            if (direct) {
                QTest::mouseClick(k.tile, Qt::LeftButton);
                capture(*window);
            } else {
                capture(*window);
                // The wait keeps the event loop running, so a file written too early would be
                // reported and counted here.
                QTest::qWait(300);
                EXPECT_EQ(saved_.size(), before) << "written before Save";
                ASSERT_TRUE(k.tile->hasImage());
                QTest::mouseClick(k.tile, Qt::LeftButton);
                ASSERT_TRUE(k.tile->isSelected());
                QTest::mouseClick(bar_->pBtn_DocSave, Qt::LeftButton);
            }
            ASSERT_TRUE(waitForSaved(before + 1));
            // waitForSaved is content once the count is reached; this extra time lets a surplus
            // file arrive before the exact comparison.
            QTest::qWait(200);
            ASSERT_EQ(saved_.size(), before + 1) << "one file per capture";
            const QImage image = savedImage(before);
            ASSERT_FALSE(image.isNull()) << saved_[before].toStdString();
            if (k.tile == bar_->pTile_DocOrigin) {
                // The whole frame (enlarged when the camera's largest size is
                // listed larger).
                EXPECT_GE(image.width(), frame.width());
                EXPECT_GE(image.height(), frame.height());
                EXPECT_GT(greyDeviation(image), 30) << "the desk's colours";
            } else {
                // The page alone, straightened: an A4 sheet's proportions.
                EXPECT_LT(image.width() * image.height(), frame.width() * frame.height() * 3 / 4);
                // The range is 1.294 to 1.534, which an uncut 4:3 frame (1.333) would also meet.
                // It takes the area bound above, three quarters of the frame, to tell the cut page
                // from the whole picture.
                EXPECT_NEAR(aspect(image), 1.414, 0.12);
            }
            if (k.tile == bar_->pTile_DocGray) {
                EXPECT_LE(greyDeviation(image), 12);
            }
        }
    }
    // Every capture is its own file, none replaced.
    EXPECT_EQ(outputFiles().size(), 8);
}

TEST_F(AcceptanceTest, IdCardFrontBackExchangeRotateAndMerge) {
    useDemoCamera(demoScene("2-id-card-specimen.png"));
    auto window = startOn(IdCardTab);
    CImagePreview* front = bar_->pTile_IDFront;
    CImagePreview* back = bar_->pTile_IDBack;

    // Captures fill the front first and then the back, so the back must still be empty after this
    // one.
    capture(*window);
    ASSERT_TRUE(front->hasImage());
    EXPECT_FALSE(back->hasImage());
    capture(*window);
    ASSERT_TRUE(back->hasImage());

    // The scratch files, once their pending writes are done.
    const auto temp = [&] { return bar_->tempFolder(); };
    // Both sides are loaded into memory now because the steps below rewrite these files and are
    // compared with this first state.
    const QImage frontSide(temp().cardFront), backSide(temp().cardBack);
    ASSERT_FALSE(frontSide.isNull());
    // A card's proportions (85.6 x 54 mm).
    EXPECT_NEAR(aspect(frontSide), 1.585, 0.1);

    QTest::mouseClick(bar_->pBtn_IDExchange, Qt::LeftButton);
    // The comparison is pixel for pixel, so an exchange that encoded the pictures again with loss
    // would fail.
    EXPECT_EQ(QImage(temp().cardFront), backSide);
    EXPECT_EQ(QImage(temp().cardBack), frontSide);

    // The selected side turns upside down; the other stays.
    front->setSelected(true);
    back->setSelected(false);
    // Since the exchange this file holds the former back, so the reference for the turn is read
    // afresh.
    const QImage beforeTurn(temp().cardFront);
    QTest::mouseClick(bar_->pBtn_IDRotate, Qt::LeftButton);
    const QImage turned(temp().cardFront);
    ASSERT_EQ(turned.size(), beforeTurn.size());
    // Mirroring both ways equals a half turn. The bound of 4 leaves room for encoding the picture
    // again, and the next check, above 8 against the unturned side, shows that the picture really
    // moved.
    EXPECT_LT(meanDifference(turned, beforeTurn.mirrored(true, true)), 4.0);
    EXPECT_GT(meanDifference(turned, beforeTurn), 8.0);
    EXPECT_EQ(QImage(temp().cardBack), frontSide);

    // Save: the two sides as files; Merge: both on one page.
    QTest::mouseClick(bar_->pBtn_IDSave, Qt::LeftButton);
    ASSERT_TRUE(waitForSaved(2));
    for (int i = 0; i < 2; ++i) {
        const QImage side = savedImage(i);
        ASSERT_FALSE(side.isNull());
        EXPECT_NEAR(aspect(side), 1.585, 0.1) << saved_[i].toStdString();
    }
    // Two new captures supply the sides to merge. They write no output file themselves: two saved
    // sides and one merged page make the three files counted at the end.
    capture(*window);
    capture(*window);
    QTest::mouseClick(bar_->pBtn_IDMerge, Qt::LeftButton);
    ASSERT_TRUE(waitForSaved(3));
    const QImage page = savedImage(2);
    ASSERT_FALSE(page.isNull());
    // A portrait page that holds both sides one above the other.
    EXPECT_GT(page.height(), page.width());
    // Sides of 856 x 540 would need a page higher than 1080, which one card lying across the page
    // does not reach.
    EXPECT_GT(page.height(), 2 * std::min(frontSide.width(), frontSide.height()));
    EXPECT_EQ(outputFiles().size(), 3);
}

TEST_F(AcceptanceTest, BookSplitsFlattensAndMergesPages) {
    useDemoCamera(demoScene("3-open-book.png"));
    setStored([](AppConfig& config) { config.nameType = 1; });  // running numbers
    auto window = startOn(BookTab);
    setBox(bar_->pChk_BookSaveDirectly, true);
    ASSERT_TRUE(bar_->pChk_BookFlatten->isChecked());

    capture(*window);
    // One capture yields two files here, one for each page.
    ASSERT_TRUE(waitForSaved(2));
    QStringList names;
    for (const QString& path : saved_) names << QFileInfo(path).completeBaseName();
    // The files may be reported in either order; with the same stem, _LEFT sorts before _RIGHT.
    names.sort();
    ASSERT_EQ(names.size(), 2);
    EXPECT_TRUE(names[0].endsWith("_LEFT")) << names[0].toStdString();
    EXPECT_TRUE(names[1].endsWith("_RIGHT")) << names[1].toStdString();
    QSize pageSize;
    for (int i = 0; i < 2; ++i) {
        const QImage page = savedImage(i);
        ASSERT_FALSE(page.isNull());
        // Portrait pages, black and white unless "Color" is ticked.
        EXPECT_GT(page.height(), page.width());
        EXPECT_LE(greyDeviation(page), 12);
        // The last page's size is kept to judge the merged image: with pages 1000 wide it must be
        // at least 1800 wide, which allows a tenth for differences in trimming.
        pageSize = page.size();
    }

    setBox(bar_->pChk_BookMerge, true);
    capture(*window);
    ASSERT_TRUE(waitForSaved(3));
    const QImage both = savedImage(2);
    ASSERT_FALSE(both.isNull());
    // Both pages side by side on one image.
    EXPECT_GE(both.width(), 2 * pageSize.width() * 9 / 10);
    EXPECT_EQ(outputFiles().size(), 3);
}

TEST_F(AcceptanceTest, SheetIsNamedByItsCodesAndRecorded) {
    useDemoCamera(demoScene("4-qr-sheet.png"));
    vellora::scenes::SheetOptions options;
    options.jpegQuality = 0;
    // The sheet is drawn again from the demo seed just to learn which codes it carries; the
    // drawing itself is dropped.
    const auto drawn =
        vellora::scenes::drawQrSheet(cv::Size(3264, 2448), vellora::scenes::kDemoSheetSeed, options)
            .codes;
    ASSERT_FALSE(drawn.empty());

    auto window = startOn(SheetTab);
    setBox(bar_->pChk_SheetSaveDirectly, true);
    setBox(bar_->pChk_SheetNameByCode, true);
    setBox(bar_->pChk_SheetRecordCode, true);
    capture(*window);
    ASSERT_TRUE(waitForSaved(1));

    QStringList read = bar_->pText_SheetCodes->toPlainText().split('\n', Qt::SkipEmptyParts);
    QStringList expected;
    for (const std::string& code : drawn) expected << QString::fromStdString(code);
    // Both lists are sorted because the order in which codes are found on the sheet does not
    // matter.
    read.sort();
    expected.sort();
    EXPECT_EQ(read, expected);

    const QString name = QFileInfo(saved_[0]).completeBaseName();
    for (const QString& code : expected)
        EXPECT_TRUE(name.contains(SanitizeName(code))) << name.toStdString();
    // The day stands before the month in this name: 5 March 2024 gives QRCode2024-05-03.txt.
    const QString record =
        outputFolder() + "/QRCode" + QDate::currentDate().toString("yyyy-dd-MM") + ".txt";
    const QString recorded = lines(record).join('\n');
    // The record must hold the codes as they were read, while the file name above carries their
    // sanitised form.
    for (const QString& code : expected)
        EXPECT_TRUE(recorded.contains(code)) << recorded.toStdString();
    EXPECT_FALSE(QImage(saved_[0]).isNull());
}
