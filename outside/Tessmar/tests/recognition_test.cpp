// Tessmar as the main program starts it, run headless (no display) on a
// capture drawn with known text: the cut page and its quarter-size copy are
// handed over as Base64 path texts, the recognised words are compared with
// the printed ones, the searchable PDF's text layer is read back, and bad
// command lines and files end with messages and exit codes, not crashes.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QStringList>
#include <cstdio>
#include <memory>

#include "bad_pictures.h"
#include "conversion_fixtures.h"
#include "document_tools.h"
#include "page_fixture.h"
#ifdef TESSMAR_WITH_HANDOFF
#include "OcrHandOff.h"
#endif

namespace tessmar::testing {
namespace {

using vellora::testing::TempFolder;

// Hands out one application object, built on the first call and returned unchanged on later ones.
// QGuiApplication keeps references to argc and argv, so both are static and outlive it.
QGuiApplication& guiApplication() {
    static int argc = 1;
    static char name[] = "recognition_test";
    static char* argv[] = {name, nullptr};
    // Kept to the end of the process: destroying it among the static
    // destructors would come after Qt's own globals are gone.
    static QGuiApplication* app = nullptr;
    if (!app) {
        // Qt picks its platform plugin inside the constructor, so the variable has to be set
        // before the object is built.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = new QGuiApplication(argc, argv);
    }
    return *app;
}

// The argument text of a path: its local 8-bit bytes in standard Base64.
QString pathText(const QString& path) {
    return QString::fromLatin1(path.toLocal8Bit().toBase64());
}

// The arguments for one image: its reduced copy, then the original. Built
// by the main program's hand-off when it is part of the build.
QStringList handOffArguments(const QString& copy, const QString& original) {
#ifdef TESSMAR_WITH_HANDOFF
    return OcrHandOff::arguments({copy}, {original});
#else
    return {pathText(copy), QStringLiteral("--source"), pathText(original)};
#endif
}

// The reduced copy of `original` in `folder`, as the main program writes it.
QString writeReducedCopy(const QString& original, const QString& folder, const QImage& page) {
#ifdef TESSMAR_WITH_HANDOFF
    (void)page;
    return OcrHandOff::writeCopy(original, folder);
#else
    (void)original;
    const QString path = QDir(folder).filePath(QStringLiteral("2026_12_16_08_00_00_123.tif"));
    // An empty result stands for a failed save, which SetUpTestSuite turns into a failed
    // assertion.
    return quarterCopy(page).save(path, "TIFF") ? path : QString();
#endif
}

// The defaults describe a program that never started. As crashed is false in that case too, a test
// has to check finished together with crashed before it trusts exitCode.
struct ProgramRun {
    bool finished = false;
    bool crashed = false;
    int exitCode = -1;
    QString errors;
};

// Runs the built program without any display.
ProgramRun runTessmar(const QStringList& arguments) {
    const QString dist = qEnvironmentVariable("VELLORA_DIST_DIR");
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // guiApplication() sets QT_QPA_PLATFORM in this very process, and a child inherits it. It is
    // removed along with the display variables, so that the program has to cope without a display
    // on its own rather than through the test's setting.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    process.setProcessEnvironment(environment);
    // Standard output stays out of errors, which the failure test searches line by line.
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(QDir(dist).filePath(QStringLiteral("Tessmar")), arguments);
    ProgramRun run;
    // The reason for a failed start travels in errors, so the assertion on finished prints it.
    if (!process.waitForStarted(10000)) {
        run.errors = QStringLiteral("not started: ") + process.errorString();
        return run;
    }
    run.finished = process.waitForFinished(300000);
    // After five minutes the program is killed and finished stays false. The status and exit code
    // read below mean something only when it is true.
    if (!run.finished) process.kill();
    run.crashed = process.exitStatus() != QProcess::NormalExit;
    run.exitCode = process.exitCode();
    run.errors = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

// A file that cannot be opened reads as empty text, so a missing output shows up as a failed
// comparison or score rather than as an error of its own.
QString readUtf8(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// One capture, cut page and quarter-size copy for all tests of the suite.
class TessmarRecognition : public ::testing::Test {
protected:
    // The order matters: Qt needs the application object before text can be drawn, and the
    // original must be on disk before the copy is made, because the hand-off build makes the copy
    // from that file.
    static void SetUpTestSuite() {
        guiApplication();
        folder_ = new TempFolder;
        page_ = new TestPage(renderTestPage());
        original_ = QString::fromStdString(folder_->file("IMG_20261216_080000_001.jpg"));
        ASSERT_TRUE(page_->page.save(original_, "JPG", 92));
        copy_ = writeReducedCopy(original_, QString::fromStdString(folder_->path()), page_->page);
        ASSERT_FALSE(copy_.isEmpty());
        const QImage copy(copy_);
        // Integer division rounds down: a page of 1003 x 1417 pixels has to give a copy of exactly
        // 250 x 354.
        ASSERT_EQ(copy.size(), QSize(page_->page.width() / 4, page_->page.height() / 4));
#ifdef TESSMAR_WITH_HANDOFF
        std::printf("[ hand-off ] copy and arguments made by the main program's hand-off\n");
#endif
        std::printf("[ capture  ] %dx%d, cut page %dx%d, copy %dx%d, x-height %d px, %d words\n",
                    page_->capture.width(), page_->capture.height(), page_->page.width(),
                    page_->page.height(), copy.width(), copy.height(), page_->xHeight,
                    static_cast<int>(page_->words.size()));
    }
    static void TearDownTestSuite() {
        delete page_;
        delete folder_;
    }

    // The drawn page and its two files are made once and shared, so the tests must only read them;
    // a test that changed them would affect those that run after it.
    static TempFolder* folder_;
    static TestPage* page_;
    static QString original_;
    static QString copy_;
    // GoogleTest builds a new fixture object for each test, so every test gets its own output
    // folder, and file names such as "texts" cannot collide between tests.
    TempFolder out_;

    QString outPath(const QString& name) const {
        return QString::fromStdString(out_.file(name.toStdString()));
    }
};

TempFolder* TessmarRecognition::folder_ = nullptr;
TestPage* TessmarRecognition::page_ = nullptr;
QString TessmarRecognition::original_;
QString TessmarRecognition::copy_;

// Passes both the copy and the original and checks that the original was the one used: by the name
// of the text file, by the words read and by the size of the picture inside the PDF.
TEST_F(TessmarRecognition, TheOriginalIsReadIntoATextFileAndASearchablePdf) {
    const QString texts = outPath("texts");
    const QString pdf = outPath("scan.pdf");
    const ProgramRun run = runTessmar(QStringList{"--text-dir", texts, "--pdf", pdf} +
                                      handOffArguments(copy_, original_));
    ASSERT_TRUE(run.finished && !run.crashed) << run.errors.toStdString();
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();

    // Comparing the whole list proves two things at once: the file is named after the original,
    // not after the copy, and no second file was written.
    EXPECT_EQ(QDir(texts).entryList(QDir::Files), QStringList{"IMG_20261216_080000_001.txt"});
    const QString text = readUtf8(QDir(texts).filePath("IMG_20261216_080000_001.txt"));
    const TextScore score = scoreText(page_->words, text);
    std::printf("[ original ] words %d/%d (recall %.3f), character error rate %.4f\n",
                score.matched, score.expected, score.recall, score.characterErrorRate);
    EXPECT_GE(score.recall, 0.95) << text.toStdString();

    // One page showing the original (not the copy) with the text laid over it.
    const std::vector<vellora::testing::PdfImage> images =
        vellora::testing::pdfImages(pdf.toStdString());
    // Has to stop the test on failure, because images[0] is read next.
    ASSERT_EQ(images.size(), 1u);
    // The full page size tells the two pictures apart, since the copy has only a quarter of the
    // width and height.
    EXPECT_EQ(images[0].width, page_->page.width());
    EXPECT_EQ(images[0].height, page_->page.height());
    // The final "-" makes pdftotext write to standard output, where the helper picks the text up,
    // so no extra file appears in the folder that is listed below.
    const vellora::testing::CommandResult layer = vellora::testing::runCommand(
        "pdftotext " + vellora::testing::shellQuote(pdf.toStdString()) + " -");
    ASSERT_EQ(layer.exitCode, 0);
    const TextScore pdfScore = scoreText(page_->words, QString::fromStdString(layer.output));
    std::printf("[ pdf text ] words %d/%d (recall %.3f)\n", pdfScore.matched, pdfScore.expected,
                pdfScore.recall);
    EXPECT_GE(pdfScore.recall, 0.90);
    // Nothing but the two outputs is left behind.
    EXPECT_EQ(
        QDir(out_.path().c_str()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        (QStringList{"scan.pdf", "texts"}));
}

// The original's path is never created, so the pixels can only come from the copy, while the
// output name still follows the original. IMG_missing.txt is already taken, so the text has to
// land in IMG_missing_1.txt.
TEST_F(TessmarRecognition, TheCopyIsReadWhenTheOriginalIsMissingAndNoTextFileIsReplaced) {
    const QString texts = outPath("texts");
    ASSERT_TRUE(QDir().mkpath(texts));
    const QString taken = QDir(texts).filePath("IMG_missing.txt");
    {
        // The inner block closes the file, and so writes out its buffer, before the program
        // starts.
        QFile file(taken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("keep me");
    }
    const QString missing = QString::fromStdString(folder_->file("IMG_missing.jpg"));
    const ProgramRun run =
        runTessmar(QStringList{"--text-dir", texts} + handOffArguments(copy_, missing));
    ASSERT_TRUE(run.finished && !run.crashed) << run.errors.toStdString();
    // Falling back to the copy counts as success: the exit code stays 0 and only a message tells
    // of it.
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains("reduced copy")) << run.errors.toStdString();

    EXPECT_EQ(readUtf8(taken), "keep me");
    const QString written = QDir(texts).filePath("IMG_missing_1.txt");
    // QFileInfo gives size 0 for a file that does not exist, so this one check covers both a
    // missing and an empty result.
    ASSERT_TRUE(QFileInfo(written).size() > 0);
    const TextScore score = scoreText(page_->words, readUtf8(written));
    // The score of the copy is only printed; no lower bound is set for it here.
    std::printf("[ copy     ] words %d/%d (recall %.3f), character error rate %.4f\n",
                score.matched, score.expected, score.recall, score.characterErrorRate);
}

// One row of the table below: a command line and the way the program has to end. In the rows, exit
// code 2 goes with a wrong command line and 1 with a file, language or text that could not be
// used.
struct Failure {
    const char* name;
    QStringList arguments;  // "@TEXTS", "@PDF", "@COPY", "@BAD", "@MISSING", "@TAKEN" replaced
    int exitCode;
    const char* message;
    // An exact count, so a message that is repeated fails the row just as a missing one does.
    int messages;  // lines holding `message`
};

TEST_F(TessmarRecognition, BadArgumentsAndFilesEndWithMessagesAndExitCodes) {
    // Only the path is made here, not the folder. Listing a folder that does not exist gives an
    // empty list, so the check at the end of each row holds whether or not the program creates it.
    const QString texts = outPath("texts");
    const QString bad = outPath("broken.jpg");
    {
        QFile file(bad);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The bytes open like a JPEG but no picture follows, so the file exists and can be opened,
        // yet cannot be decoded.
        file.write("\xFF\xD8\xFF\xE0 not really a JPEG");
    }
    const QString taken = outPath("taken.pdf");
    {
        QFile file(taken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4 someone's file");
    }
    const QString missing = outPath("gone.jpg");
    const QString huge = outPath("huge.jpg");
    // The declared size comes to 3.6 billion pixels; the row expects the program to refuse it with
    // a message that quotes both sides.
    ASSERT_TRUE(picture_testing::writeFile(huge, picture_testing::jpegDeclaring(60000, 60000)));
    const Failure table[] = {
        {"no arguments", {}, 2, "Usage", 1},
        {"no arguments, headless", {"--text-dir", "@TEXTS"}, 2, "Usage", 1},
        {"missing --source value",
         {"--text-dir", "@TEXTS", "@COPY", "--source"},
         2,
         "--source needs a value",
         1},
        {"unknown option", {"--text-dir", "@TEXTS", "--fast", "@COPY"}, 2, "Unknown option", 1},
        {"window with a missing --source value", {"@COPY", "--source"}, 2, "Usage", 1},
        {"bad Base64",
         {"--text-dir", "@TEXTS", "L3RtcC9h=", "--source", "@MISSING"},
         1,
         "not valid Base64",
         1},
        {"both files missing",
         {"--text-dir", "@TEXTS", "@MISSING", "--source", "@MISSING"},
         1,
         "does not exist",
         1},
        {"two unreadable images",
         {"--text-dir", "@TEXTS", "@BAD", "--source", "@BAD", "@BAD"},
         1,
         "not recognised",
         2},
        {"picture larger than the bound",
         {"--text-dir", "@TEXTS", "@HUGE"},
         1,
         "declares 60000 x 60000 pixels",
         1},
        {"language not installed",
         {"--text-dir", "@TEXTS", "--lang", "qqq", "@COPY"},
         1,
         "not installed",
         1},
        {"existing PDF",
         {"--text-dir", "@TEXTS", "--pdf", "@TAKEN", "@COPY"},
         1,
         "not overwritten",
         1},
    };
    // The rows share one output folder, so a text file left by one row fails the later ones as
    // well. A crash or timeout ends the whole test, while a wrong code or message lets the
    // remaining rows run.
    for (const Failure& failure : table) {
        SCOPED_TRACE(failure.name);
        QStringList arguments;
        for (const QString& a : failure.arguments) {
            // The paths are known only at run time, hence the placeholders. Folder and PDF paths
            // go in as plain text, image paths as Base64. Anything else passes unchanged, so the
            // nine characters of the bad Base64 row, not a multiple of four, reach the program as
            // written.
            if (a == "@TEXTS")
                arguments << texts;
            else if (a == "@TAKEN")
                arguments << taken;
            else if (a == "@COPY")
                arguments << pathText(copy_);
            else if (a == "@BAD")
                arguments << pathText(bad);
            else if (a == "@MISSING")
                arguments << pathText(missing);
            else if (a == "@HUGE")
                arguments << pathText(huge);
            else
                arguments << a;
        }
        const ProgramRun run = runTessmar(arguments);
        ASSERT_TRUE(run.finished && !run.crashed) << run.errors.toStdString();
        EXPECT_EQ(run.exitCode, failure.exitCode) << run.errors.toStdString();
        // Keeps the lines of standard error that contain the message, so other output around it
        // does not disturb the count.
        const QStringList lines =
            run.errors.split('\n').filter(QString::fromLatin1(failure.message));
        EXPECT_EQ(lines.size(), failure.messages) << run.errors.toStdString();
        EXPECT_TRUE(QDir(texts).entryList(QDir::Files).isEmpty());
    }
    // Checked after all rows, so none of them may have touched the existing PDF.
    EXPECT_EQ(readUtf8(taken), "%PDF-1.4 someone's file");
}

}  // namespace
}  // namespace tessmar::testing
