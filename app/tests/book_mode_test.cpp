// The book tab of the mode bar (offscreen), with the built processing
// libraries of the program directory, photos of an open book drawn by the
// book library's generator, and an output folder in a temporary folder.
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

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>

#include <sys/stat.h>

#include "AppConfig.h"
#include "CImagePreview.h"
#include "CPreConfigBar.h"
#include "VelloraResources.h"
#include "qt_test_support.h"
#include "scene_photos.h"
#include "synthetic_book.h"
#include "wait_for.h"

namespace {

// QImage's == also compares the pixel format, and a PNG read from disk may come back in another
// one, so both sides of a comparison go through here first.
QImage rgb(const QImage& image) {
    return image.convertToFormat(QImage::Format_RGB888);
}

// An open book on a dark desk, as the camera delivers it.
const QImage& bookFrame() {
    // Drawn on the first call and shared by reference from then on, so the tests in this file work
    // on identical pixels.
    static const QImage frame = [] {
        using namespace zelk::book::testing;
        const SyntheticBook book = drawOpenBook(BookLayout{});
        // The QImage only points into the matrix, which dies with this lambda; copy() gives it
        // pixels of its own. The step is passed because matrix rows may be padded.
        return QImage(book.rgb.data, book.rgb.cols, book.rgb.rows, int(book.rgb.step),
                      QImage::Format_RGB888)
            .copy();
    }();
    return frame;
}

// A flattened page has the library's fixed proportion.
bool flattened(const QImage& page) {
    // The product is cut, not rounded: a height of 1001 gives 710.71 and so calls for a width of
    // exactly 710.
    return page.width() == int(0.71 * page.height());
}

class BookModeTab : public ::testing::Test {
protected:
    // The application object comes before the bar, since Qt widgets cannot be built without one.
    // Tests that need direct saving or several rounds call fresh() again and drop the bar made
    // here.
    void SetUp() override {
        testApplication();
        VelloraResources::Init();
        ASSERT_TRUE(temp_.isValid());
        fresh();
    }

    // A new bar on the book tab, writing PNG (exact pixels) into a new, empty
    // output folder.
    void fresh(bool saveDirectly = false) {
        // The spy goes before the bar it watches, and the old bar goes before config_ is
        // overwritten, because that bar was given the address of config_.
        saved_.reset();
        bar_.reset();
        // The counter gives out1, out2 and so on, so files of an earlier round neither show up in
        // written() nor take numbers: every round starts again at 0000.
        outDir_ = temp_.filePath(QStringLiteral("out%1").arg(++round_));
        ASSERT_TRUE(QDir().mkpath(outDir_));
        config_ = AppConfig();
        config_.baseDir = outDir_ + QLatin1Char('/');
        config_.imageType = 2;
        config_.nameType = 1;  // running numbers
        bar_ = std::make_unique<CPreConfigBar>(QStringLiteral(VELLORA_DIST_DIR),
                                               temp_.filePath("program"));
        // The bar gets a pointer, not a copy. Tests rely on this when they change namePrefix or
        // baseDir after fresh() and expect the next save to follow.
        bar_->SetAppConfig(&config_);
        bar_->pTabWidget->setCurrentIndex(BookMode);
        ASSERT_EQ(bar_->controlMode(), BookMode);
        // click() sends the clicked signal as a real press does, whereas setChecked() would send
        // only toggled.
        if (saveDirectly) bar_->pChk_BookSaveDirectly->click();
        ASSERT_EQ(bar_->pChk_BookSaveDirectly->isChecked(), saveDirectly);
        // Save is enabled just while pages wait on the tiles for it, so it is the opposite of
        // direct saving.
        ASSERT_EQ(bar_->pBtn_BookSave->isEnabled(), !saveDirectly);
        // Made last, so that the count starts at zero for the new bar.
        saved_ = std::make_unique<QSignalSpy>(bar_.get(), &CPreConfigBar::Signal_SaveImageToDisk);
    }

