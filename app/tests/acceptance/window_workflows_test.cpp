// The rest of an operator's day through the window, with the demo cameras:
// timed captures, watermarks, the image list (copy, delete, print, PDF and
// Word), the OCR hand-off, the second camera, a new language and the guide
// of the first start.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>
#include <QTranslator>

#include "CImagePreview.h"
#include "Dialog_ImagesOutPut.h"
#include "Dialog_Navigate.h"
#include "ImageList.h"
#include "Language.h"
#include "LanguageMenu.h"
#include "SettingsZone.h"
#include "TitleBar.h"
#include "ViceCameraLink.h"
#include "acceptance_fixture.h"
#include "qt_test_support.h"

namespace {

// Returns -1 when the tool fails or prints no page count, which no expected number of pages can
// equal. A line "Pages:   3" loses its first six characters and its blanks and gives 3.
int pdfPages(const QString& pdf) {
    QByteArray info;
    if (runTool("pdfinfo", {pdf}, &info) != 0) return -1;
    for (const QByteArray& line : info.split('\n'))
        if (line.startsWith("Pages:")) return line.mid(6).trimmed().toInt();
    return -1;
}

// Pixels of the area that differ from the same area of another picture by
// more than 40 in a channel.
int changedPixels(const QImage& a, const QImage& b, QRect area) {
    // One common format lets pixels of pictures loaded from different files be compared channel by
    // channel.
    const QImage x = a.convertToFormat(QImage::Format_RGB32),
                 y = b.convertToFormat(QImage::Format_RGB32);
    int changed = 0;
    // Every second row and column is sampled, so a 100 x 100 area gives 2500 samples and the
    // result counts samples, not all pixels. bottom() and right() are the last row and column
    // inside the area, hence <=. Nothing is clipped: the area must lie within both pictures.
    for (int r = area.top(); r <= area.bottom(); r += 2)
        for (int c = area.left(); c <= area.right(); c += 2) {
            const QRgb p = x.pixel(c, r), q = y.pixel(c, r);
            if (std::abs(qRed(p) - qRed(q)) > 40 || std::abs(qGreen(p) - qGreen(q)) > 40 ||
                std::abs(qBlue(p) - qBlue(q)) > 40)
                ++changed;
        }
    return changed;
}

}  // namespace

// Steps shared by the tests below: starting a window that writes the plain frame at each capture,
// reaching a settings tab, and filling and selecting the image list. The window is handed to the
// test, which owns it, while bar_ and saved_ of the base class follow what it does.
class WorkflowTest : public AcceptanceTest {
protected:
    // Document mode saving the original frame at once.
    std::unique_ptr<MainWindow> startSavingOriginals() {
        // The manifest is written before the window starts, so the camera already shows this scene
        // when the preview comes up.
        useDemoCamera(demoScene("1-page-on-desk.png"));
        auto window = startOn(DocTab);
        setBox(bar_->pChk_DocSaveDirectly, true);
        QTest::mouseClick(bar_->pTile_DocOrigin, Qt::LeftButton);
        return window;
    }
    void showSettingsTab(MainWindow& window, int index) {
        QTabWidget* tabs = window.settingsZone()->pTabWidget;
        // The click goes to the middle of the tab as drawn, the way an operator reaches it. The
        // assertion after it leaves this helper alone; the calling test is marked as failed but
        // runs on.
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {},
                          tabs->tabBar()->tabRect(index).center());
        ASSERT_EQ(tabs->currentIndex(), index);
    }
    // Captures `count` originals and selects all of them in the image list.
    QStringList captureAndSelect(MainWindow& window, int count) {
        // waitForSaved counts all files of the test, not the new ones, so this helper fits a test
        // that has saved nothing before. It uses EXPECT because ASSERT cannot be used in a
        // function that returns a value.
        for (int i = 0; i < count; ++i) capture(window);
        EXPECT_TRUE(waitForSaved(count));
        // The image list is on this tab, which must be in front before its buttons can be clicked.
        showSettingsTab(window, 2);
        QTest::mouseClick(window.imageList()->selectAllButton(), Qt::LeftButton);
        EXPECT_EQ(window.imageList()->selectedPaths().size(), count);
        return window.imageList()->selectedPaths();
    }
};

