// The hand-off of images to the OCR program: the reduced TIFF copies, their
// names, the Base64 path texts and arguments, and the image list's "OCR"
// button in the window (programs are only recorded, never started).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include <sys/resource.h>
#include <cmath>
#include <csignal>
#include <cstdlib>

#include "CPreConfigBar.h"
#include "ImageList.h"
#include "OcrHandOff.h"
#include "qt_test_support.h"
#include "window_test_fixture.h"

namespace {

// Sum of the three channel differences, 0 for equal colours and 765 for black against white. Alpha
// is ignored. Pure red against pure blue gives 255 + 0 + 255 = 510.
int distance(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
           std::abs(qBlue(a) - qBlue(b));
}

// A picture red in its left half and blue in its right half.
QImage twoColours(QSize size) {
    // The halves meet at width / 2 rounded down, so an odd width gives blue the extra column: with
    // 1001 columns, 0 to 499 are red and 500 to 1000 are blue.
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::red);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = size.width() / 2; x < size.width(); ++x) image.setPixel(x, y, qRgb(0, 0, 255));
    }
    return image;
}

// Bare file names, sorted, without the folder. A folder that doesn't exist also gives an empty
// list, so an empty result alone doesn't prove that the folder is there.
QStringList tiffsIn(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral("*.tif")}, QDir::Files, QDir::Name);
}

// The source pictures lie directly in temp_ and the copies go into its subfolder, so whatever
// tiffsIn(folder_) finds was put there by a copy or by the test itself.
class OcrCopyTest : public ::testing::Test {
protected:
    void SetUp() override {
        testApplication();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without its
        // folder.
        ASSERT_TRUE(temp_.isValid());
        folder_ = temp_.filePath("tmp");
        ASSERT_TRUE(QDir().mkpath(folder_));
    }

    QString picture(const QString& name, QSize size, const char* format) {
        const QString path = temp_.filePath(name);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and can't be used in a
        // function that returns the path. The explicit format overrides the one Qt would take from
        // the suffix, which lets a test put PNG data into a .jpg file.
        EXPECT_TRUE(twoColours(size).save(path, format)) << name.toStdString();
        return path;
    }

    QTemporaryDir temp_;
    QString folder_;
};

}  // namespace

TEST(OcrHandOff, NamesArePathsAndTimeStamps) {
    EXPECT_EQ(OcrHandOff::programPath("/opt/vellora"), "/opt/vellora/Tessmar");
    // Every field is padded with zeros, the milliseconds to three digits (8 becomes 008), so
    // sorting the names as text also sorts them by time.
    EXPECT_EQ(OcrHandOff::stampFor(QDateTime(QDate(2026, 3, 4), QTime(15, 6, 7, 8))),
              "2026_03_04_15_06_07_008");
}

TEST(OcrHandOff, Base64PathTextIsTheLocalBytesOfThePath) {
    const struct {
        QString path;
        QByteArray bytes;  // the path in UTF-8, the local encoding here
    } cases[] = {
        {"/tmp/a b.tif", "/tmp/a b.tif"},
        {QString::fromUtf8(u8"/home/op/Größe/扫描_1.jpg"),
         QByteArray(u8"/home/op/Größe/扫描_1.jpg")},
        {"", ""},
    };
    for (const auto& c : cases) {
        const QString text = OcrHandOff::base64PathText(c.path);
        EXPECT_EQ(text, QString::fromLatin1(c.bytes.toBase64())) << c.path.toStdString();
        EXPECT_EQ(OcrHandOff::pathFromBase64Text(text), c.path);
    }
    // A fixed text next to the computed ones: 12 bytes give 16 characters without padding. The
    // loop above would not notice an error shared by both directions.
    EXPECT_EQ(OcrHandOff::base64PathText("/tmp/a b.tif"), "L3RtcC9hIGIudGlm");
    // The space and the exclamation mark are outside the Base64 alphabet. The failure is told by
    // an empty path, the same result as for an empty text.
    EXPECT_TRUE(OcrHandOff::pathFromBase64Text("not base64!").isEmpty());
}

TEST(OcrHandOff, ArgumentsPairEachCopyWithItsOriginal) {
    const auto b64 = [](const char* path) { return OcrHandOff::base64PathText(path); };
    // Copies and originals are paired by index and keep the order of the lists: b.jpg stays ahead
    // of a.png.
    EXPECT_EQ(OcrHandOff::arguments({"/t/1.tif", "/t/2.tif"}, {"/o/b.jpg", "/o/a.png"}),
              QStringList({b64("/t/1.tif"), "--source", b64("/o/b.jpg"), b64("/t/2.tif"),
                           "--source", b64("/o/a.png")}));
    // A copy that was not written is left out with its original; a copy
    // without original goes alone.
    EXPECT_EQ(OcrHandOff::arguments({"", "/t/2.tif", "/t/3.tif"}, {"/o/bad.jpg", "/o/a.png"}),
              QStringList({b64("/t/2.tif"), "--source", b64("/o/a.png"), b64("/t/3.tif")}));
    // No copies means no arguments at all, not a lone "--source".
    EXPECT_TRUE(OcrHandOff::arguments({}, {}).isEmpty());
}

