// The help tips of the window's help line, the first-start guide and the
// companion-tool socket classes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTabWidget>
#include <QTest>

#include "CPreConfigBar.h"
#include "Dialog_Navigate.h"
#include "ExtentToolsManage.h"
#include "HelpTip.h"
#include "VelloraResources.h"
#include "qt_test_support.h"
#include "window_test_fixture.h"

namespace {

// U+3002, the ideographic full stop. Some expected texts end in it, and since the comparisons are
// exact, an ASCII full stop there would fail.
const QString kStop = QString(QChar(0x3002));
const QString kLight = "Pay attention to light to avoid excessive light or too dark light";

// The order matters: the rotation test expects entries 1 to 5 and then entry 0, and the group test
// takes entry 0 as the first tip of both the document and the book mode.
const QStringList kDocumentTips = {
    "When scanning a document, place the document within the camera's shooting range.",
    kLight,
    "If you cannot find the target area, you can manually adjust the screen brightness",
    "The software can choose the scanning mode, according to the actual needs and the actual "
    "effect selection mode",
    "Click the scan button in the lower right corner of the software to complete the scan "
    "operation",
    "The right side of the software can directly view the scanned image" + kStop,
};

// Compared as a whole with the group's list, so the order counts there; the lines actually shown
// are checked for membership alone.
const QStringList kNoCameraTips = {
    "Please check whether the computer is connected to the equipment properly.",
    "Check whether the device exists in the computer device manager -> image device.",
    "Check to see if there is any third-party software that takes up the camera.",
    "If you still can't handle it, please contact the manufacturer",
};

// A tick every few milliseconds instead of every ten seconds.
constexpr int kFastTick = 5;

// Found by object name, not by type alone. The result is null when no such child exists, which is
// why the tests assert it before use.
HelpTip* helpTipOf(MainWindow& window) {
    return window.findChild<HelpTip*>("HelpTip");
}

QLabel* helpLabelOf(MainWindow& window) {
    return window.findChild<QLabel*>("pLbl_HelpTips");
}

void selectMode(MainWindow& window, int mode) {
    window.modeBar()->pTabWidget->setCurrentIndex(mode);
}

// The tips the help line shows from now on, until count have been shown.
QStringList shownTips(MainWindow& window, int count) {
    // Both pointers are used without a check, so the window must already hold the tip object and
    // the label.
    HelpTip* tip = helpTipOf(window);
    QLabel* label = helpLabelOf(window);
    QStringList shown;
    // Reads the label rather than the signal's argument, so the text compared is what the window
    // displays. Directly connected slots run in connection order, so a label update connected
    // while the window was built has run before this read.
    QMetaObject::Connection c = QObject::connect(tip, &HelpTip::UpdateTip, [&](const QString&) {
        // Further ticks can arrive before the wait below notices that it is done; the size check
        // keeps the list at count entries.
        if (shown.size() < count) shown << label->text();
    });
    tip->setInterval(kFastTick);
    // On a timeout the list comes back shorter than count, which an exact comparison in the caller
    // then reports.
    waitFor([&] { return shown.size() >= count; }, 10000);
    // The tip object lives on and keeps ticking, while the lambda refers to locals of this
    // function, so the connection must end before the return.
    QObject::disconnect(c);
    return shown;
}

}  // namespace

TEST_F(WindowTest, HelpTipsDocumentModeRotateFromSecondTip) {
    camtest::installManifest(cameraDir_, {documentCamera({{"MJPG", 640, 480}})});
    auto window = start();
    HelpTip* tip = helpTipOf(*window);
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->running());
    EXPECT_EQ(tip->interval(), 10000);
    // Going through IDMode makes the switch to DocMode a real tab change whatever tab was current
    // at start; setCurrentIndex() on the current tab emits no change signal.
    selectMode(*window, IDMode);
    selectMode(*window, DocMode);
    ASSERT_EQ(tip->group(), 1);

    // Six ticks (a minute at the window's pace) go once round the group,
    // beginning with its second tip.
    const QStringList expected = kDocumentTips.mid(1) + kDocumentTips.mid(0, 1);
    // A tick moves the index on before it shows a tip, so from index 0 the first text seen is
    // entry 1 and entry 0 comes last.
    EXPECT_EQ(shownTips(*window, 6), expected);
}

TEST_F(WindowTest, HelpTipGroupsFollowModesAndFaceMatching) {
    camtest::installManifest(cameraDir_, {documentCamera({{"MJPG", 640, 480}})});
    auto window = start();
    HelpTip* tip = helpTipOf(*window);
    ASSERT_NE(tip, nullptr);
    struct Step {
        std::function<void()> act;
        int group;
        QString first;
    };
    // The steps build on one another in a single window. Closing the second camera, for example,
    // is expected to return to group 3 because the ID tab chosen two steps earlier is still
    // current.
    const std::vector<Step> steps = {
        {[&] { selectMode(*window, BookMode); }, 2, kDocumentTips[0]},
        {[&] { selectMode(*window, SheetMode); }, 4,
         "Place the document within the camera's shooting range"},
        {[&] { selectMode(*window, IDMode); }, 3,
         "Place the document within the camera's shooting range" + kStop},
        {[&] { window->OpenViceCamera(true); }, 5, "Please remove the glasses when shooting."},
        {[&] { window->OpenViceCamera(false); }, 3,
         "Place the document within the camera's shooting range" + kStop},
        {[&] { selectMode(*window, DocMode); }, 1, kDocumentTips[0]},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        steps[i].act();
        EXPECT_EQ(tip->group(), steps[i].group) << "step " << i;
        EXPECT_EQ(tip->tips().value(0), steps[i].first) << "step " << i;
        // A change of group starts its tips from the beginning again, whatever the index was
        // before.
        EXPECT_EQ(tip->index(), 0) << "step " << i;
    }
}