TEST_F(WorkflowTest, TimedCaptureTakesAPhotoEverySecondUntilStopped) {
    auto window = startSavingOriginals();
    window->settingsZone()->pCombo_TakePhotoTimer->setCurrentText("1S");
    QTest::mouseClick(window->takePhotoButton(), Qt::LeftButton);
    EXPECT_TRUE(waitFor([&] { return window->countdownLabel()->isVisible(); }, 3000));
    // Two files from a single click show that the timer repeats; one would also come from a plain
    // capture.
    ASSERT_TRUE(waitForSaved(2, 15000));
    // The same button that started the series stops it.
    QTest::mouseClick(window->takePhotoButton(), Qt::LeftButton);
    EXPECT_FALSE(window->takePhotoTimer()->isActive());
    // The first wait lets a photo already under way be written before the count is taken. The
    // second spans two periods of the one-second timer, so a series still running would raise the
    // count.
    QTest::qWait(2500);
    const int taken = saved_.size();
    QTest::qWait(2500);
    EXPECT_EQ(saved_.size(), taken) << "photos after the series was stopped";
    EXPECT_EQ(outputFiles().size(), taken);
}

TEST_F(WorkflowTest, EachWatermarkKindMarksTheSavedImage) {
    const QString mark = temp_.filePath("mark.png");
    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(QColor(0, 200, 0));
    ASSERT_TRUE(picture.save(mark));
    // These settings are stored before the window starts. Full opacity lets the colour of the mark
    // be checked, and the centred position decides which area must change and which must not.
    setStored([](AppConfig& config) {
        config.imageType = 2;   // PNG: what was drawn comes back exactly
        config.wmPosition = 5;  // centred
        config.wmOpacity = 100;
        config.wmFontSize = 120;
    });
    auto window = startSavingOriginals();
    SettingsZone* zone = window->settingsZone();
    showSettingsTab(*window, 1);

    // The capture without a mark is the reference for the three that follow. This works because
    // the demo scene stands still, so whatever differs comes from the mark.
    QTest::mouseClick(zone->pBtn_WaterMarkType_None, Qt::LeftButton);
    capture(*window);
    ASSERT_TRUE(waitForSaved(1));
    const QImage plain = savedImage(0);
    ASSERT_FALSE(plain.isNull());

    // The picture comes from the file dialog, as the operator picks it.
    QTimer chooser;
    // The timer must be running before Choose is clicked, because the modal dialog holds up the
    // test until it closes. Ticks without an open file dialog do nothing.
    QObject::connect(&chooser, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            dialog->selectFile(mark);
            // Queued, so the dialog is accepted from the event loop after this handler has
            // returned.
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        }
    });
    chooser.start(50);
    const struct {
        QPushButton* button;
        const char* kind;
        QRect area;  // where the mark lands
    } kinds[] = {
        {zone->pBtn_WaterMarkType_DateTime, "date", {}},
        {zone->pBtn_WaterMarkType_Text, "text", {}},
        {zone->pBtn_WaterMarkType_Pic, "picture", {}},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        QTest::mouseClick(k.button, Qt::LeftButton);
        // The text and the picture need input before the capture; the date mark needs none.
        if (k.button == zone->pBtn_WaterMarkType_Text) {
            zone->pEdit_WaterMarkContent->clear();
            QTest::keyClicks(zone->pEdit_WaterMarkContent, "ACCEPTED");
            QTest::keyClick(zone->pEdit_WaterMarkContent, Qt::Key_Return);
        } else if (k.button == zone->pBtn_WaterMarkType_Pic) {
            QTest::mouseClick(zone->pBtn_WaterMarkChoose, Qt::LeftButton);
            EXPECT_EQ(zone->pEdit_WaterMarkPicture->text(), mark);
        }
        const int before = saved_.size();
        capture(*window);
        ASSERT_TRUE(waitForSaved(before + 1));
        const QImage marked = savedImage(before);
        // The sizes must match before any comparison, since changedPixels reads both pictures at
        // the same coordinates.
        ASSERT_EQ(marked.size(), plain.size());
        // Marked in the middle, the corners as they were.
        const QRect middle(plain.width() / 4, plain.height() / 4, plain.width() / 2,
                           plain.height() / 2);
        // The area is the middle half of the width and of the height. As one pixel in four is
        // sampled, 200 changed samples stand for roughly 800 changed pixels.
        EXPECT_GT(changedPixels(marked, plain, middle), 200);
        // No sample at all may differ in the corner, which also shows that two captures of the
        // scene agree within the tolerance.
        EXPECT_EQ(changedPixels(marked, plain, QRect(0, 0, 100, 100)), 0);
        if (k.button == zone->pBtn_WaterMarkType_Pic) {
            // The mark was filled with (0, 200, 0), so at full opacity its green must dominate
            // where it covers the page.
            const QRgb centre = marked.pixel(plain.width() / 2, plain.height() / 2);
            EXPECT_GT(qGreen(centre), 150);
            EXPECT_LT(qRed(centre), 80);
        }
    }
    // One plain capture and three marked ones.
    EXPECT_EQ(outputFiles().size(), 4);
}