TEST_F(OcrCopyTest, CopyIsAQuarterSizedTiffOfThePicture) {
    // The expected size is a quarter of each side, rounded down, then fitted to the proportions.
    // For 1001 x 803 the box is 250 x 200; at height 200 the width is 200 * 1001 / 803 = 249.3,
    // hence 249.
    const struct {
        QString name;
        QSize size;
        const char* format;
        QSize copy;
    } cases[] = {
        {"capture.jpg", {3264, 2448}, "JPG", {816, 612}},
        // Proportions kept: 250 x 200 would stretch 1001 x 803.
        {"odd.png", {1001, 803}, "PNG", {249, 200}},
        // The format comes from the content, not from the name.
        {"png-inside.jpg", {640, 480}, "PNG", {160, 120}},
    };
    for (const auto& c : cases) {
        const QString source = picture(c.name, c.size, c.format);
        const QString copy = OcrHandOff::writeCopy(source, folder_);
        ASSERT_FALSE(copy.isEmpty()) << c.name.toStdString();
        EXPECT_EQ(QFileInfo(copy).absolutePath(), QFileInfo(folder_).absoluteFilePath());
        EXPECT_TRUE(copy.endsWith(".tif"));
        QImageReader reader(copy);
        // Asked before read(), while the reader still stands at the start of the file.
        EXPECT_EQ(reader.format(), "tiff");
        const QImage image = reader.read();
        EXPECT_EQ(image.size(), c.copy) << c.name.toStdString();
        // The picture itself, not only its size (JPEG may shift a colour a little).
        EXPECT_LT(distance(image.pixel(2, image.height() / 2), qRgb(255, 0, 0)), 30)
            << c.name.toStdString();
        // Three columns in from the right edge, clear of any blending at the border between the
        // halves. A mirrored or wholly red copy would be about 510 away, far over the limit of 30.
        EXPECT_LT(distance(image.pixel(image.width() - 3, image.height() / 2), qRgb(0, 0, 255)),
                  30);
    }
}

TEST_F(OcrCopyTest, CopiesOfTheSameMillisecondGetTheirOwnNames) {
    const QDateTime moment(QDate(2026, 12, 16), QTime(9, 30, 1, 42));
    // The clock stands still, so waiting for the next millisecond could never give a free name;
    // the names have to differ by a counter.
    const auto clock = [&] { return moment; };
    // A file of that name is there already and stays as it is.
    const QString existing = folder_ + "/2026_12_16_09_30_01_042.tif";
    ASSERT_TRUE(writeBytes(existing, "not ours"));

    const QString first =
        OcrHandOff::writeCopy(picture("a.png", {400, 400}, "PNG"), folder_, clock);
    // Both the plain stamp and "_1" are taken by now, so the counter moves on to "_2".
    const QString second =
        OcrHandOff::writeCopy(picture("b.png", {800, 400}, "PNG"), folder_, clock);
    EXPECT_EQ(first, folder_ + "/2026_12_16_09_30_01_042_1.tif");
    EXPECT_EQ(second, folder_ + "/2026_12_16_09_30_01_042_2.tif");
    EXPECT_EQ(contents(existing), "not ours");
    // The sources differ in width, so the sizes show that the second copy neither replaced the
    // first nor was mixed up with it.
    EXPECT_EQ(QImage(first).size(), QSize(100, 100));
    EXPECT_EQ(QImage(second).size(), QSize(200, 100));
}

