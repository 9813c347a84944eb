// The image list of the main window, driven with mouse and key events: the
// entries of saved files, selection order, the clipboard, the context menu,
// opening and deleting files, and printing (to PDF files, read back as
// pictures with poppler's pdftoppm).
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>
#include <QUrl>

#include <memory>

#include "CImagePreview.h"
#include "CPreConfigBar.h"
#include "CopyPayload.h"
#include "Dialog_ImagesOutPut.h"
#include "ImageList.h"
#include "SettingsZone.h"
#include "qt_test_support.h"
#include "window_test_fixture.h"

namespace {

// Sums the absolute differences of the three colour channels, so the result runs from 0 to 765 and
// ignores alpha. For example, (200, 200, 200) against (203, 198, 200) gives 3 + 2 + 0 = 5, and a
// limit of 12 allows 4 per channel on average.
int distance(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
           std::abs(a.blue() - b.blue());
}

// Captions come in row order, so comparing the result with a literal list checks the number and
// the order of the entries as well as their names.
QStringList texts(const QListWidget* list) {
    QStringList names;
    for (int i = 0; i < list->count(); ++i) names << list->item(i)->text();
    return names;
}

// The helpers below work on list_, which stays null until startWindow() has run, so each test
// starts its window before it clicks or counts entries.
class ImageListTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // Offers a single 800 x 600 mode. It is installed before a test starts its window, and the
        // size of the first thumbnail expected below follows from it.
        camtest::installManifest(cameraDir_, {documentCamera({{"MJPG", 800, 600}})});
    }

    std::unique_ptr<MainWindow> startWindow() {
        auto window = start();
        // The list belongs to the window that is returned, so list_ may only be used while the
        // caller keeps that window alive.
        list_ = window->imageList()->list();
        return window;
    }

    // A one-colour picture in the output folder.
    QString picture(const QString& name, QSize size, Qt::GlobalColor colour,
                    const char* format = nullptr) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = outputFolder() + "/" + name;
        // With a null format Qt chooses the encoder from the file suffix; naming one lets contents
        // and suffix disagree. The check is an EXPECT because a fatal ASSERT cannot be used in a
        // function that returns a value.
        EXPECT_TRUE(image.save(path, format)) << name.toStdString();
        return path;
    }

    // Files reported as saved, as the mode bar reports its files.
    void addSaved(MainWindow& window, const QStringList& paths) {
        for (const QString& path : paths) emit window.imageSaved(path);
    }

    QPoint centreOf(int row) {
        // Scrolling comes first because visualItemRect() is relative to the viewport and changes
        // with the scroll position. A row out of view would otherwise give a point where no click
        // can reach it.
        list_->scrollToItem(list_->item(row));
        return list_->visualItemRect(list_->item(row)).center();
    }
    void ctrlClick(const QList<int>& rows) {
        // A Ctrl+click toggles its row, so a row that is already selected would drop out. Tests
        // therefore clear an earlier selection first. The order of the rows given here is the
        // order of selection they later expect.
        for (int row : rows) {
            QTest::mouseClick(list_->viewport(), Qt::LeftButton, Qt::ControlModifier,
                              centreOf(row));
        }
    }
    // Through the window, so the toolkit makes the double-click of two clicks.
    void doubleClick(MainWindow& window, int row) {
        QTest::mouseDClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                           list_->viewport()->mapTo(&window, centreOf(row)));
    }
    void press(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    // Thumbnails are decoded on a worker and arrive later than their entries.
    bool thumbnailsArrived(MainWindow& window) {
        return waitFor([&] { return window.imageList()->pendingThumbnails() == 0; });
    }

    QListWidget* list_ = nullptr;
};

}  // namespace

