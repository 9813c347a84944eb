// The window as an operator meets it: the capture keys wherever the focus
// is, the preview at every camera size, what the help line says after a
// save, a copy or a failure, an output folder that is gone, closing with
// results still on the tiles, and the help tips after a camera comes back.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QWheelEvent>

#include "CCamLabel.h"
#include "CCameraInterface.h"
#include "CCameraPreview.h"
#include "CImagePreview.h"
#include "CPreConfigBar.h"
#include "HelpLine.h"
#include "HelpTip.h"
#include "SettingsZone.h"
#include "scene_photos.h"
#include "window_test_fixture.h"

namespace {

// A camera whose picture is a sheet of paper on a dark desk, in these sizes.
camtest::VirtualCamera deskCamera(const camtest::TempDir& dir,
                                  std::vector<camtest::Capability> caps) {
    // The picture is drawn once per directory: a later call with the same dir finds desk.png there
    // and reuses it, so cameras built with different sizes show the same sheet.
    const QString path = QString::fromStdString(dir.file("desk.png"));
    if (!QFileInfo::exists(path)) documentPhoto(1600, 1200, 900, 1200, 12).image.save(path);
    camtest::VirtualCamera camera = documentCamera(std::move(caps));
    // Whatever colour documentCamera left is emptied first, so the picture file named next is what
    // the camera has to show.
    camera.colour.reset();
    camera.source = path.toStdString();
    return camera;
}

// Sends a real mouse click instead of calling setCurrentIndex, so the focus moves and the handlers
// run as they do for an operator. tabRect gives bar coordinates, which is why the event goes to
// the bar and not to the tab widget.
void clickTab(QTabWidget* tabs, int index) {
    QTabBar* bar = tabs->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(index).center());
}

// Hands out the label itself, not its text: a caller reads text() or toolTip() afresh at each
// check and inside waits.
QLabel* helpText(MainWindow& window) {
    return window.helpLine()->text();
}

class OperatorTrapsTest : public WindowTest {
protected:
    // Starts a window that can hold the keyboard focus. Manifest and stored settings must be in
    // place before the call. Counting is hooked up before the window is activated, so no key press
    // comes ahead of it. Without an active window QApplication::focusWidget() is null and
    // photoFromKey could only return false.
    std::unique_ptr<MainWindow> startActive() {
        auto window = start();
        countCaptures(*window);
        QApplication::setActiveWindow(window.get());
        // EXPECT and not ASSERT, because gtest's ASSERT macros return void and this method has to
        // return the window.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return window;
    }

    // Waits for the n-th saved file, then gives a surplus one 100 ms to turn up and demands
    // exactly n. With n = 1 and two files written, the wait succeeds but the size is 2, so the
    // result is false. n counts from the start of the test, not from the previous call.
    bool waitForSaved(int n) {
        const bool reached = waitFor([&] { return saved_.size() >= n; });
        QTest::qWait(100);
        return reached && saved_.size() == n;
    }

    // Presses key on whatever has the focus and tells whether a photo came.
    bool photoFromKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // The count is read before the key goes out, so a photo that arrives while the key is
        // still being handled counts too.
        const int before = photos_;
        QWidget* focused = QApplication::focusWidget();
        if (!focused) return false;
        QTest::keyClick(focused, key, modifiers);
        return waitFor([&] { return photos_ > before; }, 3000);
    }
};

}  // namespace

// ----------------------------------------------------------- capture keys