TEST_F(OcrCopyTest, NoCopyOfWhatCannotBeReadOrWritten) {
    const QString junk = temp_.filePath("junk.jpg");
    ASSERT_TRUE(writeBytes(junk, "no picture at all"));
    // A readable source for the folder cases, so that nothing but the folder can make them fail.
    // In the tiny picture, 3 / 4 rounds down to a width of 0.
    const QString good = picture("good.png", {64, 48}, "PNG");
    const struct {
        const char* what;
        QString source;
        QString folder;
    } cases[] = {
        {"unreadable picture", junk, folder_},
        {"missing picture", temp_.filePath("gone.jpg"), folder_},
        {"too small to reduce", picture("tiny.png", {3, 40}, "PNG"), folder_},
        {"no temporary folder", good, QString()},
        {"missing temporary folder", good, temp_.filePath("no-such-folder")},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(OcrHandOff::writeCopy(c.source, c.folder).isEmpty()) << c.what;
    // The first three cases were given this folder, and a failed copy must not leave a file behind
    // in it.
    EXPECT_TRUE(tiffsIn(folder_).isEmpty());
}

TEST_F(OcrCopyTest, AFailedWriteIsNoCopyAndLeavesNoFile) {
    // Files may grow to 4 KiB only: the 816 x 612 TIFF cannot be written
    // (permissions would not stop a test that runs as root).
    const QString source = picture("capture.png", {3264, 2448}, "PNG");
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process when a write passes the limit. With the signal ignored,
    // the write fails with an error instead, which is what the copy has to handle.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    // Starts from the saved values so that the hard limit stays as it was. Lowering that too would
    // keep a process without privileges from raising the soft limit again.
    rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const QString copy = OcrHandOff::writeCopy(source, folder_);
    // Restored before the checks, since the limit holds for the whole process, including later
    // tests and any log file. The limit goes first, while the signal is still ignored.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_TRUE(copy.isEmpty()) << copy.toStdString();
    EXPECT_TRUE(tiffsIn(folder_).isEmpty());
}

namespace {

class OcrButtonTest : public WindowTest {
protected:
    void SetUp() override {
        // The override hides the base version, so it has to be called here. The camera is
        // installed before a test calls start().
        WindowTest::SetUp();
        camtest::installManifest(cameraDir_, {documentCamera({{"MJPG", 800, 600}})});
    }

    // The run's temporary folder, made under the parent the test gave.
    QString tempFolder(const MainWindow& window) const {
        const QString folder = window.modeBar()->tempFolder().folder;
        EXPECT_EQ(QFileInfo(folder).absolutePath(),
                  QFileInfo(temp_.filePath("program")).absoluteFilePath());
        return folder;
    }

    QString picture(const QString& name, QSize size, const char* format) {
        const QString path = outputFolder() + "/" + name;
        EXPECT_TRUE(twoColours(size).save(path, format)) << name.toStdString();
        return path;
    }

    // The files reported as saved, then the entries ctrl-clicked in this order.
    void listAndSelect(MainWindow& window, const QStringList& paths, const QList<int>& rows) {
        // The signal stands in for a real capture. The rows count in the order of the paths,
        // starting at 0.
        for (const QString& path : paths) emit window.imageSaved(path);
        QListWidget* list = window.imageList()->list();
        for (int row : rows) {
            // An item outside the visible part has its rectangle outside the viewport, and the
            // click would miss it.
            list->scrollToItem(list->item(row));
            // Ctrl adds a row to the selection where a plain click would replace it; a second
            // Ctrl-click on the same row would take it out again. The rectangle is in viewport
            // coordinates, so the click goes to the viewport and not to the list.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                              list->visualItemRect(list->item(row)).center());
        }
    }

    // Presses "OCR", accepting the boxes; returns their texts.
    QStringList pressOcr(MainWindow& window) {
        // Has to exist before the click: a modal box opened by the button would keep mouseClick
        // from returning until something closes it.
        MessageBoxWatcher boxes;
        QTest::mouseClick(window.imageList()->ocrButton(), Qt::LeftButton);
        QTest::qWait(100);  // a late box would show here
        return boxes.texts;
    }
};

}  // namespace

// The OCR program works: no box tells the operator it is unfinished.
TEST_F(OcrButtonTest, WithNothingSelectedNothingHappens) {
    auto window = start();
    listAndSelect(*window, {picture("a.png", {640, 480}, "PNG")}, {});
    // Listing an image must not select it, or the test would not cover the empty selection.
    ASSERT_TRUE(window->imageList()->selectedPaths().isEmpty());

    EXPECT_EQ(pressOcr(*window), QStringList{});
    EXPECT_TRUE(started_.isEmpty());
    EXPECT_TRUE(tiffsIn(tempFolder(*window)).isEmpty());
}

TEST_F(OcrButtonTest, SelectedCapturesGoAsQuarterTiffsToTheOcrProgram) {
    auto window = start();
    const QString small = picture("small.png", {640, 480}, "PNG");
    const QString capture = picture("capture.jpg", {3264, 2448}, "JPG");
    // Clicked against the list order, so a hand-off sorted by row would fail the checks below.
    listAndSelect(*window, {small, capture}, {1, 0});
    ASSERT_EQ(window->imageList()->selectedPaths(), QStringList({capture, small}));

    EXPECT_EQ(pressOcr(*window), QStringList{});
    ASSERT_EQ(started_.size(), 1);
    EXPECT_EQ(started_[0].first, QStringLiteral(VELLORA_DIST_DIR) + "/Tessmar");
    const QStringList args = started_[0].second;
    // Two images with three arguments each: copy, "--source", original. ASSERT, because the lines
    // below index up to 5.
    ASSERT_EQ(args.size(), 6) << args.join(' ').toStdString();
    EXPECT_EQ(args[1], "--source");
    EXPECT_EQ(args[4], "--source");
    EXPECT_EQ(OcrHandOff::pathFromBase64Text(args[2]), capture);
    EXPECT_EQ(OcrHandOff::pathFromBase64Text(args[5]), small);

    const QString captureCopy = OcrHandOff::pathFromBase64Text(args[0]);
    const QString smallCopy = OcrHandOff::pathFromBase64Text(args[3]);
    EXPECT_EQ(QFileInfo(captureCopy).absolutePath(),
              QFileInfo(tempFolder(*window)).absoluteFilePath());
    // The sizes tie each copy to its own original: 3264 x 2448 gives 816 x 612, and 640 x 480
    // gives 160 x 120.
    EXPECT_EQ(QImage(captureCopy).size(), QSize(816, 612));
    EXPECT_EQ(QImage(smallCopy).size(), QSize(160, 120));
    EXPECT_EQ(tiffsIn(tempFolder(*window)).size(), 2);
}

TEST_F(OcrButtonTest, AnImageWithoutCopyIsReportedAndLeftOut) {
    auto window = start();
    const QString junk = outputFolder() + "/junk.jpg";
    ASSERT_TRUE(writeBytes(junk, "no picture at all"));
    const QString good = picture("good.png", {640, 480}, "PNG");
    // The unreadable file comes first, so stopping at the first failure would lose the good one.
    listAndSelect(*window, {junk, good}, {0, 1});

    const QStringList boxes = pressOcr(*window);
    ASSERT_EQ(boxes.size(), 1) << boxes.join('|').toStdString();
    EXPECT_TRUE(boxes[0].contains(QDir::toNativeSeparators(junk))) << boxes[0].toStdString();
    EXPECT_FALSE(boxes[0].contains(QDir::toNativeSeparators(good)));
    // The OCR program still gets the image that was copied, and only that one.
    ASSERT_EQ(started_.size(), 1);
    const QStringList args = started_[0].second;
    ASSERT_EQ(args.size(), 3) << args.join(' ').toStdString();
    EXPECT_EQ(OcrHandOff::pathFromBase64Text(args[2]), good);
    // The one file in the folder is the very copy that was passed on; the failed image left
    // nothing.
    EXPECT_EQ(tiffsIn(tempFolder(*window)),
              QStringList{QFileInfo(OcrHandOff::pathFromBase64Text(args[0])).fileName()});
}

TEST_F(OcrButtonTest, AnOcrProgramThatDoesNotStartIsReported) {
    QStringList tried;
    // Set before start(), and the list it writes to is declared before the window, so it outlives
    // it.
    environment_.startDetached = [&](const QString& program, const QStringList&) {
        tried << program;
        return false;
    };
    auto window = start();
    listAndSelect(*window, {picture("a.png", {640, 480}, "PNG")}, {0});

    const QStringList boxes = pressOcr(*window);
    // Exactly one entry: a failed start is not tried again.
    EXPECT_EQ(tried, QStringList{QStringLiteral(VELLORA_DIST_DIR) + "/Tessmar"});
    ASSERT_EQ(boxes.size(), 1) << boxes.join('|').toStdString();
    EXPECT_TRUE(boxes[0].contains("could not be started")) << boxes[0].toStdString();
    EXPECT_TRUE(boxes[0].contains(QStringLiteral(VELLORA_DIST_DIR) + "/Tessmar"));
}

TEST_F(OcrButtonTest, TheBoxesSpeakTheChosenLanguage) {
    QTranslator german;
    ASSERT_TRUE(german.load(QStringLiteral(VELLORA_DIST_DIR) + "/Language/German.qm"));
    environment_.startDetached = [](const QString&, const QStringList&) { return false; };
    auto window = start();
    // The file is never written, so its copy fails and gives the first box. The program is still
    // tried, though no copy exists, and the refused start gives the second.
    listAndSelect(*window, {outputFolder() + "/missing.jpg"}, {0});

    // Installed after the window was built, so the box texts have to be translated when the button
    // is pressed.
    QCoreApplication::installTranslator(&german);
    const QStringList boxes = pressOcr(*window);
    // Taken out before the checks, as a translator applies to the whole application and a failed
    // ASSERT leaves the test at once.
    QCoreApplication::removeTranslator(&german);
    ASSERT_EQ(boxes.size(), 2) << boxes.join('|').toStdString();
    EXPECT_TRUE(boxes[0].contains("nicht für die Texterkennung vorbereitet"))
        << boxes[0].toStdString();
    EXPECT_TRUE(boxes[1].contains("konnte nicht gestartet werden")) << boxes[1].toStdString();
}
