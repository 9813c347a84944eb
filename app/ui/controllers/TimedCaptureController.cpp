/*
 * Takes photos in a series, with a countdown before each one. start() locks the given controls and
 * starts a one-second timer; tick() counts down on the label and asks for a photo through the
 * callback, then begins the next round. The series runs until stop() unlocks the controls and
 * hides label and button.
 */
#include "TimedCaptureController.h"
#include "LogCategories.h"

#include <QDebug>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>

#include <iterator>

namespace {

constexpr int kTickMs = 1000;
// The timer list's entries: none, 1S, 2S, 5S ... 30S.
constexpr int kSeconds[] = {0, 1, 2, 5, 10, 15, 20, 25, 30};

}  // namespace

TimedCaptureController::TimedCaptureController(QLabel* countdown, QPushButton* stopButton,
                                               QList<QWidget*> locked,
                                               std::function<void()> requestPhoto, QObject* parent)
    : QObject(parent),
      countdown_(countdown),
      stopButton_(stopButton),
      locked_(std::move(locked)),
      requestPhoto_(std::move(requestPhoto)),
      timer_(new QTimer(this)) {
    timer_->setObjectName(QStringLiteral("TakePhotoTimer"));
    connect(timer_, &QTimer::timeout, this, &TimedCaptureController::tick);
    connect(stopButton_, &QPushButton::clicked, this, &TimedCaptureController::stop);
}

// Entry 3 gives 5 seconds; entry 0 gives 0, meaning no timer, and an entry outside the list gives
// -1. start() refuses both before it changes anything.
int TimedCaptureController::secondsFor(int entry) {
    if (entry < 0 || entry >= int(std::size(kSeconds))) return -1;
    return kSeconds[entry];
}

bool TimedCaptureController::start(int entry) {
    const int seconds = secondsFor(entry);
    if (seconds <= 0) return false;
    stopButton_->show();
    qCDebug(lcWindow) << "StartTakePhoto";
    interval_ = seconds;
    for (QWidget* control : locked_) control->setEnabled(false);
    elapsed_ = 0;
    state_ = TimedCaptureState::Counting;
    timer_->start(kTickMs);
    return true;
}

void TimedCaptureController::tick() {
    if (state_ == TimedCaptureState::Off) return;
    ++elapsed_;
    state_ = TimedCaptureState::Counting;
    // With an interval of 5, ticks 1 to 5 show 5 down to 1. On tick 6 the picture replaces the
    // text and the photo is requested; tick 7 shows 5 again.
    countdown_->setText(QString::number(interval_ - elapsed_ + 1));
    countdown_->show();
    if (elapsed_ > interval_) {
        countdown_->setPixmap(QPixmap(QStringLiteral(":/new/prefix1/ICO/Waitting.png")));
        elapsed_ = 0;
        // Set before the callback, so that a stop() called from within it leaves the state at Off.
        state_ = TimedCaptureState::PhotoRequested;
        requestPhoto_();
    }
}

void TimedCaptureController::stop() {
    state_ = TimedCaptureState::Off;
    for (QWidget* control : locked_) control->setEnabled(true);
    timer_->stop();
    countdown_->clear();
    countdown_->hide();
    // Also when the take-photo button ends the series: a stop button for a
    // series that no longer runs would only mislead.
    stopButton_->hide();
}