TEST_F(OperatorTrapsTest, CaptureKeysTakeAPhotoWhateverControlHasTheFocus) {
    camtest::installManifest(cameraDir_, {deskCamera(cameraDir_, {{"MJPG", 800, 600}})});
    auto window = startActive();
    ASSERT_TRUE(window->previewRunning());
    CPreConfigBar* bar = window->modeBar();
    SettingsZone* zone = window->settingsZone();

    // A click on the box gives it the focus: Space must neither tick it nor
    // be lost.
    setBox(bar->pChk_DocSaveDirectly, false);
    // The focus is the precondition of the next checks: with it elsewhere, an unticked box after
    // Space would prove nothing.
    ASSERT_EQ(QApplication::focusWidget(), bar->pChk_DocSaveDirectly);
    EXPECT_TRUE(photoFromKey(Qt::Key_Space));
    EXPECT_FALSE(bar->pChk_DocSaveDirectly->isChecked());
    // In Qt, Key_Enter with the keypad modifier is the Enter of the number pad; the main key would
    // be Key_Return.
    EXPECT_TRUE(photoFromKey(Qt::Key_Enter, Qt::KeypadModifier));
    EXPECT_FALSE(bar->pChk_DocSaveDirectly->isChecked());

    // One control to hold the focus, with the tab page it sits on. The page has to be shown first,
    // because a widget on a hidden page does not get the focus.
    struct Row {
        const char* what;
        QWidget* widget;
        QTabWidget* tabs;  // the tab to show first
        int tab;
    };
    const std::vector<Row> rows = {
        {"ID box Automatic identification", bar->pChk_IDAutoIdentify, bar->pTabWidget, 1},
        {"Date watermark button", zone->pBtn_WaterMarkType_DateTime, zone->pTabWidget, 1},
        {"timer box", zone->pCombo_TakePhotoTimer, zone->pTabWidget, 0},
        {"Open/Close", zone->pBtn_OpenDevice, zone->pTabWidget, 0},
        {"mode tabs", bar->pTabWidget->tabBar(), bar->pTabWidget, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        clickTab(row.tabs, row.tab);
        // Set after the tab click, since the click may move the focus itself.
        row.widget->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), row.widget);
        // The casts give null for a widget of another class, so one loop serves all rows: a button
        // is compared by tick and text, a combo box by index. The mode tab bar is neither and
        // relies on the tab index check below.
        auto* button = qobject_cast<QAbstractButton*>(row.widget);
        const bool checked = button && button->isChecked();
        const QString text = button ? button->text() : QString();
        auto* combo = qobject_cast<QComboBox*>(row.widget);
        const int index = combo ? combo->currentIndex() : -1;
        const int tab = bar->pTabWidget->currentIndex();
        for (Qt::Key key : {Qt::Key_Space, Qt::Key_Enter}) {
            EXPECT_TRUE(
                photoFromKey(key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier));
            if (button) {
                EXPECT_EQ(button->isChecked(), checked);
                EXPECT_EQ(button->text(), text);
            }
            if (combo) {
                EXPECT_EQ(combo->currentIndex(), index);
            }
            EXPECT_EQ(bar->pTabWidget->currentIndex(), tab);
            // Matters most for the Open/Close row: a Space that pressed the button would stop the
            // preview.
            EXPECT_TRUE(window->previewRunning());
        }
    }

    // Where the operator types, Space is a space and takes nothing.
    clickTab(bar->pTabWidget, 2);
    bar->pText_SheetCodes->setFocus(Qt::MouseFocusReason);
    bar->pText_SheetCodes->clear();
    // Read after the box is cleared and before the first key, so only photos caused by the typing
    // would show up in the comparison.
    const int before = photos_;
    QTest::keyClicks(QApplication::focusWidget(), "A B");
    clickTab(zone->pTabWidget, 1);
    zone->pEdit_NamePrefix->setFocus(Qt::MouseFocusReason);
    // setText leaves the cursor at the end, so the Space that follows is appended and "IMG"
    // becomes "IMG ".
    zone->pEdit_NamePrefix->setText("IMG");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    // That no photo comes can only be shown by waiting; 400 ms leaves time for a late one.
    QTest::qWait(400);
    EXPECT_EQ(photos_, before);
    EXPECT_EQ(bar->pText_SheetCodes->toPlainText(), "A B");
    EXPECT_EQ(zone->pEdit_NamePrefix->text(), "IMG ");
}