TEST_F(WorkflowTest, ImageListCopiesPrintsExportsAndDeletes) {
    // The printer is set up as a PDF file.
    const QString printed = temp_.filePath("printed.pdf");
    // Stands in for the printer set-up and returns true as if the operator had confirmed it. It
    // holds a reference to `printed`, which is declared before the window and so outlives it.
    environment_.setUpPrinter = [&](QPrinter& printer, QWidget*) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
        return true;
    };
    auto window = startSavingOriginals();
    const QStringList files = captureAndSelect(*window, 3);
    ASSERT_EQ(files.size(), 3);

    // Copy: the files as URLs on the clipboard.
    QTest::mouseClick(window->imageList()->copyButton(), Qt::LeftButton);
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    QStringList urls;
    for (const QUrl& url : copied->urls()) urls << url.toLocalFile();
    // The order counts too: the URLs must follow the order of the selection.
    EXPECT_EQ(urls, files);

    // Print: one page per image.
    MainWindow* again = window.get();
    const QStringList listed = files;
    QTest::mouseClick(again->imageList()->printButton(), Qt::LeftButton);
    // The file is read straight after the click, so printing has to be finished when the click
    // returns.
    EXPECT_EQ(pdfPages(printed), 3);

    // PDF and Word: the export dialog with the selection, its one button.
    for (QPushButton* button :
         {again->imageList()->pdfButton(), again->imageList()->wordButton()}) {
        QTest::mouseClick(button, Qt::LeftButton);
        auto dialogs = again->findChildren<Dialog_ImagesOutPut*>();
        ASSERT_FALSE(dialogs.isEmpty());
        // The dialog of the first round may still be a child of the window in the second, so the
        // newest one is taken.
        Dialog_ImagesOutPut* dialog = dialogs.last();
        EXPECT_EQ(dialog->Files(), listed);
        // The spy is connected before the button is clicked, so that the signal cannot slip by
        // unseen.
        QSignalSpy finished(dialog, &Dialog_ImagesOutPut::ExportFinished);
        QTest::mouseClick(dialog->findChild<QPushButton*>("pQbtn_OneKey"), Qt::LeftButton);
        ASSERT_TRUE(finished.wait(120000));
        const QString document = dialog->OutputPath();
        ASSERT_TRUE(QFileInfo(document).isFile()) << document.toStdString();
        // Mode 0 is checked as a PDF with a page for each image. The other document is a zip
        // archive whose listing must name one entry under word/media/ for each image.
        if (dialog->Mode() == 0) {
            EXPECT_EQ(pdfPages(document), 3);
        } else {
            QByteArray listing;
            ASSERT_EQ(runTool("unzip", {"-l", document}, &listing), 0);
            EXPECT_EQ(QString::fromUtf8(listing).count("word/media/"), 3);
        }
        dialog->close();
    }
    EXPECT_EQ(opened_.size(), 2) << "each document is opened for the operator";

    // Delete: the selected files leave the disk and the list.
    const int entries = again->imageList()->list()->count();
    QTest::mouseClick(again->imageList()->selectAllButton(), Qt::LeftButton);
    MessageBoxWatcher confirm;
    QTest::mouseClick(again->imageList()->deleteButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return again->imageList()->list()->count() == 0; }));
    EXPECT_EQ(entries, 3);
    for (const QString& path : files) EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
    // The exported documents are not images of the list: they stay.
    EXPECT_EQ(QDir(outputFolder()).entryList({"*.pdf", "*.docx"}, QDir::Files).size(), 2);
}

