// The window's controllers on their own widgets: the timed capture's states
// and the controls it locks, and the image list's printing state.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <vector>

#include "HelpLine.h"
#include "ImageList.h"
#include "ImageListController.h"
#include "TimedCaptureController.h"
#include "qt_test_support.h"
#include "wait_for.h"

namespace {

struct TimedCaptureFixture : ::testing::Test {
    // A child widget that was never hidden explicitly reports isHidden() as false even while its
    // parent is not shown. Without these calls the checks for a hidden button would fail before
    // anything started.
    void SetUp() override {
        countdown->hide();
        stop->hide();  // as the window lays them out
    }

    // Members are constructed in the order of their declaration, and Qt aborts when a widget is
    // created without an application. This line has to stay above host.
    QApplication& app = testApplication();  // before the first widget
    QWidget host;
    QLabel* countdown = new QLabel(&host);
    QPushButton* stop = new QPushButton(&host);
    QComboBox* timerList = new QComboBox(&host);
    QPushButton* otherControl = new QPushButton(&host);
    int photos = 0;
    // Declared last, so the widgets and the photo counter it uses already exist. It is also
    // destroyed first, while host still keeps those widgets alive.
    TimedCaptureController controller{
        countdown, stop, {timerList, otherControl}, [this] { ++photos; }};

    // Reduces the label to one comparable string: the digits while it counts, or "picture" once a
    // pixmap has taken their place.
    QString shown() const {
        return countdown->pixmap(Qt::ReturnByValue).isNull() ? countdown->text()
                                                             : QStringLiteral("picture");
    }
};

TEST_F(TimedCaptureFixture, EntriesWithoutAPeriodStartNothing) {
    // Values on both sides of the usable entries: -1 is what a combo box gives without a
    // selection, while 9 and 42 lie past the end.
    for (int entry : {-1, 0, 9, 42}) {
        SCOPED_TRACE(entry);
        EXPECT_FALSE(controller.start(entry));
        EXPECT_EQ(controller.state(), TimedCaptureState::Off);
        EXPECT_FALSE(controller.timer()->isActive());
        EXPECT_TRUE(timerList->isEnabled());
        EXPECT_TRUE(stop->isHidden());
        // A tick without a running series must not ask for a photo.
        controller.tick();
        EXPECT_EQ(photos, 0);
    }
}

TEST_F(TimedCaptureFixture, CountsDownAsksForAPhotoAndStartsAgain) {
    ASSERT_TRUE(controller.start(2));  // "2S"
    EXPECT_EQ(controller.state(), TimedCaptureState::Counting);
    EXPECT_TRUE(controller.timer()->isActive());
    EXPECT_FALSE(timerList->isEnabled());
    EXPECT_FALSE(otherControl->isEnabled());
    EXPECT_FALSE(stop->isHidden());

    struct Step {
        QString shown;
        TimedCaptureState state;
        int photos;
    };
    // With a period of two, a round takes three ticks: "2", "1", then the picture with the
    // request. The next tick starts again at "2" without another call to start.
    const std::vector<Step> steps = {
        {"2", TimedCaptureState::Counting, 0},
        {"1", TimedCaptureState::Counting, 0},
        {"picture", TimedCaptureState::PhotoRequested, 1},
        {"2", TimedCaptureState::Counting, 1},
        {"1", TimedCaptureState::Counting, 1},
        {"picture", TimedCaptureState::PhotoRequested, 2},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        // Called directly, so the test need not wait. No event loop runs here, so the active timer
        // adds no ticks of its own.
        controller.tick();
        EXPECT_EQ(shown(), steps[i].shown);
        EXPECT_EQ(controller.state(), steps[i].state);
        EXPECT_EQ(photos, steps[i].photos);
    }

    controller.stop();
    EXPECT_EQ(controller.state(), TimedCaptureState::Off);
    EXPECT_FALSE(controller.timer()->isActive());
    EXPECT_TRUE(timerList->isEnabled());
    EXPECT_TRUE(otherControl->isEnabled());
    EXPECT_TRUE(stop->isHidden());
    EXPECT_TRUE(countdown->isHidden());
    EXPECT_EQ(shown(), QString());
    // A tick that arrives after the stop must not bring a third photo.
    controller.tick();
    EXPECT_EQ(photos, 2);
}

TEST_F(TimedCaptureFixture, TheStopButtonEndsTheSeries) {
    ASSERT_TRUE(controller.start(1));
    controller.tick();
    // The stop button is not among the locked controls: click() does nothing on a disabled button,
    // and the series could not be ended.
    stop->click();
    EXPECT_EQ(controller.state(), TimedCaptureState::Off);
    EXPECT_FALSE(controller.timer()->isActive());
    EXPECT_TRUE(timerList->isEnabled());
}

TEST(ImageListController, APrintRequestDuringThePrintDialogIsNotStartedOnTop) {
    testApplication();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QWidget window;
    auto* list = new ImageList(&window);
    auto* focus = new QPushButton(&window);
    auto* help = new HelpLine(&window);
    for (const char* name : {"a.png", "b.png"}) {
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::white);
        ASSERT_TRUE(picture.save(dir.filePath(name)));
        list->addEntry(dir.filePath(name));
    }
    list->list()->selectAll();

    // Declared before the services because the callback below captures it by reference. It gets
    // its value before the first print request can run that callback.
    ImageListController* controller = nullptr;
    int dialogs = 0;
    std::vector<ImageListState> statesSeen;
    ImageListController::Services services;
    services.window = &window;
    services.focusTarget = focus;
    services.helpLine = help;
    services.tempFolder = [] { return QString(); };
    services.outputFolder = [&] { return dir.path(); };
    services.setUpPrinter = [&](QPrinter&, QWidget* parent) {
        ++dialogs;
        EXPECT_EQ(parent, &window);
        statesSeen.push_back(controller->state());
        // The operator presses "Print" again while the dialog is up.
        controller->printSelected();
        // Cancelling ends the request before anything is printed, so the test needs no printer.
        return false;  // cancelled
    };
    controller = new ImageListController(list, std::move(services), &window);

    EXPECT_EQ(controller->state(), ImageListState::Idle);
    list->printButton()->click();
    // The click runs the whole request before it returns. A count of 1 shows that the nested
    // request opened no second dialog.
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(statesSeen, std::vector<ImageListState>{ImageListState::Printing});
    EXPECT_EQ(controller->state(), ImageListState::Idle);

    // Once the first request is over the next one opens its dialog.
    controller->printSelected();
    // Two and not three: the callback asks again during this dialog too, and is turned away again.
    EXPECT_EQ(dialogs, 2);
    // Waits until no thumbnail is pending, so that none is still in progress when the window and
    // the folder with the pictures are destroyed.
    ASSERT_TRUE(waitFor([&] { return list->pendingThumbnails() == 0; }));
}

}  // namespace