// ---------------------------------------------------------------- preview

TEST_F(OperatorTrapsTest, ThePreviewFitsItsSpaceAtEveryResolution) {
    camtest::installManifest(cameraDir_, {deskCamera(cameraDir_, {{"MJPG", 640, 480},
                                                                  {"MJPG", 1280, 960},
                                                                  {"MJPG", 1600, 1200},
                                                                  {"MJPG", 2048, 1536}})});
    auto window = startActive();
    ASSERT_TRUE(window->previewRunning());
    // Window size and zone width are taken before the first change of resolution. Each round
    // compares with these, not with the round before, so a slow creep in size would show as well.
    const QSize windowSize = window->size();
    SettingsZone* zone = window->settingsZone();
    const int zoneWidth = zone->width();
    CCamLabel* label = window->preview()->label();
    QComboBox* sizes = zone->pCombo_Resolution;
    // The order climbs to the largest size and then drops to the smallest, so both growing and
    // shrinking are covered.
    for (const char* resolution : {"1280*960", "1600*1200", "2048*1536", "640*480"}) {
        SCOPED_TRACE(resolution);
        const int index = sizes->findText(resolution);
        ASSERT_GE(index, 0);
        sizes->setCurrentIndex(index);
        // Splits the entry at the star: "1280*960" gives width 1280 and height 960.
        const QSize frame = QSize(QString(resolution).section('*', 0, 0).toInt(),
                                  QString(resolution).section('*', 1, 1).toInt());
        // After a switch the last frame may still have the old size, or there may be none, so the
        // wait asks for a frame of the new size and a picture on the label.
        ASSERT_TRUE(waitFor([&] {
            QImage* current = window->camera()->CurrentFrame();
            return current && current->size() == frame &&
                   !label->pixmap(Qt::ReturnByValue).isNull();
        }));
        QTest::qWait(300);  // a few frames shown, the layout settled
        const QSize shown = label->pixmap(Qt::ReturnByValue).size();
        EXPECT_LE(shown.width(), label->width());
        EXPECT_LE(shown.height(), label->height());
        // The whole picture, not a cut-out: its proportions are the frame's.
        EXPECT_NEAR(double(shown.width()) / shown.height(), double(frame.width()) / frame.height(),
                    0.01);
        EXPECT_EQ(window->size(), windowSize);
        EXPECT_EQ(zone->width(), zoneWidth);
        // The zone's right edge, in its parent's coordinates, must stay within the window's
        // content; a preview that asked for too much room would push it out.
        EXPECT_LE(zone->geometry().right(), window->centralWidget()->width());
    }
    // Zooming in with the wheel enlarges the picture, never the window.
    for (int i = 0; i < 8; ++i) {
        // An angle delta of 120 is one notch of a usual wheel, so the loop turns it eight notches.
        QWheelEvent wheel(QPointF(10, 10), QPointF(label->mapToGlobal(QPoint(10, 10))), QPoint(),
                          QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(label, &wheel);
    }
    QTest::qWait(400);
    EXPECT_EQ(window->size(), windowSize);
    EXPECT_EQ(zone->width(), zoneWidth);
}

// -------------------------------------------------------------- help line

TEST_F(OperatorTrapsTest, ASaveIsConfirmedAndAFailureStaysUntilDismissedOrTheNextSave) {
    camtest::installManifest(cameraDir_, {deskCamera(cameraDir_, {{"MJPG", 800, 600}})});
    auto window = startActive();
    CPreConfigBar* bar = window->modeBar();
    // Direct saving must be on, or the capture would write no file and there would be nothing to
    // confirm.
    ASSERT_TRUE(bar->pChk_DocSaveDirectly->isChecked());
    capture(*window);
    ASSERT_TRUE(waitForSaved(1));
    EXPECT_EQ(helpText(*window)->text(), "Saved " + QFileInfo(saved_[0]).fileName());
    EXPECT_TRUE(window->helpLine()->confirmationShown());
    // After a few seconds the tips come back.
    window->Handle_UpdateHelpTip("a tip");
    EXPECT_NE(helpText(*window)->text(), "a tip");
    // The tip is not sent again: the one held back during the confirmation must appear by itself,
    // within a second after kConfirmationMs.
    ASSERT_TRUE(waitFor([&] { return helpText(*window)->text() == "a tip"; },
                        HelpLine::kConfirmationMs + 1000));

    // A folder that cannot be made, named by a path of 4,000 characters.
    const int zoneWidth = window->settingsZone()->width();
    // A single folder name of 4,000 letters is far over the 255 bytes common file systems allow,
    // so making it fails with the system's "File name too long". It has no spaces to wrap at,
    // which makes it a hard test for the width of the help line.
    const QString longFolder = outputFolder() + "/" + QString(4000, 'a');
    // Writes into the window's live settings, so the next capture uses the folder without a
    // restart and without going through the controls.
    const_cast<AppConfig&>(window->config()).baseDir = longFolder;
    capture(*window);
    ASSERT_TRUE(waitFor([&] { return window->helpLine()->failureShown(); }));
    const QString failure = helpText(*window)->text();
    EXPECT_TRUE(failure.startsWith("Could not save ")) << failure.toStdString();
    EXPECT_TRUE(failure.contains("File name too long")) << failure.toStdString();
    EXPECT_TRUE(failure.contains(QChar(0x2026))) << "the path is not shortened";
    EXPECT_LT(failure.size(), 400);
    // The line shows a shortened path; the tool tip is where the operator can still read it whole.
    EXPECT_TRUE(helpText(*window)->toolTip().contains(longFolder));
    QTest::qWait(300);
    EXPECT_EQ(window->settingsZone()->width(), zoneWidth);
    EXPECT_TRUE(window->helpLine()->dismissButton()->isVisible());
    // Neither the tips nor time take it away.
    window->Handle_UpdateHelpTip("another tip");
    QTest::qWait(200);
    EXPECT_EQ(helpText(*window)->text(), failure);
    // The operator dismisses it.
    QTest::mouseClick(window->helpLine()->dismissButton(), Qt::LeftButton);
    EXPECT_FALSE(window->helpLine()->failureShown());
    // The tip that came during the failure was kept, not dropped, and shows as soon as the failure
    // is gone.
    EXPECT_EQ(helpText(*window)->text(), "another tip");

    // Failed again, then a good save replaces the failure by its confirmation.
    capture(*window);
    // The failure was dismissed above, so this wait can only be met by a new one.
    ASSERT_TRUE(waitFor([&] { return window->helpLine()->failureShown(); }));
    const_cast<AppConfig&>(window->config()).baseDir = outputFolder();
    capture(*window);
    // Two in total: the first good save and this one. The failed captures added nothing.
    ASSERT_TRUE(waitForSaved(2));
    EXPECT_FALSE(window->helpLine()->failureShown());
    EXPECT_TRUE(helpText(*window)->text().startsWith("Saved "))
        << helpText(*window)->text().toStdString();
}

TEST_F(OperatorTrapsTest, CopyAndPrintAreConfirmedWithTheirNumbers) {
    camtest::installManifest(cameraDir_, {deskCamera(cameraDir_, {{"MJPG", 800, 600}})});
    const QString pdf = temp_.filePath("printed.pdf");
    // Stands in for the printer setup and sends the pages to a PDF file. It is set before the
    // window starts.
    environment_.setUpPrinter = [&](QPrinter& printer, QWidget*) {
        printer.setOutputFileName(pdf);
        return true;
    };
    auto window = startActive();
    for (int i = 0; i < 3; ++i) capture(*window);
    // All three files must be written before everything is selected, or the counts below could
    // fall short.
    ASSERT_TRUE(waitForSaved(3));
    window->Handle_SelectAllImageItems();
    window->Handle_SelectedImageItemsCopy();
    // Without the English translation loaded the plural reads "file(s)".
    EXPECT_TRUE(helpText(*window)->text().startsWith("Copied 3 file"))
        << helpText(*window)->text().toStdString();
    window->Handle_SelectedImageItemsPrint();
    EXPECT_TRUE(QFileInfo(pdf).size() > 0);
    EXPECT_TRUE(helpText(*window)->text().startsWith("Sent 3 page"))
        << helpText(*window)->text().toStdString();
}

// ---------------------------------------------------------- output folder

TEST_F(OperatorTrapsTest, AnOutputFolderThatCannotBeMadeIsSaidAndNeverReplaced) {
    camtest::installManifest(cameraDir_, {deskCamera(cameraDir_, {{"MJPG", 800, 600}})});
    // The parent folder does not exist yet and plays the missing drive; creating it later plays
    // its return.
    const QString folder = temp_.filePath("unplugged-drive/OutPut/");
    // Stored before the start, because the window is to meet the bad folder when it reads its
    // settings.
    setStored([&](AppConfig& c) { c.baseDir = folder; });
    auto window = startActive();
    EXPECT_EQ(window->config().baseDir, folder);
    ASSERT_TRUE(window->helpLine()->failureShown());
    EXPECT_TRUE(helpText(*window)->text().startsWith("The output folder "))
        << helpText(*window)->text().toStdString();

    capture(*window);
    QTest::qWait(500);
    EXPECT_TRUE(saved_.isEmpty());
    EXPECT_TRUE(helpText(*window)->text().startsWith("Could not save "))
        << helpText(*window)->text().toStdString();
    // Nothing went to another folder, and the settings keep the operator's.
    for (const QString& place :
         {temp_.filePath("home"), temp_.filePath("home/OutPut"), QDir::currentPath()}) {
        const QStringList images = QDir(place).entryList({"*.jpg", "*.png", "*.bmp"}, QDir::Files);
        EXPECT_TRUE(images.isEmpty())
            << place.toStdString() << ": " << images.join(", ").toStdString();
    }
    // Had the window quietly swapped the folder in its settings, this write would carry the
    // replacement into the file.
    window->settingsZone()->pCombo_NameRule->setCurrentIndex(
        1);  // a setting change writes the file
    EXPECT_EQ(stored().baseDir, folder);

    // The drive is back: the folder is made again and the capture goes there.
    ASSERT_TRUE(QDir().mkpath(temp_.filePath("unplugged-drive")));
    capture(*window);
    ASSERT_TRUE(waitForSaved(1));
    // The stored folder ends in a slash, so absolutePath() gives the folder itself, just as it
    // does for a file inside it: both sides end in "OutPut".
    EXPECT_EQ(QFileInfo(saved_[0]).absolutePath(), QFileInfo(folder).absolutePath());
}

// ----------------------------------------------------------------- closing

TEST_F(OperatorTrapsTest, ClosingWithResultsOnTheTilesAsksFirst) {
    camtest::installManifest(cameraDir_, {deskCamera(cameraDir_, {{"MJPG", 800, 600}})});
    auto window = startActive();
    CPreConfigBar* bar = window->modeBar();
    // With direct saving off the result stays on the tile unsaved, which is what makes closing
    // ask.
    setBox(bar->pChk_DocSaveDirectly, false);
    capture(*window);
    ASSERT_TRUE(waitFor([&] { return bar->hasUnsavedResults(); }));

    // Answers the question with `answer` once it shows, noting that it came.
    int asked = 0;
    // Must be called before the close: the question blocks the caller in its own event loop, and
    // the timer fires inside that loop. `answer` is copied because the timer runs after this
    // lambda has returned. If no message box is up, `asked` stays as it was and the count check
    // reports it.
    const auto answerWith = [&](QMessageBox::StandardButton answer) {
        QTimer::singleShot(50, [&asked, answer] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            ++asked;
            box->button(answer)->click();
        });
    };
    answerWith(QMessageBox::No);
    window->Handle_CloseApp();
    EXPECT_EQ(asked, 1);
    // Leaves time for a delayed close, so the window is shown to stay open and not merely to be
    // still open.
    QTest::qWait(500);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->previewRunning());
    EXPECT_TRUE(bar->hasUnsavedResults());

    answerWith(QMessageBox::Yes);
    window->Handle_CloseApp();
    EXPECT_EQ(asked, 2);
    ASSERT_TRUE(waitFor([&] { return !window->isVisible(); }));

    // Saved results ask nothing.
    auto second = startActive();
    // This window has taken no photo, so its tiles hold nothing unsaved. No answer is scheduled,
    // and the count must stay at 2.
    second->Handle_CloseApp();
    ASSERT_TRUE(waitFor([&] { return !second->isVisible(); }));
    EXPECT_EQ(asked, 2);
}