    const TempFolder& files() const { return bar_->tempFolder(); }
    CImagePreview* leftTile() const { return bar_->pTile_BookLeft; }
    CImagePreview* rightTile() const { return bar_->pTile_BookRight; }
    QString out(const char* name) const { return QDir(outDir_).filePath(QLatin1String(name)); }

    // The capture is processed on the mode bar's worker; its result is back
    // when nothing is pending.
    void capture(const QImage& frame) {
        // A QImage copy shares its pixels until one side writes to them, so the shared bookFrame()
        // stays unchanged whatever is done to the copy.
        bar_->HandleTakePhoto(new QImage(frame));
        settle();
    }
    // Covers the processing only; files may still be on their way to the disk afterwards, which is
    // what written() waits for. A timeout marks the test as failed but does not end it.
    void settle() {
        EXPECT_TRUE(waitFor([&] { return bar_->processingPending() == 0; }));
    }
    // The pages the library makes of the book frame with these options.
    void pagesOf(bool flatten, bool blackWhite, QImage* left, QImage* right) {
        // Asks the bar's own library directly, without tiles or files, to get the reference pages.
        // A failed assertion leaves only this helper; the calling test runs on.
        ASSERT_GT(bar_->imageProcess().SplitBook(bookFrame(), flatten, blackWhite, left, right), 0);
    }

    // Names of the files in the output folder once processing and writing have both come to rest.
    // They are sorted by name, so LEFT comes before RIGHT whichever was written first.
    QStringList written() {
        EXPECT_TRUE(waitFor(
            [&] { return bar_->processingPending() == 0 && bar_->saver().pendingWrites() == 0; }));
        // Keeps the event loop running a little longer, so that signals still queued can reach the
        // spies.
        QTest::qWait(20);
        return QDir(outDir_).entryList(QDir::Files, QDir::Name);
    }
    // File names in the order the bar announced them, not sorted as in written(). Comparing with
    // this list therefore also checks that the left page is reported before the right one.
    QStringList savedNames() const {
        QStringList names;
        for (const QList<QVariant>& args : *saved_)
            names << QFileInfo(args.at(0).toString()).fileName();
        return names;
    }

