// The main window as the program shows it (offscreen), with virtual cameras
// and the built libraries of the program directory.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSlider>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include <functional>

#include "CCameraInterface.h"
#include "CCameraPreview.h"
#include "CPreConfigBar.h"
#include "ConfigStore.h"
#include "HelpLine.h"
#include "Language.h"
#include "LanguageMenu.h"
#include "MainWindow.h"
#include "SettingsZone.h"
#include "TitleBar.h"
#include "qt_test_support.h"
#include "virtual_camera_fixture.h"
#include "window_test_fixture.h"

// The manifest is installed with an empty camera list, so the layout is checked with no camera
// involved. Widgets are looked up by object name, which makes those names part of what the window
// promises: renaming one in the window breaks the lookups here.
TEST_F(WindowTest, LayoutTitleBarAndLook) {
    camtest::installManifest(cameraDir_, {});
    auto window = start();
    EXPECT_EQ(window->objectName(), "MainWindow");
    EXPECT_EQ(window->windowTitle(), "Tolvan Kestrava");
    EXPECT_EQ(window->minimumSize(), QSize(1100, 700));
    EXPECT_EQ(window->centralWidget()->objectName(), "centralWidget");
    EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_FALSE(window->windowIcon().isNull());

    auto* grid = qobject_cast<QGridLayout*>(window->centralWidget()->layout());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->objectName(), "pQGridLayout_Main");
    EXPECT_EQ(grid->spacing(), 0);
    EXPECT_EQ(grid->rowStretch(2), 20);
    EXPECT_EQ(grid->rowMinimumHeight(2), 600);
    // getItemPosition fills these four in the order row, column, row span, column span. {0, 0, 1,
    // 2} puts the title bar in row 0 across both columns; {1, 1, 2, 1} puts the settings zone in
    // column 1 over rows 1 and 2, row 2 being the one with the stretch and the 600 px minimum.
    int row, column, rowSpan, columnSpan;
    grid->getItemPosition(grid->indexOf(window->titleBar()), &row, &column, &rowSpan, &columnSpan);
    EXPECT_EQ(QVector<int>({row, column, rowSpan, columnSpan}), QVector<int>({0, 0, 1, 2}));
    grid->getItemPosition(grid->indexOf(window->settingsZone()), &row, &column, &rowSpan,
                          &columnSpan);
    EXPECT_EQ(QVector<int>({row, column, rowSpan, columnSpan}), QVector<int>({1, 1, 2, 1}));
    EXPECT_EQ(window->settingsZone()->objectName(), "pQWid_RightSetZone_Main");
    EXPECT_LE(window->settingsZone()->width(), 260);

    EXPECT_EQ(window->titleBar()->nameLabel()->text(), "Kestrava");
    EXPECT_EQ(window->takePhotoButton()->objectName(), "pBtn_TakePhoto");
    EXPECT_EQ(window->takePhotoButton()->size(), QSize(80, 80));
    for (const char* name : {"Btn_Preview_TurnLeft", "Btn_Preview_TurnRight", "pLbl_HelpTips"}) {
        auto* widget = window->findChild<QWidget*>(name);
        ASSERT_NE(widget, nullptr) << name;
        // isVisible() is true only when every ancestor is shown as well, so this also depends on
        // start() having shown the window.
        EXPECT_TRUE(widget->isVisible()) << name;
    }
    auto* stop = window->findChild<QPushButton*>("Btn_Preview_StopAutoTake");
    ASSERT_NE(stop, nullptr);
    // The stop button exists from the start but stays hidden until a timed series runs;
    // TimedCaptureCountsDownAndAPressStopsIt covers its appearance.
    EXPECT_FALSE(stop->isVisible());
    // The dark sheet is the application's.
    EXPECT_TRUE(qApp->styleSheet().contains("#262B30"));
}

