// The timed capture: a photo every few seconds, chosen in the settings
// zone's timer list, with a countdown over the preview and a stop button
// beside it. Each tick of the one-second timer counts down; when the time is
// up a photo is asked for and the countdown shows the waiting picture until
// the next tick starts counting again.
#pragma once

#include <QList>
#include <QObject>

#include <functional>

class QLabel;
class QPushButton;
class QTimer;
class QWidget;

// Off: no series. Counting: the countdown shows the seconds left.
// PhotoRequested: the time was up; a photo was asked for and the countdown
// shows the waiting picture until the next tick.
enum class TimedCaptureState { Off, Counting, PhotoRequested };

class TimedCaptureController : public QObject {
    Q_OBJECT

public:
    // countdown and stopButton are shown while a series runs; locked are the
    // controls disabled meanwhile. requestPhoto asks the camera for a photo.
    TimedCaptureController(QLabel* countdown, QPushButton* stopButton, QList<QWidget*> locked,
                           std::function<void()> requestPhoto, QObject* parent = nullptr);

    // The seconds between photos of a timer-list entry; 0 for the first
    // entry (no timer), -1 for an entry that is not known.
    static int secondsFor(int entry);

    TimedCaptureState state() const { return state_; }
    bool running() const { return state_ != TimedCaptureState::Off; }
    QTimer* timer() const { return timer_; }

public slots:
    // Starts a series of the given timer-list entry; false (nothing
    // started) for an entry without a period.
    bool start(int entry);
    void tick();
    // Ends the series and puts the controls back (also when none runs).
    void stop();

private:
    QLabel* countdown_;
    QPushButton* stopButton_;
    QList<QWidget*> locked_;
    std::function<void()> requestPhoto_;
    QTimer* timer_;
    TimedCaptureState state_ = TimedCaptureState::Off;
    int interval_ = 0;
    int elapsed_ = 0;
};