TEST_F(ImageListTest, EverySavedFileGetsAnEntryAGifThroughATemporaryCopy) {
    setStored([](AppConfig& config) { config.imageType = 3; });  // ".gif" names
    auto window = startWindow();
    SettingsZone* zone = window->settingsZone();
    QTest::mouseClick(window->modeBar()->pTile_DocOrigin, Qt::LeftButton);

    // A capture saved under a ".gif" name.
    QStringList saved;
    // Records every path the signal carries, including the ones addSaved() emits: one capture, two
    // added files and one more capture make the four awaited at the end.
    QObject::connect(window.get(), &MainWindow::imageSaved,
                     [&](const QString& path) { saved << path; });
    // Starting from the camera tab gives meaning to the later check that the image list's tab has
    // come to the front.
    zone->pTabWidget->setCurrentWidget(zone->pTab_Camera);
    QTest::keyClick(window.get(), Qt::Key_Space);
    ASSERT_TRUE(waitFor([&] { return saved.size() == 1; }));
    ASSERT_TRUE(saved[0].endsWith(".gif")) << saved[0].toStdString();

    // A picture under an upper-case ".GIF" name whose "...gif.jpg" neighbour
    // exists already, and a file that is no picture at all.
    const QString named = picture("scan.GIF", QSize(300, 600), Qt::red, "PNG");
    // This is the name scan.GIF would get for its temporary copy if the name were free. The file
    // holds plain text, so overwriting it, deleting it or reading the thumbnail from it would each
    // show in the checks below.
    ASSERT_TRUE(writeBytes(outputFolder() + "/scangif.jpg", "the user's own file"));
    const QString broken = outputFolder() + "/broken.jpg";
    ASSERT_TRUE(writeBytes(broken, "not a picture"));
    addSaved(*window, {named, broken});

    ASSERT_EQ(list_->count(), 3);
    EXPECT_EQ(zone->pTabWidget->currentWidget(), zone->pTab_ImageList);
    ASSERT_TRUE(thumbnailsArrived(*window));
    // A picture is fitted into 90 x 60 with its proportions kept: 800 x 600 is limited by the
    // height and gives 80 x 60, and 300 x 600 gives 30 x 60 in the same way.
    const struct {
        QString path;
        QSize thumb;  // empty: no thumbnail
        QColor colour;
    } expected[] = {
        {saved[0], QSize(80, 60), QColor(200, 200, 200)},
        {named, QSize(30, 60), QColor(Qt::red)},
        {broken, QSize(), QColor()},
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const QListWidgetItem* item = list_->item(i);
        EXPECT_EQ(item->toolTip(), QDir::toNativeSeparators(expected[i].path));
        // The tool tip has to name the saved file itself. The name of a temporary copy would fail
        // here, since that copy is gone by now.
        EXPECT_TRUE(QFileInfo::exists(item->toolTip()));
        EXPECT_EQ(item->text(), QFileInfo(expected[i].path).fileName());
        EXPECT_EQ(item->foreground().color(), QColor(220, 220, 220));
        EXPECT_EQ(item->sizeHint(), QSize(90, 80));
        if (expected[i].thumb.isEmpty()) {
            EXPECT_TRUE(item->icon().isNull());
            continue;
        }
        // Requiring exactly one available size means that the pixmap fetched next is the stored
        // thumbnail and not a rescaled one.
        ASSERT_EQ(item->icon().availableSizes(), QList<QSize>{expected[i].thumb});
        const QImage thumb = item->icon().pixmap(expected[i].thumb).toImage();
        const QColor centre = thumb.pixelColor(thumb.rect().center());
        EXPECT_LE(distance(centre, expected[i].colour), 12) << centre.name().toStdString();
    }
    // No temporary copy is left; the neighbour that was there is untouched.
    EXPECT_EQ(QDir(outputFolder()).entryList({"*gif.jpg"}, QDir::Files),
              QStringList{"scangif.jpg"});
    EXPECT_EQ(contents(outputFolder() + "/scangif.jpg"), "the user's own file");

    // Space still takes a photo while the list has the focus.
    QTest::mouseClick(list_->viewport(), Qt::LeftButton, Qt::NoModifier, centreOf(0));
    // The key goes to the list itself, where an item view could use Space for selecting; a new
    // photo must result instead.
    QTest::keyClick(list_, Qt::Key_Space);
    ASSERT_TRUE(waitFor([&] { return saved.size() == 4; }));
    EXPECT_EQ(list_->count(), 4);
    EXPECT_EQ(ImageList::pathOf(list_->item(3)), saved[3]);
}