// Two windows are started one after the other on the same settings file. The first finds
// firstStart set and clears it, the second finds it cleared and comes up maximised, so the order
// of the two halves matters.
TEST_F(WindowTest, FirstStartIsCentredAndClearsTheFlagNextStartIsMaximised) {
    camtest::installManifest(cameraDir_, {});
    ASSERT_TRUE(stored().firstStart);
    {
        auto window = start();
        const QRect desktop = QGuiApplication::primaryScreen()->geometry();
        // Centring uses the 1100 x 700 minimum size: on a 1920 x 1080 screen the corner lands at
        // (410, 190). On a screen narrower than 1100 px the x value turns negative, for example
        // -150 at 800 px.
        EXPECT_EQ(window->pos(),
                  QPoint((desktop.width() - 1100) / 2, (desktop.height() - 700) / 2));
        // The program's own flag and Qt's window state are checked separately because they can
        // drift apart; the dragging test below relies on exactly that.
        EXPECT_FALSE(window->isMaximizedByProgram());
        EXPECT_FALSE(window->windowState() & Qt::WindowMaximized);
        EXPECT_FALSE(stored().firstStart);
    }
    // The first window is destroyed at the end of the block above, so the second start sees only
    // what was written to the settings file.
    auto window = start();
    EXPECT_TRUE(window->isMaximizedByProgram());
    EXPECT_TRUE(window->windowState() & Qt::WindowMaximized);

    // A double-click on the title bar restores, a second one maximises.
    QTest::mouseDClick(window->titleBar(), Qt::LeftButton, Qt::NoModifier, QPoint(300, 10));
    EXPECT_FALSE(window->windowState() & Qt::WindowMaximized);
    EXPECT_FALSE(window->isMaximizedByProgram());
    QTest::mouseDClick(window->titleBar(), Qt::LeftButton, Qt::NoModifier, QPoint(300, 10));
    EXPECT_TRUE(window->isMaximizedByProgram());
}

TEST_F(WindowTest, OpensTheDocumentCameraAtItsEnlargedResolution) {
    // Built by the same helper as the document camera and then renamed, so the two differ in name,
    // path and sizes. It stands first in the manifest to show that list order does not decide
    // which camera is opened.
    camtest::VirtualCamera tablet = documentCamera({{"MJPG", 320, 240}});
    tablet.name = "Microsoft Camera Front";
    tablet.path = "usb#vid_045e&pid_0001#tablet#/dev/video-test9";
    camtest::installManifest(
        cameraDir_,
        {tablet, documentCamera({{"YUY2", 640, 480}, {"MJPG", 3264, 2448}, {"MJPG", 640, 480}})});
    auto window = start();
    SettingsZone* zone = window->settingsZone();
    ASSERT_EQ(zone->pCombo_Devices->count(), 2);
    EXPECT_EQ(zone->pCombo_Devices->currentText(), "Test Document Camera");
    // The list starts with the enlarged entry, which is chosen; the camera
    // runs at its real largest size.
    EXPECT_EQ(zone->pCombo_Resolution->itemText(0), "3672*2856");
    // The enlarged entry is not a single scale factor applied to 3264 x 2448: the width grows by
    // 1.125 to 3672 and the height by 7/6 to 2856. The camera itself keeps delivering 3264 x 2448,
    // as the frame size further down shows.
    EXPECT_EQ(zone->pCombo_Resolution->currentText(), "3672*2856");
    EXPECT_EQ(zone->pCombo_Format->currentText(), "MJPG");
    EXPECT_TRUE(window->previewRunning());
    EXPECT_TRUE(window->config().pseudoResolutionActive);
    // Polling runs every 60 ms with this MJPG camera, against 800 ms for the YUY2 camera in the
    // next test.
    EXPECT_EQ(window->framePollTimer()->interval(), 60);
    EXPECT_TRUE(window->framePollTimer()->isActive());
    EXPECT_EQ(zone->pBtn_OpenDevice->text(), "Close");
    EXPECT_FALSE(zone->pCombo_Format->isEnabled());
    EXPECT_EQ(stored().mainCamera, "Test Document Camera");
    EXPECT_EQ(window->focusCountdown(), 15);
    // The preview counts as running before its first picture is there, so the label has to be
    // waited for. Qt::ReturnByValue selects the overload that returns a QPixmap instead of a
    // pointer, which is what makes isNull() usable here.
    ASSERT_TRUE(
        waitFor([&] { return !window->preview()->label()->pixmap(Qt::ReturnByValue).isNull(); }));
    EXPECT_EQ(window->camera()->CurrentFrame()->size(), QSize(3264, 2448));

    // Close and reopen with the button.
    zone->pBtn_OpenDevice->click();
    EXPECT_FALSE(window->previewRunning());
    EXPECT_FALSE(window->framePollTimer()->isActive());
    EXPECT_EQ(zone->pBtn_OpenDevice->text(), "Open");
    EXPECT_TRUE(zone->pCombo_Format->isEnabled());
    EXPECT_EQ(zone->pSlider_Brightness->value(), 0);
    // A resolution change while closed opens nothing.
    zone->pCombo_Resolution->setCurrentText("640*480");
    EXPECT_FALSE(window->previewRunning());
    // Reopening uses the size chosen while the camera was closed: the combo was set to 640*480
    // above, and the frame awaited below must have that size.
    zone->pBtn_OpenDevice->click();
    ASSERT_TRUE(window->previewRunning());
    ASSERT_TRUE(waitFor([&] {
        // CurrentFrame() is tested for null before its size is read, because this condition may be
        // evaluated before the reopened camera has a frame.
        QImage* frame = window->camera()->CurrentFrame();
        return frame && frame->size() == QSize(640, 480);
    }));
}