TEST_F(OperatorTrapsTest, ClosingWaitsForTheFilesBeingWritten) {
    camtest::installManifest(cameraDir_, {deskCamera(cameraDir_, {{"MJPG", 2048, 1536}})});
    // PNG at full size takes a while to write.
    setStored([](AppConfig& c) { c.imageType = 2; });
    auto window = startActive();
    QTest::mouseClick(window->modeBar()->pTile_DocOrigin, Qt::LeftButton);
    capture(*window);
    // Closed straight after the capture, with no wait for the file. The checks below follow at
    // once, so close() itself must not return before the writing is done.
    window->close();
    EXPECT_EQ(window->modeBar()->saver().pendingWrites(), 0);
    // Hidden files are listed too, so a half-written file left under a dot name would raise the
    // count above 1.
    const QStringList left = QDir(outputFolder()).entryList(QDir::Files | QDir::Hidden);
    ASSERT_EQ(left.size(), 1) << left.join(", ").toStdString();
    EXPECT_TRUE(left[0].endsWith(".png")) << left[0].toStdString();
}

// -------------------------------------------------------------- help tips

TEST_F(OperatorTrapsTest, TipsGoBackToTheModeWhenALostCameraReturns) {
    camtest::VirtualCamera camera = deskCamera(cameraDir_, {{"MJPG", 800, 600}});
    camtest::installManifest(cameraDir_, {camera});
    auto window = startActive();
    clickTab(window->modeBar()->pTabWidget, 3);  // Book
    HelpTip* tips = window->findChild<HelpTip*>();
    ASSERT_NE(tips, nullptr);
    // The tip group is not the tab index: tab 3 belongs to group 2.
    EXPECT_EQ(tips->group(), 2);

    // Rewriting the manifest with this fault while the window runs plays the unplugged camera;
    // clearing it and installing again plugs the camera back in.
    camera.extra = "\"faults\": {\"removed\": 1}";
    camtest::installManifest(cameraDir_, {camera});
    ASSERT_TRUE(waitFor([&] { return window->cameraLost(); }, 5000));
    EXPECT_EQ(tips->group(), HelpTip::kNoCameraGroup);

    camera.extra.clear();
    camtest::installManifest(cameraDir_, {camera});
    // Both conditions are needed: the camera may be back before its preview runs again.
    ASSERT_TRUE(waitFor([&] { return !window->cameraLost() && window->previewRunning(); }, 5000));
    // No tab was clicked since the loss, so the group must come from the mode still selected.
    EXPECT_EQ(tips->group(), 2);
    // value(0) gives an empty string for an empty list where an index would be out of range.
    EXPECT_EQ(helpText(*window)->text(), HelpTip::tipsOf(2).value(0));
}
