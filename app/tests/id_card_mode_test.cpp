// The identity-card tab of the mode bar (offscreen), with the built
// processing libraries of the program directory, photos of a card on a desk
// and an output folder in a temporary folder.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <functional>
#include <memory>

#include "AppConfig.h"
#include "CImagePreview.h"
#include "CPreConfigBar.h"
#include "VelloraResources.h"
#include "qt_test_support.h"
#include "scene_photos.h"
#include "wait_for.h"

namespace {

// Mean absolute difference per channel; 255 when the sizes differ.
double difference(const QImage& a, const QImage& b) {
    // 255 is the largest mean possible, so a null image or a wrong size fails every "less than"
    // check. It would satisfy a "greater than" check, so callers establish the sizes first.
    if (a.size() != b.size() || a.isNull()) return 255;
    const QImage x = a.convertToFormat(QImage::Format_RGB888);
    const QImage y = b.convertToFormat(QImage::Format_RGB888);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        // Rows are read one at a time because QImage pads them to a multiple of four bytes: an
        // RGB888 row of 5 pixels has 15 bytes of data in 16 bytes of storage.
        const uchar* p = x.constScanLine(row);
        const uchar* q = y.constScanLine(row);
        for (int i = 0; i < 3 * x.width(); ++i) sum += std::abs(int(p[i]) - int(q[i]));
    }
    // The mean is over channels, not pixels: in an image of 2 by 1 pixels, one channel that is off
    // by 12 gives 12 / 6 = 2.
    return sum / (3.0 * x.width() * x.height());
}

// Every channel of every pixel at least 235 (white paper after JPEG).
bool isWhite(const QImage& image, const QRect& area) {
    // QRect's bottom() and right() are the last row and column inside the area, hence the <=. A
    // rectangle with top 0 and height 560 covers rows 0 to 559.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() < 235 || c.green() < 235 || c.blue() < 235) return false;
        }
    return true;
}

// The card upright on the desk, and turned by half a turn: their calibrated
// images differ, so the two sides can be told apart on the page.
const QImage& cardUp() {
    // Built on the first call and then shared by the tests in this process, so callers must not
    // alter it; capture() hands over a copy.
    static const QImage photo = cardPhoto(1600, 1200, 6).image;
    return photo;
}
const QImage& cardDown() {
    // 186 is 6 + 180, so the card lies at the same slant as in cardUp() but upside down.
    static const QImage photo = cardPhoto(1600, 1200, 186).image;
    return photo;
}

QImage solid(int w, int h, QColor colour) {
    QImage image(w, h, QImage::Format_RGB888);
    image.fill(colour);
    return image;
}

// Drives one mode bar without a window. Tests with several cases call fresh() for each, which
// replaces the bar, its settings and its output folder, so no selection, picture or file number
// carries over from one case to the next.
class IdCardMode : public ::testing::Test {
protected:
    // The application object has to exist before fresh() creates the first widget.
    void SetUp() override {
        testApplication();
        VelloraResources::Init();
        ASSERT_TRUE(temp_.isValid());
        fresh();
    }

    // A new bar on the ID tab, writing JPG into a new, empty output folder.
    void fresh() {
        // The spy watches the old bar, so it goes first. The bar goes before config_ is reassigned
        // below, because it was given a pointer to that object.
        saved_.reset();
        bar_.reset();
        // The counter gives out1, out2 and so on, so files saved in an earlier case never appear
        // in a later listing.
        outDir_ = temp_.filePath(QStringLiteral("out%1").arg(++round_));
        ASSERT_TRUE(QDir().mkpath(outDir_));
        config_ = AppConfig();
        config_.baseDir = outDir_ + QLatin1Char('/');
        config_.imageType = 1;
        config_.extendedModeBar = true;
        bar_ = std::make_unique<CPreConfigBar>(QStringLiteral(VELLORA_DIST_DIR), programDir());
        // The bar gets the address, not a copy. Tests change config_ afterwards, the output folder
        // for instance, and expect the next save to follow.
        bar_->SetAppConfig(&config_);
        bar_->pTabWidget->setCurrentIndex(IDMode);
        ASSERT_EQ(bar_->controlMode(), IDMode);
        saved_ = std::make_unique<QSignalSpy>(bar_.get(), &CPreConfigBar::Signal_SaveImageToDisk);
        // Cleared along with the bar, so the count covers the present case alone. A null image
        // would be recorded as an invalid size rather than be dereferenced.
        offeredSizes_.clear();
        // Offered front images, looked at during the emit (the only time
        // they are valid).
        QObject::connect(bar_.get(), &CPreConfigBar::Signal_IDMode_GetMainQImage,
                         [this](QImage* img) { offeredSizes_ << (img ? img->size() : QSize()); });
    }