TEST_F(WindowTest, ResolutionChangeRestartsAndYuy2PollsSlowly) {
    camtest::installManifest(cameraDir_,
                             {documentCamera({{"YUY2", 320, 240}, {"YUY2", 640, 480}})});
    // The stored name has to be in the settings before start(), since the window picks its camera
    // while starting.
    setStored([](AppConfig& config) { config.mainCamera = "Test Document Camera"; });
    auto window = start();
    SettingsZone* zone = window->settingsZone();
    ASSERT_TRUE(window->previewRunning());
    // The smaller size is listed first, yet the larger one is chosen. No enlarged entry is in use
    // for this camera, so the flag checked next stays false.
    EXPECT_EQ(zone->pCombo_Resolution->currentText(), "640*480");
    EXPECT_FALSE(window->config().pseudoResolutionActive);
    EXPECT_EQ(window->framePollTimer()->interval(), 800);
    zone->pCombo_Resolution->setCurrentText("320*240");
    // Changing the size of a running camera restarts it within the call, so the preview must be
    // running again without any wait. Only the first frame of the new size is waited for, as the
    // old one may still be current.
    ASSERT_TRUE(window->previewRunning());
    ASSERT_TRUE(waitFor([&] {
        QImage* frame = window->camera()->CurrentFrame();
        return frame && frame->size() == QSize(320, 240);
    }));
}

// The largest size is chosen, but its frame does not fit the frame buffer
// (4864 x 2880 x 3 bytes is just over it): the next listed size runs, and the
// list shows it.
TEST_F(WindowTest, SizeThatCannotStartFallsBackToTheNextListedSize) {
    // In bytes, 4864 x 2880 x 3 is 42,024,960 and 4800 x 2912 x 3 is 41,932,800. The two sizes lie
    // close together on either side of the buffer limit, so changing either number can make the
    // test miss the fallback.
    camtest::installManifest(cameraDir_,
                             {documentCamera({{"YUY2", 4864, 2880}, {"YUY2", 4800, 2912}})});
    auto window = start();
    SettingsZone* zone = window->settingsZone();
    // Exactly the two listed sizes: no enlarged entry is added here, so the fallback moves from
    // one real size to the other.
    ASSERT_EQ(zone->pCombo_Resolution->count(), 2);
    ASSERT_TRUE(window->previewRunning());
    EXPECT_EQ(zone->pCombo_Resolution->currentText(), "4800*2912");
    EXPECT_EQ(zone->pBtn_OpenDevice->text(), "Close");
    EXPECT_EQ(stored().mainCamera, "Test Document Camera");
    ASSERT_TRUE(waitFor([&] {
        QImage* frame = window->camera()->CurrentFrame();
        return frame && frame->size() == QSize(4800, 2912);
    }));
}

// A settings file that holds no settings is kept aside, and the operator is
// told so in the help line; the window runs on the defaults.
TEST_F(WindowTest, SettingsFileWithoutSettingsIsNamedInTheHelpLine) {
    camtest::installManifest(cameraDir_, {});
    {
        // The block closes the file, which flushes the text to disk before start() reads it.
        // Truncate removes whatever settings were there.
        QFile file(configPath_);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("not settings at all\n");
    }
    auto window = start();
    EXPECT_EQ(window->config().jpgRate, 90);
    const QStringList aside =
        QFileInfo(configPath_).dir().entryList({"Vellora.ini.bad-*"}, QDir::Files);
    // Fatal on purpose: aside[0] is read below and needs this one entry.
    ASSERT_EQ(aside.size(), 1);
    EXPECT_TRUE(window->helpLine()->failureShown());
    // The full name is in the tip; the line may shorten it.
    EXPECT_TRUE(window->helpLine()->text()->toolTip().contains(aside[0]))
        << window->helpLine()->text()->toolTip().toStdString();
}