TEST_F(WorkflowTest, OcrHandsTheSelectionToTessmarWhichReadsIt) {
    auto window = startSavingOriginals();
    const QStringList files = captureAndSelect(*window, 2);
    MessageBoxWatcher notices;
    QTest::mouseClick(window->imageList()->ocrButton(), Qt::LeftButton);
    // The hand-off is recorded in started_ as program and arguments, which lets the test inspect
    // it and run the program itself further down.
    ASSERT_EQ(started_.size(), 1);
    const QString program = started_[0].first;
    const QStringList arguments = started_[0].second;
    EXPECT_EQ(QFileInfo(program).fileName(), "Tessmar");
    ASSERT_TRUE(QFileInfo(program).isExecutable()) << program.toStdString();
    // Each copy's text, "--source", its original's text.
    ASSERT_EQ(arguments.size(), 6);
    // Two images give three arguments each: the first "--source" is at index 1 and the second at
    // 4, with a path on either side.
    EXPECT_EQ(arguments[1], "--source");
    EXPECT_EQ(arguments[4], "--source");

    // The OCR program itself, run with those arguments (without its window).
    const QString texts = temp_.filePath("texts");
    QByteArray output;
    // The recorded arguments are passed on unchanged, with just the text folder added, so the run
    // fails if the window handed over something the program cannot read.
    ASSERT_EQ(runTool(program, arguments + QStringList{"--text-dir", texts}, &output), 0)
        << output.constData();
    EXPECT_EQ(QDir(texts).entryList({"*.txt"}, QDir::Files).size(), 2) << output.constData();
    // The captures themselves are untouched.
    for (const QString& path : files) EXPECT_FALSE(QImage(path).isNull());
}

TEST_F(WorkflowTest, SecondCameraPictureIsMergedIntoTheCapture) {
    setStored([](AppConfig& config) { config.imageType = 2; });
    auto window = startSavingOriginals();
    SettingsZone* zone = window->settingsZone();
    setBox(zone->pChk_OpenViceCam, true);
    ASSERT_TRUE(window->viceRunning());
    // The second camera must have delivered a picture before the capture, or there would be
    // nothing to merge.
    ASSERT_TRUE(waitFor([&] { return window->viceCamera()->HasFrame(); }));
    setBox(zone->pChk_MergeSubCam, true);
    ASSERT_TRUE(window->mergeFlag());
    zone->pCombo_VicePosition->setCurrentIndex(0);  // top left

    capture(*window);
    ASSERT_TRUE(waitForSaved(1));
    // The file carries the face camera's picture in its corner when it is
    // reported.
    const QImage merged = savedImage(0);
    ASSERT_FALSE(merged.isNull());
    // This frame is fetched after the capture and need not be the very one that was merged, so the
    // comparison allows a mean difference of up to 20 instead of asking for equality.
    const QImage frame = window->viceCamera()->Frame();
    EXPECT_LT(meanDifference(merged.copy(0, 0, frame.width(), frame.height()), frame), 20);
    // The merged picture replaces the plain capture and does not become a second file.
    EXPECT_EQ(outputFiles().size(), 1) << outputFiles().join(", ").toStdString();
}