    QString programDir() const { return temp_.filePath(QStringLiteral("program")); }
    // Belongs to the current bar; ask again after fresh() instead of keeping the reference.
    const TempFolder& files() const { return bar_->tempFolder(); }
    CImagePreview* front() const { return bar_->pTile_IDFront; }
    CImagePreview* back() const { return bar_->pTile_IDBack; }
    CImagePreview* portrait() const { return bar_->pTile_IDPortrait; }
    // The expected picture comes from the bar's own processing object, so the tests check where a
    // capture goes and how it is stored, not the quality of the calibration.
    QImage calibrated(const QImage& photo) const {
        return bar_->imageProcess().CalibrateCard(photo, false);
    }

    // The capture is processed on the mode bar's worker; its result is back
    // when nothing is pending.
    void capture(const QImage& frame) {
        // The bar receives a heap copy of its own, and this helper neither keeps nor deletes it.
        // The shared photos stay untouched.
        bar_->HandleTakePhoto(new QImage(frame));
        settle();
    }
    void settle() {
        EXPECT_TRUE(waitFor([&] { return bar_->processingPending() == 0; }));
    }
    // Front from the upright card, back from the turned one.
    void captureBothSides() {
        // Relies on a state in which the first capture goes to the front and the second to the
        // back, such as two empty tiles with nothing selected. Afterwards both are filled and
        // neither is selected. The assertions end this helper alone, not the calling test.
        capture(cardUp());
        capture(cardDown());
        ASSERT_TRUE(front()->hasImage());
        ASSERT_TRUE(back()->hasImage());
    }

    QStringList written() {
        // A save passes through the processing worker and then the saver, so both must be idle
        // before the folder is read. The short wait after it runs the event loop once more for
        // signals still queued.
        EXPECT_TRUE(waitFor(
            [&] { return bar_->processingPending() == 0 && bar_->saver().pendingWrites() == 0; }));
        QTest::qWait(20);
        // Sorted by name, so "IMG0000Down.jpg" comes before "IMG0000Up.jpg" whichever was saved
        // first.
        return QDir(outDir_).entryList(QDir::Files, QDir::Name);
    }
    // Counts from 1: waitForSaved(1) loads the file named by the first signal. After a timeout it
    // returns a null image instead of reading past the end of the spy's list, and the caller's
    // size check then fails.
    QImage waitForSaved(int count) {
        EXPECT_TRUE(waitFor([&] { return saved_->count() >= count; }));
        if (saved_->count() < count) return {};
        return QImage(saved_->at(count - 1).at(0).toString())
            .convertToFormat(QImage::Format_RGB888);
    }
    // In the order of the signals, unlike written(), which sorts; the tests use this to check that
    // the front is reported before the back.
    QStringList savedNames() const {
        QStringList names;
        for (const QList<QVariant>& args : *saved_)
            names << QFileInfo(args.at(0).toString()).fileName();
        return names;
    }

    // Members are destroyed in reverse order: the spy, then the bar, then the settings the bar
    // points to, and the temporary folder last.
    QTemporaryDir temp_;
    int round_ = 0;
    QString outDir_;
    AppConfig config_;
    std::unique_ptr<CPreConfigBar> bar_;
    std::unique_ptr<QSignalSpy> saved_;
    QList<QSize> offeredSizes_;
};