TEST_F(ImageListTest, CopyPutsTheSelectionInItsOrderBesideWhatTheClipboardHeld) {
    auto window = startWindow();
    ImageList* images = window->imageList();
    QStringList paths;
    // The space in the first name makes the URL encoding visible: it has to appear as %20 in the
    // payload.
    for (const char* name : {"a b.png", "c.png", "d.png", "e.png"}) {
        paths << picture(name, QSize(40, 30), Qt::darkCyan);
    }
    addSaved(*window, paths);
    QClipboard* clipboard = QGuiApplication::clipboard();
    // The payload is the word "copy" followed by one encoded URL per line, with no newline after
    // the last. The files are in click order 2, 0, 3, not in row order.
    const QByteArray expected = "copy\n" + QUrl::fromLocalFile(paths[2]).toEncoded() + "\n" +
                                QUrl::fromLocalFile(paths[0]).toEncoded() + "\n" +
                                QUrl::fromLocalFile(paths[3]).toEncoded();
    // Checks the expected value itself, so that the comparison below really covers an encoded
    // space and the line break between two URLs.
    ASSERT_TRUE(expected.contains("/a%20b.png\nfile://"));

    const std::function<void()> copyBy[] = {
        [&] { QTest::keyClick(list_, Qt::Key_C, Qt::ControlModifier); },  // the list has the focus
        [&] { press(images->copyButton()); },
    };
    for (const auto& copy : copyBy) {
        // A file manager's cut of other files was on the clipboard.
        auto* before = new QMimeData;
        before->setText("kept");
        before->setData("text/uri-list", "file:///earlier.png");
        before->setData("application/x-kde-cutselection", "1");
        // The clipboard takes ownership of the data, so it is not deleted here and each pass
        // builds a new object.
        clipboard->setMimeData(before);
        // The rows are still selected from the first pass, and without this the Ctrl+clicks of the
        // second pass would unselect them.
        list_->clearSelection();
        ctrlClick({2, 0, 3});
        EXPECT_EQ(images->selectedPaths(), (QStringList{paths[2], paths[0], paths[3]}));
        copy();
        // Fetched only after the copy, because replacing the clipboard's contents can invalidate a
        // pointer obtained earlier.
        const QMimeData* data = clipboard->mimeData();
        ASSERT_NE(data, nullptr);
        // The payload for file managers, and the same files as a standard
        // URI list in place of the earlier one.
        EXPECT_EQ(data->data("x-special/gnome-copied-files"), expected);
        EXPECT_EQ(data->urls(),
                  (QList<QUrl>{QUrl::fromLocalFile(paths[2]), QUrl::fromLocalFile(paths[0]),
                               QUrl::fromLocalFile(paths[3])}));
        EXPECT_EQ(data->text(), "kept");
        // Pasted in a file manager, our files are copied, not moved.
        EXPECT_FALSE(data->hasFormat("application/x-kde-cutselection"));
    }

    // "UnSelect" clears the selection; a copy of nothing changes nothing.
    press(images->unselectButton());
    EXPECT_TRUE(list_->selectedItems().isEmpty());
    // Plain text replaces everything from the copies above, so a URI list found afterwards could
    // only come from the press that follows.
    clipboard->setText("fresh");
    press(images->copyButton());
    EXPECT_EQ(clipboard->text(), "fresh");
    EXPECT_FALSE(clipboard->mimeData()->hasFormat("text/uri-list"));

    // "Select All" selects every entry and hands the focus back.
    press(images->selectAllButton());
    EXPECT_EQ(list_->selectedItems().size(), 4);
    EXPECT_EQ(window->focusWidget(), window->takePhotoButton());
}