TEST_F(WindowTest, HelpTipsWithoutCameraStayOnCameraMissingTips) {
    camtest::installManifest(cameraDir_, {});
    auto window = start();
    HelpTip* tip = helpTipOf(*window);
    ASSERT_NE(tip, nullptr);
    // The group is waited for, since it need not be set yet when start() returns; the mode changes
    // below have to come after it.
    ASSERT_TRUE(waitFor([&] { return tip->group() == HelpTip::kNoCameraGroup; }));
    // With a camera, these same calls choose groups 1 to 5. Here none of them may replace the
    // group for a missing camera.
    for (int mode : {IDMode, SheetMode, BookMode, DocMode}) selectMode(*window, mode);
    window->OpenViceCamera(true);
    EXPECT_EQ(tip->group(), HelpTip::kNoCameraGroup);
    EXPECT_EQ(tip->tips(), kNoCameraTips);
    // Five ticks over four tips include the wrap from the last entry to the first.
    for (const QString& shown : shownTips(*window, 5))
        EXPECT_TRUE(kNoCameraTips.contains(shown)) << shown.toStdString();
}

TEST(HelpTipTest, EmptyOrUnknownGroupsAreHandled) {
    HelpTip tip;
    QStringList shown;
    QObject::connect(&tip, &HelpTip::UpdateTip, [&](const QString& text) { shown << text; });
    // Group 0 and any value outside 1 to 6 give the opening tips.
    tip.SetGroup(42);
    EXPECT_EQ(
        tip.tips(),
        QStringList(
            {kLight, "Pictures in the list bar can be exported to PDF,WORD and other formats."}));
    // The timer's slot is called by hand, so no event loop or waiting is needed. With two tips,
    // the index goes from 0 to 1, wraps to 0 and reaches 1 again.
    tip.Handle_Timerout();
    tip.Handle_Timerout();
    tip.Handle_Timerout();
    EXPECT_EQ(shown, QStringList({tip.tips()[1], tip.tips()[0], tip.tips()[1]}));
}

TEST_F(WindowTest, GuideShownOnFirstStartOnly) {
    for (bool first : {true, false}) {
        setStored([&](AppConfig& c) { c.firstStart = first; });
        camtest::installManifest(cameraDir_, {});
        auto window = start();
        Dialog_Navigate* guide = window->findChild<Dialog_Navigate*>();
        // On the later start, either no guide at all or a hidden one is accepted.
        EXPECT_EQ(guide != nullptr && guide->isVisible(), first) << first;
        // Holds in both rounds: the first start clears the stored flag, and the next leaves it
        // cleared.
        EXPECT_FALSE(stored().firstStart);
    }
}

TEST(DialogNavigateTest, ClicksAdvanceThePagesAndTheFourthCloses) {
    testApplication();
    VelloraResources::Init();
    Dialog_Navigate dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.size(), QSize(1100, 700));
    EXPECT_EQ(dialog.pos(), QPoint(0, 0));
    EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint);
    auto* label = dialog.findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    auto pictureIs = [&](int page) {
        // The null checks keep a picture that failed to load from counting as a match. Both sides
        // are converted to one format because QImage equality also depends on the format.
        const QImage want(Dialog_Navigate::pagePath(page));
        return !want.isNull() && !label->pixmap(Qt::ReturnByValue).isNull() &&
               label->pixmap(Qt::ReturnByValue).toImage().convertToFormat(QImage::Format_ARGB32) ==
                   want.convertToFormat(QImage::Format_ARGB32);
    };
    // Page shown after n clicks.
    const int pages[] = {1, 2, 3, 3};
    // Round 0 checks the opening page without a click. The third click keeps page 3 on view and
    // the dialog open; the fourth, after the loop, closes it.
    for (int clicks = 0; clicks < 4; ++clicks) {
        if (clicks > 0)
            QTest::mouseClick(&dialog, Qt::LeftButton, Qt::NoModifier, QPoint(550, 350));
        EXPECT_TRUE(dialog.isVisible()) << clicks;
        EXPECT_TRUE(pictureIs(pages[clicks])) << clicks;
        EXPECT_FALSE(pictureIs(pages[clicks] == 1 ? 2 : 1)) << clicks;
    }
    // Near the corner instead of the middle, so the position of a click does not matter.
    QTest::mouseClick(&dialog, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.clicks(), 4);
}

TEST(ExtentToolsTest, NothingListensAndTheQueueKeepsCopies) {
    ExtentToolsManage manage;
    EXPECT_FALSE(manage.server()->isListening());
    EXPECT_EQ(manage.server()->serverPort(), 0);
    // No pending connection: no client record.
    manage.NewConnect();
    EXPECT_TRUE(manage.clients().isEmpty());

    ExtentMsg msg;
    msg.type = 3;
    msg.value = 99;
    manage.AddMsgToQueue(msg);
    // The same object is changed and queued again. The first entry must still read 99, which it
    // could not if the queue referred to msg.
    msg.value = 1;
    manage.AddMsgToQueue(msg);
    // With no client connected, a tick leaves both messages in the queue.
    manage.HandleTimeroutTick();
    ASSERT_EQ(manage.queue().size(), 2);
    EXPECT_EQ(manage.queue()[0].value, 99);
    EXPECT_EQ(manage.queue()[1].value, 1);

    MySocket socket(7);
    EXPECT_EQ(socket.id(), 7);
    EXPECT_EQ(socket.state(), QAbstractSocket::UnconnectedState);
    // On an unconnected socket nothing may be buffered for later, so the count of bytes to write
    // stays 0.
    socket.sendMsg("abc", 3);
    EXPECT_EQ(socket.bytesToWrite(), 0);
}