TEST_F(IdCardMode, SelectionAndFillingDecideTheSide) {
    // With exactly one side selected, that side takes the capture. With both or neither selected,
    // the back takes it if it alone is empty, and otherwise the front does. Row {false, false,
    // true, false} therefore goes to the back and {false, false, true, true} to the front.
    struct Case {
        bool frontSelected, backSelected, frontFilled, backFilled;
        bool toFront;
        // The side that took the capture ends up unselected. When exactly one side was selected,
        // the other becomes selected if it is empty: from {true, false, false, false} the back is
        // selected next, but from {true, false, true, true} nothing is.
        bool frontSelectedAfter, backSelectedAfter;
        // Whether the front image is handed out through the signal. That happens when the front
        // alone was selected, or when both or neither were selected and only the front was empty.
        // A capture that goes to the back is never offered.
        bool offered;
    };
    // A plain green tile cannot be mistaken for the calibrated card, so a replaced tile shows up
    // as a changed image.
    const QImage marker = solid(80, 100, QColor(0, 160, 0));
    const QSize cardSize = calibrated(cardUp()).size();
    ASSERT_FALSE(cardSize.isEmpty());
    for (const Case& c : {
             // front selected
             Case{true, false, false, false, true, false, true, true},
             Case{true, false, true, true, true, false, false, true},
             Case{true, false, false, true, true, false, false, true},
             // back selected
             Case{false, true, false, false, false, true, false, false},
             Case{false, true, true, true, false, false, false, false},
             Case{false, true, true, false, false, false, false, false},
             // both or neither selected
             Case{false, false, true, false, false, false, false, false},
             Case{true, true, true, false, false, true, false, false},
             Case{false, false, true, true, true, false, true, false},
             Case{true, true, true, true, true, false, true, false},
             Case{false, false, false, true, true, false, false, true},
             Case{true, true, false, true, true, false, true, true},
             Case{false, false, false, false, true, false, true, false},
             Case{true, true, false, false, true, false, true, false},
         }) {
        SCOPED_TRACE(testing::Message() << "selected " << c.frontSelected << c.backSelected
                                        << " filled " << c.frontFilled << c.backFilled);
        fresh();
        if (c.frontFilled) front()->setImage(&marker);
        if (c.backFilled) back()->setImage(&marker);
        // Set after the tiles are filled, so that the capture meets exactly the selection the row
        // describes.
        front()->setSelected(c.frontSelected);
        back()->setSelected(c.backSelected);
        // Copied because image() points at the tile's own picture, which the capture may replace.
        const QImage frontBefore = front()->image()->copy();
        const QImage backBefore = back()->image()->copy();

        capture(cardUp());
        // Together with the next check: exactly one tile changes, the one the row names.
        EXPECT_EQ(*front()->image() != frontBefore, c.toFront);
        EXPECT_EQ(*back()->image() != backBefore, !c.toFront);
        // Filling a tile with the marker writes no scratch file. The side that was not captured
        // therefore has nothing to load, and a null QImage reports the size 0 by 0.
        EXPECT_EQ(QImage(files().cardFront).size(), c.toFront ? cardSize : QSize(0, 0));
        EXPECT_EQ(QImage(files().cardBack).size(), c.toFront ? QSize(0, 0) : cardSize);
        EXPECT_EQ(front()->isSelected(), c.frontSelectedAfter);
        EXPECT_EQ(back()->isSelected(), c.backSelectedAfter);
        EXPECT_EQ(offeredSizes_.size(), c.offered ? 1 : 0);
        if (c.offered) {
            EXPECT_EQ(offeredSizes_.value(0), cardSize);
        }
    }
}

TEST_F(IdCardMode, CapturesFillFrontThenBackThenTheFrontAgain) {
    capture(cardUp());
    EXPECT_TRUE(front()->hasImage());
    EXPECT_FALSE(back()->hasImage());
    EXPECT_FALSE(front()->isSelected());
    EXPECT_TRUE(back()->isSelected());
    // Kept to show that the second capture leaves the front alone.
    const QImage firstFront = front()->image()->copy();

    capture(cardDown());
    EXPECT_TRUE(back()->hasImage());
    EXPECT_EQ(*front()->image(), firstFront);
    EXPECT_FALSE(front()->isSelected());
    EXPECT_FALSE(back()->isSelected());
    // The files are compared with a tolerance against a fresh calibration, while tiles are
    // compared with tiles exactly.
    EXPECT_LT(difference(QImage(files().cardFront), calibrated(cardUp())), 4);
    EXPECT_LT(difference(QImage(files().cardBack), calibrated(cardDown())), 4);

    // Both filled, nothing selected: the front is replaced, the back selected.
    const QImage backBefore = back()->image()->copy();
    capture(cardDown());
    // The same photo now fills both sides, and processing it twice gives identical tiles.
    EXPECT_EQ(*front()->image(), backBefore);
    EXPECT_EQ(*back()->image(), backBefore);
    EXPECT_LT(difference(QImage(files().cardFront), calibrated(cardDown())), 4);
    EXPECT_FALSE(front()->isSelected());
    EXPECT_TRUE(back()->isSelected());
    // None of the three captures is offered: the first met two empty tiles, the second went to the
    // selected back, and the third met two filled tiles with nothing selected.
    EXPECT_EQ(offeredSizes_.size(), 0);
    // Captures stay in the scratch files; the output folder is written when a save button is
    // pressed.
    EXPECT_TRUE(written().isEmpty());
}