// Whatever the earlier contents said about a cut, or about other files, the
// copy offers our files to be copied.
TEST(CopyPayload, EarlierContentsNeverTurnTheCopyIntoAMove) {
    const QStringList paths{"/out/a.jpg", "/out/b c.jpg"};
    // Built from the paths alone, without earlier contents, and then used as the reference for
    // every row: whatever was there before must not alter a byte of it.
    const QByteArray ours = CopyPayload::bytes(paths);
    ASSERT_TRUE(ours.startsWith("copy\n"));
    const struct {
        const char* name;
        const char* format;
        QByteArray earlier;
    } rows[] = {
        {"KDE cut mark", "application/x-kde-cutselection", "1"},
        {"GNOME cut", "x-special/gnome-copied-files", "cut\nfile:///home/u/x.txt"},
        {"KDE URL list", "application/x-kde4-urilist", "file:///home/u/x.txt"},
        {"URI list", "text/uri-list", "file:///home/u/x.txt"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QMimeData keep;
        keep.setText("kept");
        keep.setData(row.format, row.earlier);
        // The caller owns the returned object. The earlier contents are only lent: keep lives on
        // the stack and is destroyed separately at the end of each pass.
        const std::unique_ptr<QMimeData> data(CopyPayload::clipboardData(paths, &keep));
        EXPECT_FALSE(data->hasFormat("application/x-kde-cutselection"));
        EXPECT_FALSE(data->hasFormat("application/x-kde4-urilist"));
        EXPECT_EQ(data->data("x-special/gnome-copied-files"), ours);
        EXPECT_EQ(data->urls(),
                  (QList<QUrl>{QUrl::fromLocalFile(paths[0]), QUrl::fromLocalFile(paths[1])}));
        EXPECT_EQ(data->text(), "kept");
    }
}

TEST_F(ImageListTest, ContextMenuOnlyOverTheListWhileItsTabIsShown) {
    auto window = startWindow();
    SettingsZone* zone = window->settingsZone();
    addSaved(*window, {picture("a.png", QSize(40, 30), Qt::blue),
                       picture("b.png", QSize(40, 30), Qt::blue)});
    const QPoint overList =
        list_->viewport()->mapTo(window.get(), list_->viewport()->rect().center());
    const QPoint overPreview(200, 300);
    ASSERT_GT(overList.x(), window->width() - 230);
    ASSERT_GT(overList.y(), 150);

    // The first and last rows click the same point and differ only in the tab, while the last two
    // share the tab and differ only in the point. Each condition is thus tested by itself.
    const struct {
        QWidget* tab;
        QPoint at;
        bool menu;
    } cases[] = {
        {zone->pTab_Camera, overList, false},
        {zone->pTab_ImageList, overPreview, false},
        {zone->pTab_ImageList, overList, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        zone->pTabWidget->setCurrentWidget(c.tab);
        // Sent to the window and not to a chosen widget, so that Qt delivers the click to whatever
        // lies under the point on the current tab.
        QTest::mouseClick(window->windowHandle(), Qt::RightButton, Qt::NoModifier, c.at);
        QWidget* popup = QApplication::activePopupWidget();
        if (!c.menu) {
            EXPECT_EQ(popup, nullptr);
            // A popup left open would take the next case's click, and one failure would spread to
            // the following rows.
            if (popup) popup->close();
            continue;
        }
        ASSERT_NE(popup, nullptr);
        ASSERT_EQ(popup, window->imageListMenu());
        EXPECT_EQ(popup->parent(), nullptr);
        QStringList actions;
        for (const QAction* action : popup->actions()) actions << action->text();
        EXPECT_EQ(actions, (QStringList{"Copy", "Select All", "Output to Pdf", "Output to Word",
                                        "Delect Selectd Items"}));
        // Its actions act on the list.
        QMenu* menu = window->imageListMenu();
        // Index 1 is "Select All" in the order checked just above. actionGeometry() is relative to
        // the menu, which is also the widget that receives the click.
        const QPoint selectAll = menu->actionGeometry(menu->actions()[1]).center();
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, selectAll);
        EXPECT_EQ(list_->selectedItems().size(), 2);
        EXPECT_TRUE(waitFor([&] { return QApplication::activePopupWidget() == nullptr; }, 1000));
    }
}

TEST_F(ImageListTest, DoubleClickOpensAnExistingFileDeleteRemovesFilesAndEntries) {
    const QList<QUrl>& opened = opened_;
    auto window = startWindow();
    QStringList paths;
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"}) {
        paths << picture(name, QSize(60, 40), Qt::darkGreen);
    }
    addSaved(*window, paths);

    doubleClick(*window, 1);
    EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(paths[1])});
    // A file removed behind the program's back is not opened, and its entry
    // can still be deleted.
    ASSERT_TRUE(QFile::remove(paths[3]));
    doubleClick(*window, 3);
    // Still the one URL from the first double-click, so the missing file added none.
    EXPECT_EQ(opened.size(), 1);

    // The double-click can leave row 3 selected, and a Ctrl+click would then take it out of the
    // selection again.
    list_->clearSelection();
    ctrlClick({3, 1});
    press(window->imageList()->deleteButton());
    EXPECT_EQ(texts(list_), (QStringList{"a.jpg", "c.jpg"}));
    // d.jpg was removed by the test itself, so b.jpg is the file whose absence shows that the
    // button deletes from the disk.
    EXPECT_EQ(outputFiles(), (QStringList{"a.jpg", "c.jpg"}));
}