TEST_F(WindowTest, MissingLibrariesGiveTheNoticeAndTheNoDevicePicture) {
    camtest::installManifest(cameraDir_, {documentCamera({{"MJPG", 640, 480}})});
    QTemporaryDir empty;
    // The program folder has to be swapped before start(). The temporary folder is declared ahead
    // of the window and is therefore deleted after it.
    environment_.programDir = empty.path();
    // Must exist before start(): the notices come up while the window is starting, and both texts
    // are compared right afterwards.
    MessageBoxWatcher boxes;
    auto window = start();
    const QString notice =
        "Notice: Unable to load camera related components. Please close this software.";
    EXPECT_EQ(boxes.texts, QStringList({notice, notice}));
    EXPECT_EQ(window->settingsZone()->pCombo_Devices->count(), 0);
    EXPECT_FALSE(window->previewRunning());
    const QPixmap shown = window->preview()->label()->pixmap(Qt::ReturnByValue);
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.toImage(), QPixmap(":/new/prefix1/Res/UI/NoDevice.png").toImage());
    // Capture and close do nothing harmful without a camera.
    QTest::keyClick(window.get(), Qt::Key_Space);
    // No expectation follows; the test passes when the key press and this direct call return
    // normally with no camera present.
    window->Qbtn_Opendevice_Clicked();
}

TEST_F(WindowTest, DraggingOnlyByTheStripAndNotWhenMaximised) {
    camtest::installManifest(cameraDir_, {});
    auto window = start();
    // Dragging is refused while maximised, so the first half of the test depends on the plain
    // first start checked earlier.
    ASSERT_FALSE(window->isMaximizedByProgram());
    // A known corner makes the result computable: a drag by (50, 20) from (100, 80) must end at
    // (150, 100).
    window->move(100, 80);
    QWidget* title = window->titleBar();
    // Pressing 30 px below the top edge and moving drags the window along.
    const QPoint start(400, 30 - title->y());
    // The press point is given in title bar coordinates, so subtracting title->y() put it 30 px
    // below the window's top edge. The local variable also hides the fixture's start() from here
    // on.
    sendMouse(title, QEvent::MouseButtonPress, start, Qt::LeftButton);
    sendMouse(title, QEvent::MouseMove, start + QPoint(50, 20), Qt::LeftButton);
    sendMouse(title, QEvent::MouseButtonRelease, start + QPoint(50, 20), Qt::NoButton);
    EXPECT_EQ(window->pos(), QPoint(150, 100));

    // Below the strip nothing moves.
    QWidget* helpLine = window->findChild<QWidget*>("pLbl_HelpTips");
    ASSERT_NE(helpLine, nullptr);
    sendMouse(helpLine, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton);
    // This would be a drag by (55, 20); if the help line started one, the window would end at
    // (205, 120).
    sendMouse(helpLine, QEvent::MouseMove, QPoint(60, 25), Qt::LeftButton);
    sendMouse(helpLine, QEvent::MouseButtonRelease, QPoint(60, 25), Qt::NoButton);
    EXPECT_EQ(window->pos(), QPoint(150, 100));

    // Maximised by the program, the same gesture does nothing, even where
    // the platform would let the window move (here: its state is reset
    // behind the program's back, as a window manager may do).
    window->Handle_Max();
    ASSERT_TRUE(window->isMaximizedByProgram());
    // Only Qt's state is reset here. The program's own flag stays set, and it is this flag that
    // has to refuse the drag.
    window->setWindowState(Qt::WindowNoState);
    // Read after the state reset, because leaving the maximised state can itself move the window.
    const QPoint before = window->pos();
    sendMouse(title, QEvent::MouseButtonPress, QPoint(400, 15), Qt::LeftButton);
    sendMouse(title, QEvent::MouseMove, QPoint(450, 35), Qt::LeftButton);
    sendMouse(title, QEvent::MouseButtonRelease, QPoint(450, 35), Qt::NoButton);
    EXPECT_EQ(window->pos(), before);
}

