// The window with its worker thread, offscreen: the images' states and
// texts as the list and the text panels show them, "Copy all", stopping on
// close; and the searchable PDF as the window saves it (replacing only a
// file the user confirmed, never one in the headless mode).
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>

#include "conversion_fixtures.h"
#include "image_pix.h"
#include "ocr_engine.h"
#include "ocr_window.h"
#include "page_fixture.h"
#include "searchable_pdf.h"

namespace tessmar {
namespace {

using vellora::testing::TempFolder;

// Creates the one QApplication of the process on first use. argc and argv are static because Qt
// keeps referring to them, and the platform is set before construction because that is when Qt
// chooses it.
QApplication& application() {
    static int argc = 1;
    static char name[] = "ocr_window_test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = nullptr;  // lives to the end of the process
    if (!app) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = new QApplication(argc, argv);
    }
    return *app;
}

// Matches the visible label exactly, so the tests depend on the English texts; gives null when no
// button has that label.
QPushButton* button(QWidget& window, const QString& text) {
    for (QPushButton* b : window.findChildren<QPushButton*>()) {
        if (b->text() == text) return b;
    }
    return nullptr;
}

// The rendered page and its two files are made once and shared by the tests, which only read them.
// Tests that write use a folder of their own.
class TessmarWindow : public ::testing::Test {
protected:
    // The application has to exist before the page is rendered, since drawing text needs its
    // fonts.
    static void SetUpTestSuite() {
        application();
        folder_ = new TempFolder;
        page_ = new testing::TestPage(testing::renderTestPage());
        original_ = QString::fromStdString(folder_->file("IMG_1.jpg"));
        copy_ = QString::fromStdString(folder_->file("2026_12_16_08_00_00_001.tif"));
        ASSERT_TRUE(page_->page.save(original_, "JPG", 92));
        ASSERT_TRUE(testing::quarterCopy(page_->page).save(copy_, "TIFF"));
    }
    static void TearDownTestSuite() {
        delete page_;
        delete folder_;
    }
    // Each pair is the copy first, then the source. hasSource is set for all of them, so a
    // fallback to the copy counts as worth a notice.
    static Options options(std::vector<std::pair<QString, QString>> pairs) {
        Options result;
        for (const auto& [copy, source] : pairs) {
            ImageJob job;
            job.copyPath = copy;
            job.sourcePath = source;
            job.hasSource = true;
            result.images.push_back(job);
        }
        return result;
    }
    static TempFolder* folder_;
    static testing::TestPage* page_;
    static QString original_;
    static QString copy_;
};

TempFolder* TessmarWindow::folder_ = nullptr;
testing::TestPage* TessmarWindow::page_ = nullptr;
QString TessmarWindow::original_;
QString TessmarWindow::copy_;

// The first job's original does not exist, so its copy has to be read; the second has no copy
// either and must show a failure. Both states are checked in the list, the panels and the buttons.
TEST_F(TessmarWindow, ShowsEachImagesTextOrWhyItWasNotRead) {
    const QString missing = QString::fromStdString(folder_->file("IMG_2.jpg"));
    OcrWindow window(options({{copy_, missing}, {QString(), missing}}));
    window.show();
    window.startRecognition();
    auto* list = window.findChild<QListWidget*>(QStringLiteral("ImageList"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 2);
    QPushButton* copyAll = button(window, QStringLiteral("Copy all"));
    QPushButton* pdf = button(window, QStringLiteral("Searchable PDF..."));
    ASSERT_TRUE(copyAll && pdf);
    // No text has been read yet, so there is nothing to copy.
    EXPECT_FALSE(copyAll->isEnabled());

    // The window stays responsive while the worker reads: events are handled
    // here all along.
    QElapsedTimer timer;
    timer.start();
    auto* thread = window.findChild<RecognitionThread*>();
    ASSERT_NE(thread, nullptr);
    // Handles events in slices of up to 50 ms and gives up after five minutes, so a stuck worker
    // fails the test instead of hanging it.
    while (!thread->isFinished() && timer.elapsed() < 300000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    // Results queued just before the thread ended may still be waiting; this pass delivers them
    // before the checks.
    QApplication::processEvents();
    ASSERT_TRUE(thread->isFinished());

    EXPECT_TRUE(list->item(0)->text().contains(QStringLiteral("words (reduced copy)")))
        << list->item(0)->text().toStdString();
    EXPECT_TRUE(list->item(1)->text().contains(QStringLiteral("Not recognised")))
        << list->item(1)->text().toStdString();
    auto* stack = window.findChild<QStackedWidget*>();
    ASSERT_TRUE(stack && stack->count() == 2);
    const QPlainTextEdit* panels[] = {qobject_cast<QPlainTextEdit*>(stack->widget(0)),
                                      qobject_cast<QPlainTextEdit*>(stack->widget(1))};
    ASSERT_TRUE(panels[0] && panels[1]);
    // A quarter of an x-height of about 27 pixels leaves about 7, hence the low bar below.
    const testing::TextScore score = testing::scoreText(page_->words, panels[0]->toPlainText());
    EXPECT_GE(score.recall, 0.5);  // the reduced copy: read, not measured here
    EXPECT_TRUE(panels[1]->toPlainText().isEmpty());
    list->setCurrentRow(1);
    // The row now chosen has no text, so the single-image button must be off while "Copy all"
    // stays on.
    EXPECT_FALSE(button(window, QStringLiteral("Copy"))->isEnabled());

    ASSERT_TRUE(copyAll->isEnabled());
    EXPECT_TRUE(pdf->isEnabled());
    copyAll->click();
    const QString copied = QApplication::clipboard()->text();
    // The heading carries the original's name although the text came from the copy, as a job is
    // named after its source path first.
    EXPECT_TRUE(copied.startsWith(QStringLiteral("=== IMG_2 ===\n"))) << copied.toStdString();
    EXPECT_TRUE(copied.contains(panels[0]->toPlainText()));
}

// The loop lets the worker run for up to 1.5 seconds, so that closing is likely to meet it in the
// middle of a page.
TEST_F(TessmarWindow, ClosingWhileReadingStopsTheWorker) {
    auto window = std::make_unique<OcrWindow>(options({{copy_, original_}, {copy_, original_}}));
    window->show();
    window->startRecognition();
    auto* thread = window->findChild<RecognitionThread*>();
    ASSERT_NE(thread, nullptr);
    QElapsedTimer timer;
    timer.start();
    while (thread->isRunning() && timer.elapsed() < 1500)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    window->close();
    // No events are handled after close(), so the thread must have ended by the time close()
    // returns. The window is destroyed only afterwards, which keeps the thread object valid here.
    EXPECT_TRUE(thread->isFinished());
    window.reset();
}

// Uses the engine and the PDF class directly, without a window. The copy comes before the moves
// because copyTo() leaves the finished file in place, while a successful moveToNew() takes it
// away.
TEST_F(TessmarWindow, TheSavedPdfReplacesOnlyAConfirmedFile) {
    OcrEngine engine;
    QString error;
    ASSERT_TRUE(engine.init(QStringLiteral("eng"), &error)) << error.toStdString();
    TempFolder out;
    const QString work = QString::fromStdString(out.path());
    SearchablePdf pdf;
    ASSERT_TRUE(pdf.begin(work, engine.dataPath(), QStringLiteral("t"), &error))
        << error.toStdString();
    const QImage copy = readImage(copy_, &error);
    ASSERT_TRUE(engine.recognise(copy, copy_, &pdf).ok);
    ASSERT_TRUE(pdf.finish(&error)) << error.toStdString();

    const QString confirmed = QString::fromStdString(out.file("confirmed.pdf"));
    {
        // The inner block closes the file, so "old" is on disk before copyTo() has to replace it.
        QFile file(confirmed);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old");
    }
    ASSERT_TRUE(pdf.copyTo(confirmed, &error)) << error.toStdString();
    QFile replaced(confirmed);
    ASSERT_TRUE(replaced.open(QIODevice::ReadOnly));
    EXPECT_TRUE(replaced.readAll().startsWith("%PDF-"));

    // A refused move leaves the finished file where it was, so the move to a fresh name below can
    // still succeed.
    EXPECT_FALSE(pdf.moveToNew(confirmed, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("not overwritten")));
    const QString fresh = QString::fromStdString(out.file("fresh.pdf"));
    ASSERT_TRUE(pdf.moveToNew(fresh, &error)) << error.toStdString();
    // Moved, not copied: the finished file left the temporary folder.
    EXPECT_FALSE(QFile::exists(pdf.filePath()));
    // Both files come from the same finished document, so equal sizes show that neither was cut
    // short.
    EXPECT_EQ(QFileInfo(fresh).size(), replaced.size());
}

}  // namespace
}  // namespace tessmar