// Every action that needs an entry's file takes it from the path role: an
// entry whose tool tip names another file still acts on its own file.
TEST_F(ImageListTest, EntriesKeepTheirPathInARoleWhateverTheirToolTipSays) {
    const QList<QUrl>& opened = opened_;
    auto window = startWindow();
    ImageList* images = window->imageList();
    QStringList paths;
    // The names hold characters that path or URL conversions could change: a backslash, spaces and
    // a percent sign. The bytes C3 BC are the UTF-8 form of ü, which is why the name is read with
    // fromUtf8().
    for (const char* name : {"back\\slash.png", "a space.png", "100% \xc3\xbc.png", "plain.png"}) {
        paths << picture(QString::fromUtf8(name), QSize(40, 30), Qt::darkYellow);
    }
    // The decoy exists on disk but gets no entry, so an action that followed the tool tip would
    // find a real file to copy, open or delete.
    const QString decoy = picture("decoy.png", QSize(40, 30), Qt::black);
    addSaved(*window, paths);
    ASSERT_EQ(list_->count(), paths.size());
    for (int i = 0; i < paths.size(); ++i) {
        SCOPED_TRACE(paths[i].toStdString());
        QListWidgetItem* item = list_->item(i);
        EXPECT_EQ(item->data(ImageList::PathRole).toString(), paths[i]);
        EXPECT_EQ(ImageList::pathOf(item), paths[i]);
        EXPECT_EQ(item->toolTip(), QDir::toNativeSeparators(paths[i]));
        EXPECT_EQ(item->text(), QFileInfo(paths[i]).fileName());
        item->setToolTip(decoy);
    }

    list_->clearSelection();
    ctrlClick({2, 0, 1});
    EXPECT_EQ(images->selectedPaths(), (QStringList{paths[2], paths[0], paths[1]}));
    press(images->copyButton());
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->urls(),
              (QList<QUrl>{QUrl::fromLocalFile(paths[2]), QUrl::fromLocalFile(paths[0]),
                           QUrl::fromLocalFile(paths[1])}));
    doubleClick(*window, 3);
    EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(paths[3])});

    list_->clearSelection();
    ctrlClick({0, 2});
    press(images->deleteButton());
    EXPECT_EQ(texts(list_), (QStringList{"a space.png", "plain.png"}));
    EXPECT_EQ(outputFiles(), (QStringList{"a space.png", "decoy.png", "plain.png"}));
}