TEST_F(WindowTest, CaptureByKeyAndByDraggingFromThePreview) {
    camtest::installManifest(cameraDir_, {documentCamera({{"MJPG", 640, 480}})});
    auto window = start();
    ASSERT_TRUE(window->previewRunning());
    // The mode bar owns each photo; here they are only counted.
    int photos = 0;
    QObject::connect(window.get(), &MainWindow::Signal_GotTakePhoto, [&](QImage*) { ++photos; });
    QTest::keyClick(window.get(), Qt::Key_Space);
    ASSERT_TRUE(waitFor([&] { return photos == 1; }));
    // Key_Enter with the keypad modifier is the Enter key of the number pad; the main one would be
    // Key_Return.
    QTest::keyClick(window.get(), Qt::Key_Enter, Qt::KeypadModifier);
    ASSERT_TRUE(waitFor([&] { return photos == 2; }));
    int copies = 0;
    QObject::connect(window.get(), &MainWindow::copySelectedImagesRequested, [&] { ++copies; });
    QTest::keyClick(window.get(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(copies, 1);

    // Pressing 200 px below the top and 300 px from the left, then moving
    // about 110 px, takes one photo however far the pointer goes on.
    CCamLabel* label = window->preview()->label();
    // The point is chosen in window coordinates and mapped into the label, so it stays the same
    // spot of the window wherever the layout puts the label.
    const QPoint press = label->mapFrom(window.get(), QPoint(300, 200));
    sendMouse(label, QEvent::MouseButtonPress, press, Qt::LeftButton);
    EXPECT_EQ(window->dragToCaptureState(), 1);
    // Twelve steps of 10 px move the pointer 120 px in all, which passes the distance of about 110
    // px near the end. State 1 means armed by the press, state 2 means the photo was triggered.
    for (int step = 1; step <= 12; ++step) {
        sendMouse(label, QEvent::MouseMove, press + QPoint(10 * step, 0), Qt::LeftButton);
    }
    EXPECT_EQ(window->dragToCaptureState(), 2);
    EXPECT_FALSE(window->takePhotoButton()->isEnabled());
    ASSERT_TRUE(waitFor([&] { return photos == 3; }));
    // Waits beyond the third photo so that a second one from the same drag would show up in the
    // count. The capture button, disabled while the photo was due, must be usable again by then.
    QTest::qWait(300);
    EXPECT_EQ(photos, 3);
    EXPECT_TRUE(window->takePhotoButton()->isEnabled());
}

TEST_F(WindowTest, TimedCaptureCountsDownAndAPressStopsIt) {
    camtest::installManifest(cameraDir_, {documentCamera({{"MJPG", 640, 480}})});
    auto window = start();
    ASSERT_TRUE(window->previewRunning());
    int photos = 0;
    QObject::connect(window.get(), &MainWindow::Signal_GotTakePhoto, [&](QImage*) { ++photos; });
    SettingsZone* zone = window->settingsZone();
    auto* stop = window->findChild<QPushButton*>("Btn_Preview_StopAutoTake");
    zone->pCombo_TakePhotoTimer->setCurrentText("2S");
    window->takePhotoButton()->click();
    EXPECT_TRUE(stop->isVisible());
    EXPECT_FALSE(zone->pCombo_TakePhotoTimer->isEnabled());
    EXPECT_FALSE(zone->pChk_OpenViceCam->isEnabled());
    ASSERT_TRUE(window->takePhotoTimer()->isActive());
    EXPECT_EQ(window->takePhotoTimer()->interval(), 1000);

    // 2, 1, then the waiting picture with a photo; the series goes on.
    QStringList shown;
    // The handler is called directly instead of waiting for the 1000 ms timer. The five calls are
    // over long before the timer would fire by itself and shift the sequence.
    for (int tick = 0; tick < 5; ++tick) {
        window->Handle_Timer_TakePhoto_Timeout();
        const QPixmap picture = window->countdownLabel()->pixmap(Qt::ReturnByValue);
        // A QLabel shows either text or a picture, so a non-null pixmap marks the waiting picture
        // and anything else is the number. With "2S" the series is 2, 1, picture and then 2 again.
        shown << (!picture.isNull() ? QString("picture") : window->countdownLabel()->text());
    }
    EXPECT_EQ(shown, QStringList({"2", "1", "picture", "2", "1"}));
    ASSERT_TRUE(waitFor([&] { return photos == 1; }));

    // A second press ends the series.
    window->takePhotoButton()->click();
    EXPECT_FALSE(window->takePhotoTimer()->isActive());
    EXPECT_FALSE(stop->isVisible());
    EXPECT_TRUE(zone->pCombo_TakePhotoTimer->isEnabled());
    EXPECT_TRUE(window->countdownLabel()->text().isEmpty());
    // A tick after the series has ended must have no effect; the wait that follows gives a wrongly
    // started photo time to arrive.
    window->Handle_Timer_TakePhoto_Timeout();
    QTest::qWait(300);
    EXPECT_EQ(photos, 1);
}

TEST_F(WindowTest, LanguageChoiceStoresTheValueAndStartsANewCopy) {
    camtest::installManifest(cameraDir_, {documentCamera({{"MJPG", 640, 480}})});
    const QString probe = temp_.filePath("probe.txt");
    // Set before the language is chosen, because the new copy is a child process and takes over
    // the environment as it stands when it is started.
    qputenv("RESTART_PROBE_FILE", probe.toUtf8());
    auto window = start();
    ASSERT_TRUE(window->previewRunning());
    QAction* german = nullptr;
    for (QAction* action : window->languageMenu()->actions()) {
        if (action->text() == QString::fromUtf8("Deutsch")) german = action;
    }
    ASSERT_NE(german, nullptr);
    german->trigger();
    EXPECT_EQ(Language::storedValue(), "German");
    // The preview and its poll timer are stopped by the choice itself, so they are checked before
    // waiting for the new copy.
    EXPECT_FALSE(window->previewRunning());
    EXPECT_FALSE(window->framePollTimer()->isActive());
    ASSERT_TRUE(waitFor([&] { return QFile::exists(probe); }));
    QFile file(probe);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().trimmed(), "0");
    // The choice asked the application to quit while no loop ran; a run to
    // its end clears that, so later dialogs in this process still open.
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

TEST_F(WindowTest, TurnButtonsBlinkAndFadingClose) {
    camtest::installManifest(cameraDir_, {documentCamera({{"MJPG", 640, 480}})});
    auto window = start();
    auto* left = window->findChild<QPushButton*>("Btn_Preview_TurnLeft");
    auto* right = window->findChild<QPushButton*>("Btn_Preview_TurnRight");
    // Rotation counts quarter turns from 0 to 3. One turn left from 0 wraps to 3, stored as 270
    // degrees; two turns right then go 3, 0, 1, stored as 90.
    left->click();
    EXPECT_EQ(window->preview()->rotation(), 3);
    EXPECT_EQ(stored().docRotateAngle, 270);
    right->click();
    right->click();
    EXPECT_EQ(window->preview()->rotation(), 1);
    EXPECT_EQ(stored().docRotateAngle, 90);

    // The help picture alternates with the blink ticks.
    auto* icon = window->findChild<QLabel*>("pLbl_HelpIcon");
    ASSERT_NE(icon, nullptr);
    const QImage help = QPixmap(":/new/prefix1/Res/UI/help.png").toImage();
    const QImage helpOn = QPixmap(":/new/prefix1/Res/UI/help_on.png").toImage();
    window->Handle_Timer_1000_Timeout();
    const QImage first = icon->pixmap(Qt::ReturnByValue).toImage();
    window->Handle_Timer_1000_Timeout();
    const QImage second = icon->pixmap(Qt::ReturnByValue).toImage();
    // Either order is accepted, as the window's own timer may have ticked before the first direct
    // call; what matters is that the two pictures differ.
    EXPECT_TRUE((first == help && second == helpOn) || (first == helpOn && second == help));

    window->titleBar()->closeButton()->click();
    EXPECT_FALSE(window->previewRunning());
    // Closing stops the preview at once, but the window remains on screen until the fade is over,
    // hence the wait of up to two seconds.
    EXPECT_TRUE(window->isVisible());
    ASSERT_TRUE(waitFor([&] { return !window->isVisible(); }, 2000));
}

TEST_F(WindowTest, StartedWithGermanStoredTheWindowSpeaksGerman) {
    camtest::installManifest(cameraDir_, {documentCamera({{"MJPG", 640, 480}})});
    // As the program starts: the stored choice picks the translation, which
    // is installed before the window is made.
    Language::store("German");
    // Declared outside the window's block, so that the translator outlives the window that uses
    // its texts.
    QTranslator translator;
    ASSERT_TRUE(
        translator.load(Language::translationPath(VELLORA_DIST_DIR, Language::storedValue())));
    QCoreApplication::installTranslator(&translator);
    {
        auto window = start();
        QTabWidget* modes = window->modeBar()->pTabWidget;
        EXPECT_EQ(modes->tabText(0), "Dokument");
        EXPECT_EQ(modes->tabText(3), "Buch");
        EXPECT_EQ(window->modeBar()->pChk_DocSaveDirectly->text(), "Direkt speichern");
    }
    // The installed translator and the stored language outlast the window, so both are undone
    // here; otherwise later tests would start with German.
    QCoreApplication::removeTranslator(&translator);
    Language::store("");
}