TEST_F(WorkflowTest, ChosenLanguageRestartsTheProgramSpeakingIt) {
    const QString probe = temp_.filePath("probe.txt");
    // Set before the language is chosen, because a new process inherits the environment of the
    // moment it starts. The probe file appearing is the sign that a copy was started.
    qputenv("RESTART_PROBE_FILE", probe.toUtf8());
    useDemoCamera(demoScene("1-page-on-desk.png"));
    {
        auto window = startOn(DocTab);
        QTest::mouseClick(window->titleBar()->findChild<QPushButton*>("pBtn_Languages"),
                          Qt::LeftButton);
        QAction* german = nullptr;
        for (QAction* action : window->languageMenu()->actions())
            if (action->text() == QString::fromUtf8("Deutsch")) german = action;
        ASSERT_NE(german, nullptr);
        german->trigger();
        ASSERT_TRUE(waitFor([&] { return QFile::exists(probe); })) << "no new copy was started";
        // The old window must have let go of the camera, as the new copy needs it.
        EXPECT_FALSE(window->previewRunning());
        // The quit the choice asked for ends this loop run only.
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        // The loop has to run once so that a pending quit is used up here and does not end a later
        // wait; the posted exit makes sure that it returns.
        QCoreApplication::exec();
    }
    // The new copy starts with the stored language.
    QTranslator translator;
    // The path is built from the stored value, so this also checks that the choice above was
    // stored. The translator is declared outside the block below because it must outlive the
    // window that uses it.
    ASSERT_TRUE(
        translator.load(Language::translationPath(VELLORA_DIST_DIR, Language::storedValue())));
    // Installed before the window is built, since its texts are looked up while it is being set
    // up.
    QCoreApplication::installTranslator(&translator);
    {
        auto window = startOn(DocTab);
        EXPECT_EQ(window->modeBar()->pTabWidget->tabText(0), "Dokument");
        EXPECT_EQ(window->modeBar()->pChk_DocSaveDirectly->text(), "Direkt speichern");
        setBox(bar_->pChk_DocSaveDirectly, true);
        capture(*window);
        ASSERT_TRUE(waitForSaved(1));
    }
    // The installed translator and the stored language both outlast the window, so they are undone
    // here for the tests that follow.
    QCoreApplication::removeTranslator(&translator);
    Language::store("");
}

TEST_F(WorkflowTest, FirstStartShowsTheGuideOverTheWindowOnce) {
    setStored([](AppConfig& config) { config.firstStart = true; });
    useDemoCamera(demoScene("1-page-on-desk.png"));
    {
        auto window = start();
        Dialog_Navigate* guide = window->findChild<Dialog_Navigate*>();
        ASSERT_NE(guide, nullptr);
        ASSERT_TRUE(guide->isVisible());
        // The flag is already cleared while the guide is still open, so closing the program
        // halfway through does not bring the guide back.
        EXPECT_FALSE(stored().firstStart);
        // Over the window, centred on it.
        const QPoint windowCentre = window->frameGeometry().center();
        const QPoint guideCentre = guide->frameGeometry().center();
        // The horizontal and vertical offsets are added: 2 and 2 still pass, 3 and 2 do not.
        EXPECT_LE((windowCentre - guideCentre).manhattanLength(), 4)
            << guideCentre.x() << "," << guideCentre.y() << " vs " << windowCentre.x() << ","
            << windowCentre.y();
        // A click turns each page; the last closes the guide.
        QPointer<Dialog_Navigate> alive(guide);
        // The pointer turns null if the guide is deleted on closing, which ends the loop before a
        // click could reach a deleted widget. Four clicks are the limit, so a guide that never
        // closes fails the check below.
        for (int click = 0; click < 4 && alive; ++click) QTest::mouseClick(guide, Qt::LeftButton);
        EXPECT_TRUE(alive.isNull() || !alive->isVisible());
    }
    // The first window is gone by now; this second start finds the cleared flag and must not
    // create a guide at all.
    auto window = start();
    EXPECT_EQ(window->findChild<Dialog_Navigate*>(), nullptr);
}