TEST_F(ImageListTest, PrintsOneFittedImagePerPageAtTheTopLeftOfThePrintableArea) {
    const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
    ASSERT_FALSE(pdftoppm.isEmpty()) << "pdftoppm (poppler-utils, scripts/install-deps) is needed";
    int setUps = 0;
    bool accept = false;
    QString pdf;
    // Stands in for the print dialog and returns whether it was accepted. It captures by
    // reference, so the test can change accept and pdf between presses. Those variables are
    // declared before the window and so outlive it.
    environment_.setUpPrinter = [&](QPrinter& printer, QWidget*) {
        ++setUps;
        printer.setOutputFormat(QPrinter::PdfFormat);
        // The file name is set even when the answer is a refusal, so a missing file afterwards
        // shows that nothing was printed.
        printer.setOutputFileName(pdf);
        printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                          QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter));
        return accept;
    };
    auto window = startWindow();
    QPushButton* print = window->imageList()->printButton();
    addSaved(*window, {picture("wide.png", QSize(400, 200), Qt::red),
                       picture("tall.jpg", QSize(200, 400), Qt::green),
                       picture("square.png", QSize(300, 300), Qt::blue)});

    // Nothing selected: no dialog. Cancelled: nothing printed.
    pdf = temp_.filePath("cancelled.pdf");
    press(print);
    EXPECT_EQ(setUps, 0);
    ctrlClick({2, 0, 1});
    press(print);
    EXPECT_EQ(setUps, 1);
    EXPECT_FALSE(QFileInfo::exists(pdf));

    accept = true;
    pdf = temp_.filePath("printed.pdf");
    // The selection made before the cancelled attempt is used again. Repeating the Ctrl+clicks
    // would unselect all three rows.
    press(print);
    ASSERT_EQ(setUps, 2);
    ASSERT_TRUE(QFileInfo::exists(pdf));

    // At 50 dots per inch an A4 page is 413 x 585 and the 20 mm margins 39.4.
    const QString prefix = temp_.filePath("page");
    ASSERT_EQ(QProcess::execute(pdftoppm, {"-r", "50", "-png", pdf, prefix}), 0);
    // Three pages have one-digit numbers, so sorting by name gives the page order.
    const QStringList pages = QDir(temp_.path()).entryList({"page-*.png"}, QDir::Files, QDir::Name);
    ASSERT_EQ(pages.size(), 3);
    // Dots per millimetre, about 1.97. The printable area then runs from 39.4 to 374.0 across and
    // to 545.3 down, which makes it about 334.6 wide and 505.9 high.
    const double dots = 50 / 25.4;
    const double margin = 20 * dots, right = (210 - 20) * dots, bottom = (297 - 20) * dots;
    const double width = right - margin, height = bottom - margin;
    // One row per page, in selection order 2, 0, 1. The fitted sizes are about 334.6 x 334.6,
    // 334.6 x 167.3 and 253 x 505.9; the portrait picture is limited by the height, since at full
    // width it would be 669 high.
    const struct {
        QColor colour;
        double w, h;  // the fitted image
    } expected[] = {
        {Qt::blue, width, width},        // square: as wide as the area
        {Qt::red, width, width / 2},     // landscape: as wide as the area
        {Qt::green, height / 2, height}  // portrait: as high as the area
    };
    for (int p = 0; p < 3; ++p) {
        SCOPED_TRACE(p);
        const QImage page(temp_.path() + "/" + pages[p]);
        ASSERT_FALSE(page.isNull());
        QRect inked;
        for (int y = 0; y < page.height(); ++y) {
            for (int x = 0; x < page.width(); ++x) {
                const QColor c = page.pixelColor(x, y);
                // White paper has all channels at 255, while red, green and blue each have a
                // channel near 0, so the smallest channel separates ink from paper. Starting from
                // a null rectangle, the union grows to the bounding box of the ink.
                if (std::min({c.red(), c.green(), c.blue()}) < 200) inked |= QRect(x, y, 1, 1);
            }
        }
        EXPECT_NEAR(inked.left(), margin, 2);
        EXPECT_NEAR(inked.top(), margin, 2);
        // QRect::right() is the last column inside the rectangle, so one is added to get the edge.
        // The tolerance of 2 dots absorbs the rounding of positions such as 39.4 to whole pixels.
        EXPECT_NEAR(inked.right() + 1, margin + expected[p].w, 2);
        EXPECT_NEAR(inked.bottom() + 1, margin + expected[p].h, 2);
        const QColor centre = page.pixelColor(inked.center());
        EXPECT_LE(distance(centre, expected[p].colour), 40) << centre.name().toStdString();
    }
}

TEST_F(ImageListTest, ExportButtonsOpenTheDialogWithTheSelectionInOrder) {
    auto window = startWindow();
    QStringList paths;
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"})
        paths << picture(name, QSize(60, 40), Qt::darkBlue);
    addSaved(*window, paths);

    ctrlClick({2, 0});
    press(window->imageList()->pdfButton());
    list_->clearSelection();
    press(window->imageList()->wordButton());  // nothing selected: an empty dialog

    // Children are listed in the order they were added to the window, so the dialog of the first
    // press comes first. Finding two also shows that opening one neither blocks nor replaces the
    // other.
    const QList<Dialog_ImagesOutPut*> dialogs = window->findChildren<Dialog_ImagesOutPut*>();
    ASSERT_EQ(dialogs.size(), 2);
    EXPECT_EQ(dialogs[0]->Mode(), 0);
    // Row 2 was clicked before row 0, so c.jpg leads. Clearing the list's selection afterwards has
    // not changed the files this dialog holds.
    EXPECT_EQ(dialogs[0]->Files(), (QStringList{paths[2], paths[0]}));
    EXPECT_TRUE(dialogs[0]->isVisible());
    EXPECT_TRUE(dialogs[0]->OutputPath().startsWith(outputFolder() + "/PDF_"));
    EXPECT_EQ(dialogs[1]->Mode(), 1);
    EXPECT_TRUE(dialogs[1]->Files().isEmpty());
    EXPECT_EQ(window->focusWidget(), window->takePhotoButton());
}