    // Members are destroyed in reverse order: spy, bar, settings and finally the temporary folder,
    // so the folder is removed only after the bar working in it is gone.
    QTemporaryDir temp_;
    int round_ = 0;
    QString outDir_;
    AppConfig config_;
    std::unique_ptr<CPreConfigBar> bar_;
    std::unique_ptr<QSignalSpy> saved_;
};

TEST_F(BookModeTab, DirectPairFollowsTheFlattenAndColourBoxes) {
    const struct {
        bool flatten, colour;  // the boxes
        bool flattened, blackWhite;
    } rows[] = {
        {true, false, true, true},  // as the tab starts
        {false, true, false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "flatten " << row.flatten << " colour " << row.colour);
        fresh(true);
        // A click toggles, so it is sent only where the box differs from the row. The first row
        // matches the starting state and clicks nothing; the second clicks both boxes.
        if (row.flatten != bar_->pChk_BookFlatten->isChecked()) bar_->pChk_BookFlatten->click();
        if (row.colour != bar_->pChk_BookColor->isChecked()) bar_->pChk_BookColor->click();

        capture(bookFrame());
        ASSERT_EQ(written(), (QStringList{"IMG0000_LEFT.png", "IMG0000_RIGHT.png"}));
        EXPECT_EQ(savedNames(), (QStringList{"IMG0000_LEFT.png", "IMG0000_RIGHT.png"}));
        const QImage left = rgb(QImage(out("IMG0000_LEFT.png")));
        const QImage right = rgb(QImage(out("IMG0000_RIGHT.png")));
        for (const QImage& page : {left, right}) {
            ASSERT_FALSE(page.isNull());
            EXPECT_EQ(flattened(page), row.flattened) << page.width() << "x" << page.height();
            EXPECT_EQ(blackAndWhite(page), row.blackWhite);
            // Asking both helpers means that a page which is neither black and white nor in colour
            // fails in either row.
            EXPECT_EQ(inColour(page), !row.blackWhite);
        }
        // Unmarked, exactly the library's pages.
        QImage expectedLeft, expectedRight;
        pagesOf(row.flattened, row.blackWhite, &expectedLeft, &expectedRight);
        EXPECT_EQ(left, rgb(expectedLeft));
        EXPECT_EQ(right, rgb(expectedRight));
        // Direct saving must leave nothing behind: no waiting pair, no picture on a tile, no
        // working copy and no kept page file.
        EXPECT_EQ(bar_->bookState(), CPreConfigBar::StateIdle);
        EXPECT_FALSE(leftTile()->hasImage());
        EXPECT_FALSE(rightTile()->hasImage());
        EXPECT_FALSE(bar_->holdsWorkingCopy());
        EXPECT_FALSE(QFile::exists(files().bookFront));
    }
}

TEST_F(BookModeTab, DirectPairsNeverReuseATakenNumber) {
    fresh(true);
    capture(bookFrame());
    capture(bookFrame());
    // capture() waits for the processing but not for the writes, so the second pair may be
    // numbered while files of the first are still being written. The four signals show that all of
    // them are done.
    ASSERT_TRUE(waitFor([&] { return saved_->count() == 4; }));
    EXPECT_EQ(savedNames(), (QStringList{"IMG0000_LEFT.png", "IMG0000_RIGHT.png",
                                         "IMG0001_LEFT.png", "IMG0001_RIGHT.png"}));

    // One page of a pair already there: the whole number is skipped and the
    // file stays as it was.
    fresh(true);
    {
        // The block closes the file, so "keep" is on the disk before the capture looks for a free
        // number.
        QFile taken(out("IMG0000_RIGHT.png"));
        ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
        taken.write("keep");
    }
    capture(bookFrame());
    // IMG0000_LEFT.png was free but must not appear: a pair shares one number, and the taken right
    // page rules out 0000 for both.
    EXPECT_EQ(written(),
              (QStringList{"IMG0000_RIGHT.png", "IMG0001_LEFT.png", "IMG0001_RIGHT.png"}));
    EXPECT_EQ(contents(out("IMG0000_RIGHT.png")), QByteArray("keep"));
}

TEST_F(BookModeTab, ADirectPageThatCannotBeWrittenIsReported) {
    fresh(true);
    // Created after fresh(), because it has to watch the bar made there.
    QSignalSpy failed(bar_.get(), &CPreConfigBar::saveFailed);
    // Names longer than the file system takes.
    config_.namePrefix = QString(250, QLatin1Char('n'));
    // The prefix alone has 250 characters; with "0000_LEFT.png" the name reaches 263, beyond the
    // 255 bytes that common Linux file systems allow for one name.
    capture(bookFrame());
    EXPECT_TRUE(written().isEmpty());
    EXPECT_EQ(saved_->count(), 0);
    // Each page is written and reported on its own, left before right. The count is asserted
    // because the lines below index both entries.
    ASSERT_EQ(failed.count(), 2);
    EXPECT_EQ(QFileInfo(failed.at(0).at(0).toString()).fileName(),
              config_.namePrefix + "0000_LEFT.png");
    EXPECT_EQ(QFileInfo(failed.at(1).at(0).toString()).fileName(),
              config_.namePrefix + "0000_RIGHT.png");
    for (const QList<QVariant>& args : failed) EXPECT_FALSE(args.at(1).toString().isEmpty());
    EXPECT_EQ(bar_->bookState(), CPreConfigBar::StateIdle);
}

// The pages keep the permissions every saved image gets from the umask.
TEST_F(BookModeTab, PagesHaveThePermissionsOfEveryOtherSavedFile) {
    // The mask belongs to the whole process, so it also holds for files written on other threads.
    // New files asked for with 0666 end up as 0644 under 022.
    const mode_t previous = ::umask(022);
    // The mask 07777 drops the file type bits from st_mode. A path that cannot be read gives -1,
    // which matches no real mode.
    const auto mode = [](const QString& path) {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
    };
    for (const bool direct : {true, false}) {
        SCOPED_TRACE(direct ? "saved directly" : "saved with the Save button");
        fresh(direct);
        capture(bookFrame());
        if (!direct) bar_->pBtn_BookSave->click();
        QImage other(64, 48, QImage::Format_RGB888);
        other.fill(Qt::gray);
        // An ordinary image through the same saver serves as the yardstick. It gets IMG0000.png
        // although the pages use 0000 too, since that exact name is still free.
        const QString capture = bar_->saver().SaveCapture(other);
        ASSERT_EQ(written(), (QStringList{"IMG0000.png", "IMG0000_LEFT.png", "IMG0000_RIGHT.png"}));
        // Checked against the number first: if only the modes were compared with each other, two
        // unreadable files, both -1, would count as equal.
        EXPECT_EQ(mode(capture), 0644);
        EXPECT_EQ(mode(out("IMG0000_LEFT.png")), mode(capture));
        EXPECT_EQ(mode(out("IMG0000_RIGHT.png")), mode(capture));
    }
    ::umask(previous);
}

TEST_F(BookModeTab, DirectMergePutsBothPagesOnOneImage) {
    fresh(true);
    bar_->pChk_BookMerge->click();
    capture(bookFrame());
    ASSERT_TRUE(waitFor([&] { return saved_->count() == 1; }));
    EXPECT_EQ(written(), QStringList{"IMG0000.png"});
    const QImage merged = rgb(QImage(saved_->at(0).at(0).toString()));

    QImage left, right;
    pagesOf(true, true, &left, &right);
    // Both halves get the larger width and height. Pages of 700x1000 and 710x1000 give an image of
    // 1420x1000, with the left page at x = 5 and the right one at x = 710.
    const int w = std::max(left.width(), right.width());
    const int h = std::max(left.height(), right.height());
    ASSERT_EQ(merged.size(), QSize(2 * w, h));
    // Each page unscaled, centred in its half.
    const QPoint leftAt((w - left.width()) / 2, (h - left.height()) / 2);
    const QPoint rightAt(w + (w - right.width()) / 2, (h - right.height()) / 2);
    EXPECT_EQ(merged.copy(QRect(leftAt, left.size())), rgb(left));
    EXPECT_EQ(merged.copy(QRect(rightAt, right.size())), rgb(right));
    EXPECT_EQ(bar_->bookState(), CPreConfigBar::StateIdle);
}

TEST_F(BookModeTab, TilesKeepThePagesUntilSave) {
    const struct {
        bool merge;
        QStringList files;
    } rows[] = {
        {false, {"IMG0000_LEFT.png", "IMG0000_RIGHT.png"}},
        {true, {"IMG0000.png"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.merge);
        fresh();
        if (row.merge) bar_->pChk_BookMerge->click();
        capture(bookFrame());
        ASSERT_TRUE(leftTile()->hasImage());
        ASSERT_TRUE(rightTile()->hasImage());
        EXPECT_EQ(bar_->bookState(), CPreConfigBar::StateReady);
        QImage left, right;
        pagesOf(true, true, &left, &right);
        EXPECT_EQ(rgb(QImage(files().bookFront)), rgb(left));
        EXPECT_EQ(rgb(QImage(files().bookBack)), rgb(right));
        // Read before Save, because the kept files are compared byte for byte with the saved ones
        // afterwards.
        const QByteArray front = contents(files().bookFront);
        const QByteArray back = contents(files().bookBack);
        EXPECT_TRUE(written().isEmpty());

        bar_->pBtn_BookSave->click();
        EXPECT_EQ(written(), row.files);
        ASSERT_TRUE(waitFor([&] { return saved_->count() == row.files.size(); }));
        if (row.merge) {
            // Only the size is checked here; the direct merge test compares the pixels of both
            // halves.
            EXPECT_EQ(QImage(out("IMG0000.png")).size(),
                      QSize(2 * std::max(left.width(), right.width()),
                            std::max(left.height(), right.height())));
        } else {
            EXPECT_EQ(savedNames(), row.files);
            // Byte copies of what the capture kept.
            EXPECT_EQ(contents(out("IMG0000_LEFT.png")), front);
            EXPECT_EQ(contents(out("IMG0000_RIGHT.png")), back);
        }
        EXPECT_FALSE(leftTile()->hasImage());
        EXPECT_FALSE(rightTile()->hasImage());
        EXPECT_EQ(bar_->bookState(), CPreConfigBar::StateIdle);

        // Nothing waits any more.
        bar_->pBtn_BookSave->click();
        EXPECT_EQ(written(), row.files);
        EXPECT_EQ(saved_->count(), row.files.size());
    }
}

// A page that cannot be saved is named with the reason and stays on its
// tile; the next press of Save, once the cause is gone, saves it.
TEST_F(BookModeTab, AFailedSaveIsReportedAndTheTileKeepsItsPage) {
    // No folder can be made below a plain file, whatever rights the test runs with. Write
    // protection would not do, since root passes over it.
    const QString plain = temp_.filePath(QStringLiteral("plain"));
    {
        QFile file(plain);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a folder");
    }
    // Shared by the two lambdas of the last row: breakIt fills it and repair writes it back.
    QByteArray leftBytes;
    const struct {
        const char* what;
        bool merge;
        // The lambdas capture by reference and run after fresh(), so they see the settings and the
        // folder of their own row. The two that change baseDir return the new value of the
        // assignment.
        std::function<QString()> breakIt;  // returns the path the failure names
        std::function<void()> repair;
        bool leftKept, rightKept;
        QStringList firstFiles, finalFiles;
    } rows[] = {
        {"output folder inside a plain file",
         false,
         [&] { return config_.baseDir = plain + "/out/"; },
         [&] { config_.baseDir = outDir_ + '/'; },
         true,
         true,
         {},
         {"IMG0000_LEFT.png", "IMG0000_RIGHT.png"}},
        {"output folder inside a plain file, merged",
         true,
         [&] { return config_.baseDir = plain + "/out/"; },
         [&] { config_.baseDir = outDir_ + '/'; },
         true,
         true,
         {},
         {"IMG0000.png"}},
        {"left page's file gone",
         false,
         [&] {
             // The bytes are kept before the file goes, so that repair can put back exactly the
             // page the capture made.
             leftBytes = contents(files().bookFront);
             EXPECT_TRUE(QFile::remove(files().bookFront));
             return out("IMG0000_LEFT.png");
         },
         [&] {
             QFile file(files().bookFront);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write(leftBytes);
         },
         true,
         false,
         {"IMG0000_RIGHT.png"},
         {"IMG0000_RIGHT.png", "IMG0001_LEFT.png"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        fresh();
        if (row.merge) bar_->pChk_BookMerge->click();
        QSignalSpy failed(bar_.get(), &CPreConfigBar::saveFailed);
        capture(bookFrame());
        ASSERT_TRUE(leftTile()->hasImage());
        // Broken only after the capture, when the pages already wait on the tiles, so that the
        // failure comes from Save and not from the processing.
        const QString failing = row.breakIt();

        bar_->pBtn_BookSave->click();
        EXPECT_EQ(written(), row.firstFiles);
        // One report per press in every row: an unusable folder is named once and not for each
        // page, while a missing page file is named by the output file it should have become.
        ASSERT_EQ(failed.count(), 1);
        EXPECT_EQ(failed.at(0).at(0).toString(), failing);
        EXPECT_FALSE(failed.at(0).at(1).toString().isEmpty());
        EXPECT_EQ(leftTile()->hasImage(), row.leftKept);
        EXPECT_EQ(rightTile()->hasImage(), row.rightKept);
        // One page still waiting is enough to stay ready, as in the last row, where the right page
        // has already been saved and has left its tile.
        EXPECT_EQ(bar_->bookState(), CPreConfigBar::StateReady);

        row.repair();
        bar_->pBtn_BookSave->click();
        // In the last row the right page took number 0000 on the first press. The left page, saved
        // alone later, finds that number taken and becomes IMG0001_LEFT.png.
        EXPECT_EQ(written(), row.finalFiles);
        ASSERT_TRUE(waitFor([&] { return saved_->count() == row.finalFiles.size(); }));
        // Still the one report from before: the second press added none.
        EXPECT_EQ(failed.count(), 1);
        EXPECT_FALSE(leftTile()->hasImage());
        EXPECT_FALSE(rightTile()->hasImage());
        EXPECT_EQ(bar_->bookState(), CPreConfigBar::StateIdle);
    }
}

TEST_F(BookModeTab, AMissingOutputFolderIsMadeAgain) {
    fresh();
    capture(bookFrame());
    // Removed between capture and Save. The waiting pages are kept elsewhere and survive this, so
    // Save has only to create the folder again before writing.
    ASSERT_TRUE(QDir(outDir_).removeRecursively());
    bar_->pBtn_BookSave->click();
    EXPECT_EQ(written(), (QStringList{"IMG0000_LEFT.png", "IMG0000_RIGHT.png"}));
    EXPECT_EQ(savedNames(), (QStringList{"IMG0000_LEFT.png", "IMG0000_RIGHT.png"}));
    EXPECT_EQ(bar_->bookState(), CPreConfigBar::StateIdle);
}

// The preview looks for the book on its own thread through a second binding
// while a capture is split on the worker: both reach the same loaded book
// library, whose calls must not overlap. Every split during the searches
// gives the pages a split alone gives.
TEST_F(BookModeTab, ASplitBesideThePreviewsSearchGivesTheSamePages) {
    fresh(false);
    QImage expectedLeft, expectedRight;
    // Made before the thread starts, so the reference pages come from a split with nothing running
    // beside it.
    pagesOf(true, false, &expectedLeft, &expectedRight);

    CImageProcess preview;
    ASSERT_EQ(preview.Load(QStringLiteral(VELLORA_DIST_DIR)), CImageProcess::Loaded);
    // Written by the test thread and read by the searching one, hence atomic.
    std::atomic<bool> stop{false};
    std::thread searches([&] {
        while (!stop) {
            CornerQuad outer{}, inner{};
            // The corners are not looked at; the calls are there only to keep the library busy
            // during the splits.
            preview.DetectBookCorners(bookFrame(), outer, inner);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    for (int i = 0; i < 2; ++i) {
        QImage left, right;
        // EXPECT and not ASSERT: returning early would destroy a thread that has not been joined,
        // which ends the whole program.
        EXPECT_GT(bar_->imageProcess().SplitBook(bookFrame(), true, false, &left, &right), 0) << i;
        EXPECT_EQ(left, expectedLeft) << i;
        EXPECT_EQ(right, expectedRight) << i;
    }
    // Must come before join(), which would otherwise wait for a loop that never ends.
    stop = true;
    searches.join();
}

TEST_F(BookModeTab, AFrameWithoutABookWritesNothing) {
    for (const bool direct : {false, true}) {
        SCOPED_TRACE(direct);
        fresh(direct);
        capture(uniformPhoto(1600, 1200, 60));
        EXPECT_TRUE(written().isEmpty());
        EXPECT_EQ(saved_->count(), 0);
        EXPECT_FALSE(QFile::exists(files().bookFront));
        EXPECT_FALSE(QFile::exists(files().bookBack));
        EXPECT_FALSE(leftTile()->hasImage());
        EXPECT_EQ(bar_->bookState(), CPreConfigBar::StateIdle);
    }

    // Pages already on the tiles stay shown, but a failed split ends the
    // waiting pair: Save then writes nothing.
    fresh();
    capture(bookFrame());
    // A deep copy, since the tile's own image could be replaced by the next capture and the
    // comparison would then prove nothing.
    const QImage shown = leftTile()->image()->copy();
    capture(uniformPhoto(1600, 1200, 60));
    EXPECT_EQ(*leftTile()->image(), shown);
    EXPECT_EQ(bar_->bookState(), CPreConfigBar::StateIdle);
    bar_->pBtn_BookSave->click();
    EXPECT_TRUE(written().isEmpty());
}

}  // namespace