TEST_F(IdCardMode, ACaptureWithoutACardChangesNothing) {
    capture(cardUp());
    // The first capture has already selected the back, so now both are selected. A found card
    // would go to the empty back and unselect it, so both flags still being set below shows that
    // the capture was dropped.
    front()->setSelected(true);
    const QByteArray frontFile = contents(files().cardFront);
    const QImage frontBefore = front()->image()->copy();

    capture(uniformPhoto(1600, 1200, 60));
    EXPECT_EQ(*front()->image(), frontBefore);
    EXPECT_FALSE(back()->hasImage());
    EXPECT_TRUE(front()->isSelected());
    EXPECT_TRUE(back()->isSelected());
    EXPECT_EQ(contents(files().cardFront), frontFile);
    EXPECT_FALSE(QFile::exists(files().cardBack));
    EXPECT_EQ(offeredSizes_.size(), 0);
}

TEST_F(IdCardMode, MergeComposesBothSidesOnOnePage) {
    capture(cardUp());
    // With the back still empty, the click must save nothing and leave the front on its tile.
    bar_->pBtn_IDMerge->click();
    EXPECT_TRUE(written().isEmpty());
    EXPECT_EQ(saved_->count(), 0);
    EXPECT_TRUE(front()->hasImage());

    capture(cardDown());
    const auto onPage = [](const QString& path) {
        // The same stretch to 912 by 589 that a side undergoes on the page, so the pixels can be
        // compared one to one.
        return QImage(path).scaled(912, 589, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    };
    // Both sides are loaded before the merge, while the scratch files still belong to this card.
    const QImage frontCard = onPage(files().cardFront);
    const QImage backCard = onPage(files().cardBack);
    bar_->pBtn_IDMerge->click();
    const QImage page = waitForSaved(1);
    // Asserted first, so that the areas cut out below lie within the page.
    ASSERT_EQ(page.size(), QSize(2200, 3110));
    EXPECT_EQ(written(), QStringList{QFileInfo(saved_->at(0).at(0).toString()).fileName()});
    EXPECT_EQ(saved_->count(), 1);

    // Front above back, each at its place and not at the other's.
    const QImage top = page.copy(644, 580, 912, 589);
    // The cards are centred, since 644 + 912 + 644 = 2200. The front covers rows 580 to 1168 and
    // the back rows 1935 to 2523.
    const QImage bottom = page.copy(644, 1935, 912, 589);
    EXPECT_LT(difference(top, frontCard), 6);
    EXPECT_LT(difference(bottom, backCard), 6);
    // Crossed over, the difference must be clearly larger, which rules out swapped sides and a
    // limit of 6 that any card would meet.
    EXPECT_GT(difference(top, backCard), 15);
    EXPECT_GT(difference(bottom, frontCard), 15);
    // Above, left of the front, right of the gap between the cards, and below. Each area keeps
    // about 20 pixels from the cards, where JPEG may blur an edge: the last starts at row 2545,
    // after the back ends at row 2523.
    for (const QRect& blank : {QRect(0, 0, 2200, 560), QRect(0, 580, 620, 589),
                               QRect(1580, 1190, 600, 700), QRect(0, 2545, 2200, 565)})
        EXPECT_TRUE(isWhite(page, blank)) << blank.x() << "," << blank.y();
    for (CImagePreview* tile : {front(), back(), portrait()}) EXPECT_FALSE(tile->hasImage());
}

TEST_F(IdCardMode, ExchangeMovesOrSwapsTheSides) {
    capture(cardUp());
    const QByteArray upFile = contents(files().cardFront);
    const QImage upTile = front()->image()->copy();
    ASSERT_FALSE(upFile.isEmpty());

    // With one side filled, its tile and file move across, and the side left empty becomes the
    // selected one, ready for the next capture.
    bar_->pBtn_IDExchange->click();
    EXPECT_FALSE(front()->hasImage());
    EXPECT_TRUE(back()->hasImage());
    EXPECT_EQ(*back()->image(), upTile);
    EXPECT_TRUE(front()->isSelected());
    EXPECT_FALSE(back()->isSelected());
    EXPECT_EQ(contents(files().cardBack), upFile);

    bar_->pBtn_IDExchange->click();
    EXPECT_TRUE(front()->hasImage());
    EXPECT_FALSE(back()->hasImage());
    EXPECT_EQ(*front()->image(), upTile);
    EXPECT_FALSE(front()->isSelected());
    EXPECT_TRUE(back()->isSelected());
    EXPECT_EQ(contents(files().cardFront), upFile);

    // Goes to the back because the second exchange left that side selected and empty. Afterwards
    // neither side is selected.
    capture(cardDown());  // the selected back
    ASSERT_TRUE(back()->hasImage());
    const QByteArray downFile = contents(files().cardBack);
    const QImage downTile = back()->image()->copy();
    // If the two files were equal, the checks after the swap could not tell it from no change.
    ASSERT_NE(downFile, upFile);

    bar_->pBtn_IDExchange->click();
    EXPECT_EQ(contents(files().cardFront), downFile);
    EXPECT_EQ(contents(files().cardBack), upFile);
    EXPECT_EQ(*front()->image(), downTile);
    EXPECT_EQ(*back()->image(), upTile);
    // Neither side was selected before this exchange; after it both are.
    EXPECT_TRUE(front()->isSelected());
    EXPECT_TRUE(back()->isSelected());
    EXPECT_EQ(files().exchange, QDir(files().folder).filePath(QStringLiteral("extmp.zetp")));
    EXPECT_TRUE(written().isEmpty());
}

TEST_F(IdCardMode, RotateTurnsOnlyTheSelectedSide) {
    captureBothSides();
    const QByteArray frontFile = contents(files().cardFront);
    const QByteArray backFile = contents(files().cardBack);
    const QImage frontTile = front()->image()->copy();
    const QImage backTile = back()->image()->copy();

    // captureBothSides() leaves neither side selected, so this click must change no file and no
    // tile.
    bar_->pBtn_IDRotate->click();  // nothing selected
    EXPECT_EQ(contents(files().cardFront), frontFile);
    EXPECT_EQ(contents(files().cardBack), backFile);
    EXPECT_EQ(*front()->image(), frontTile);

    front()->setSelected(true);
    // Loaded into memory now, because the rotation rewrites the file under the same name.
    const QImage frontBefore(files().cardFront);
    bar_->pBtn_IDRotate->click();
    const QImage frontAfter(files().cardFront);
    ASSERT_EQ(frontAfter.size(), frontBefore.size());
    // Mirroring both ways is a half turn: the pixel at (0, 0) goes to (w - 1, h - 1). The size
    // stays the same. The file is held to a tolerance, the tile below to an exact match.
    EXPECT_LT(difference(frontAfter, frontBefore.mirrored(true, true)), 4);
    // Shows that the picture really turned; a card that looked the same upside down would pass the
    // check above unchanged.
    EXPECT_GT(difference(frontAfter, frontBefore), 15);
    EXPECT_EQ(*front()->image(), frontTile.mirrored(true, true));
    EXPECT_EQ(contents(files().cardBack), backFile);
    EXPECT_EQ(*back()->image(), backTile);
}

TEST_F(IdCardMode, SeparateSaveCopiesTheSidesUnderSideNames) {
    captureBothSides();
    QByteArray up = contents(files().cardFront);
    QByteArray down = contents(files().cardBack);
    // The save copies the scratch files byte for byte, which is why the contents are read
    // beforehand and compared exactly.
    bar_->pBtn_IDSave->click();
    EXPECT_EQ(written(), (QStringList{"IMG0000Down.jpg", "IMG0000Up.jpg"}));
    EXPECT_EQ(savedNames(), (QStringList{"IMG0000Up.jpg", "IMG0000Down.jpg"}));
    EXPECT_EQ(contents(QDir(outDir_).filePath("IMG0000Up.jpg")), up);
    EXPECT_EQ(contents(QDir(outDir_).filePath("IMG0000Down.jpg")), down);
    EXPECT_FALSE(front()->hasImage());
    EXPECT_FALSE(back()->hasImage());

    // Both tiles were emptied by the save, so this pair again fills the front first and then the
    // back.
    captureBothSides();
    up = contents(files().cardFront);
    down = contents(files().cardBack);
    bar_->pBtn_IDSave->click();
    // Both sides of the second card share its number.
    EXPECT_EQ(written(), (QStringList{"IMG0000Down.jpg", "IMG0000Up.jpg", "IMG0001Down.jpg",
                                      "IMG0001Up.jpg"}));
    EXPECT_EQ(savedNames().mid(2), (QStringList{"IMG0001Up.jpg", "IMG0001Down.jpg"}));
    EXPECT_EQ(contents(QDir(outDir_).filePath("IMG0001Up.jpg")), up);
    EXPECT_EQ(contents(QDir(outDir_).filePath("IMG0001Down.jpg")), down);

    // Only a front of the next number there: the card takes one free for both.
    const QByteArray keep("someone else's front");
    {
        // The inner scope closes the file, so its contents are on disk before the save looks for a
        // free number.
        QFile taken(QDir(outDir_).filePath("IMG0002Up.jpg"));
        ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
        taken.write(keep);
    }
    captureBothSides();
    bar_->pBtn_IDSave->click();
    // Number 2 is skipped for both sides although its Down name is free; otherwise the two halves
    // of one card would carry different numbers.
    EXPECT_EQ(savedNames().mid(4), (QStringList{"IMG0003Up.jpg", "IMG0003Down.jpg"}));
    EXPECT_EQ(contents(QDir(outDir_).filePath("IMG0002Up.jpg")), keep);
    EXPECT_FALSE(QFile::exists(QDir(outDir_).filePath("IMG0002Down.jpg")));
}

// A side or page that cannot be saved is named with the reason and the card
// stays on its tiles; the next press, once the cause is gone, saves it.
TEST_F(IdCardMode, AFailedSaveIsReportedAndTheTilesKeepTheCard) {
    // A path below a regular file can never be created as a folder, so saving there fails whatever
    // rights the user has.
    const QString plain = temp_.filePath(QStringLiteral("plain"));
    {
        QFile file(plain);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a folder");
    }
    // Declared outside the rows because one lambda fills it and another writes it back.
    QByteArray frontBytes;
    // Each row breaks something, presses the button once, repairs it and presses again. firstFiles
    // is the output folder after the failed press, and finalFiles is the folder after the second.
    const struct {
        const char* what;
        bool merge;
        // An assignment yields the assigned string, so the folder rows set the setting and return
        // the expected path in one expression.
        std::function<QString()> breakIt;  // returns the path the failure names
        std::function<void()> repair;
        bool frontKept, backKept;
        QStringList firstFiles, finalFiles;
    } rows[] = {
        {"output folder inside a plain file",
         false,
         [&] { return config_.baseDir = plain + "/out/"; },
         [&] { config_.baseDir = outDir_ + '/'; },
         true,
         true,
         {},
         {"IMG0000Down.jpg", "IMG0000Up.jpg"}},
        {"output folder inside a plain file, merged",
         true,
         [&] { return config_.baseDir = plain + "/out/"; },
         [&] { config_.baseDir = outDir_ + '/'; },
         true,
         true,
         {},
         {"IMG0000.jpg"}},
        {"front's file gone",
         false,
         [&] {
             // Only the front's source is gone, so the back is still saved as number 0 and its
             // tile emptied.
             frontBytes = contents(files().cardFront);
             EXPECT_TRUE(QFile::remove(files().cardFront));
             return QDir(outDir_).filePath("IMG0000Up.jpg");
         },
         [&] {
             // Puts the front's bytes back. Number 0 is already in use by the saved back, so the
             // second press stores the front as IMG0001Up.jpg.
             QFile file(files().cardFront);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write(frontBytes);
         },
         true,
         false,
         {"IMG0000Down.jpg"},
         {"IMG0000Down.jpg", "IMG0001Up.jpg"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        fresh();
        // Set after fresh(), which resets the settings.
        config_.nameType = 1;  // the merged page gets a running number
        // Made anew for each row, since fresh() replaces the bar; it is destroyed at the end of
        // the round, before the next replacement.
        QSignalSpy failed(bar_.get(), &CPreConfigBar::saveFailed);
        captureBothSides();
        const QString failing = row.breakIt();
        QPushButton* save = row.merge ? bar_->pBtn_IDMerge : bar_->pBtn_IDSave;

        save->click();
        EXPECT_EQ(written(), row.firstFiles);
        // One report per press, even in the first row, where neither side can be written.
        ASSERT_EQ(failed.count(), 1);
        EXPECT_EQ(failed.at(0).at(0).toString(), failing);
        EXPECT_FALSE(failed.at(0).at(1).toString().isEmpty());
        // A tile keeps its picture exactly when its side was not saved, so the next press has only
        // the rest to do.
        EXPECT_EQ(front()->hasImage(), row.frontKept);
        EXPECT_EQ(back()->hasImage(), row.backKept);

        row.repair();
        save->click();
        EXPECT_EQ(written(), row.finalFiles);
        // The total covers both presses: in the last row, the back from the first and the front
        // from the second make 2.
        ASSERT_TRUE(waitFor([&] { return saved_->count() == row.finalFiles.size(); }));
        // Still the one failure from the first press; the second adds none.
        EXPECT_EQ(failed.count(), 1);
        EXPECT_FALSE(front()->hasImage());
        EXPECT_FALSE(back()->hasImage());
    }
}

TEST_F(IdCardMode, AMissingOutputFolderIsMadeAgain) {
    captureBothSides();
    // Removed after the captures, so it is the save itself that has to create the folder. The new
    // folder is empty, and the numbers start at 0.
    ASSERT_TRUE(QDir(outDir_).removeRecursively());
    bar_->pBtn_IDSave->click();
    EXPECT_EQ(written(), (QStringList{"IMG0000Down.jpg", "IMG0000Up.jpg"}));
    EXPECT_EQ(savedNames(), (QStringList{"IMG0000Up.jpg", "IMG0000Down.jpg"}));
}

TEST_F(IdCardMode, FaceImageGoesToThePortraitTileAndOntoThePage) {
    struct Case {
        bool portraitOnPage;
    };
    for (const Case& c : {Case{true}, Case{false}}) {
        SCOPED_TRACE(c.portraitOnPage);
        fresh();
        config_.imageType = 2;  // PNG: the page's pixels come back exactly
        // Face matching is switched on before a face image is passed in.
        bar_->pChk_IDFaceMatch->click();
        // Owned by the test throughout. The bar gets a plain pointer and must neither delete nor
        // change the image, which the checks after the second call rely on.
        auto face = std::make_unique<QImage>(solid(160, 120, Qt::red));

        // With the box cleared, the image is ignored: no scratch file and no portrait on the tile.
        bar_->pChk_IDFaceImage->setChecked(false);
        bar_->Handle_IDMode_UpdateFaceImg(face.get());
        EXPECT_FALSE(QFile::exists(files().cardFace));
        EXPECT_FALSE(portrait()->hasImage());

        bar_->pChk_IDFaceImage->setChecked(true);
        bar_->Handle_IDMode_UpdateFaceImg(face.get());
        EXPECT_EQ(face->size(), QSize(160, 120));  // still the sender's
        // Compared exactly, so the face must be stored without loss.
        EXPECT_EQ(QImage(files().cardFace).convertToFormat(QImage::Format_RGB888), *face);
        ASSERT_TRUE(portrait()->hasImage());
        EXPECT_EQ(portrait()->image()->pixelColor(40, 50), QColor(Qt::red));

        captureBothSides();
        bar_->pChk_IDPortraitOnPage->setChecked(c.portraitOnPage);
        bar_->pBtn_IDMerge->click();
        const QImage page = waitForSaved(1);
        ASSERT_EQ(page.size(), QSize(2200, 3110));
        const QColor inside = c.portraitOnPage ? QColor(Qt::red) : QColor(Qt::white);
        // The corners and the centre of the portrait's place: columns 1580 to 1899 and rows 670 to
        // 909, which is 320 by 240, twice the size of the 160 by 120 face. With the box cleared,
        // the same points are white.
        for (const QPoint& p : {QPoint(1580, 670), QPoint(1899, 670), QPoint(1580, 909),
                                QPoint(1899, 909), QPoint(1740, 790)})
            EXPECT_EQ(page.pixelColor(p), inside) << p.x() << "," << p.y();
        // One pixel beyond each edge, so a portrait that is shifted or too large is noticed.
        for (const QPoint& p :
             {QPoint(1579, 790), QPoint(1900, 790), QPoint(1740, 669), QPoint(1740, 910)})
            EXPECT_EQ(page.pixelColor(p), QColor(Qt::white)) << p.x() << "," << p.y();
        // The merge empties the portrait tile as well, whether or not the portrait went onto the
        // page.
        EXPECT_FALSE(portrait()->hasImage());
    }
}

}  // namespace
