// The hands-free capture worker on its real thread: the newest frame wins
// when the worker is busy, and stopping is immediate.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSemaphore>
#include <QThread>

#include <functional>
#include <vector>

#include "AutoCaptureWorker.h"
#include "autocapture_frames.h"
#include "qt_test_support.h"

namespace {

// Waits (handling the GUI thread's events only when asked) until done()
// holds; false after ten seconds, so a fault fails instead of hanging.
bool waitFor(const std::function<bool()>& done, bool handleEvents) {
    QElapsedTimer guard;
    guard.start();
    while (!done()) {
        if (guard.elapsed() > 10000) return false;
        if (handleEvents) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

// Collects what the worker emits.
struct Signals {
    std::vector<AutoCaptureState> states;
    std::vector<double> progress;
    int captures = 0;

    explicit Signals(AutoCaptureWorker& worker) {
        QObject::connect(
            &worker, &AutoCaptureWorker::stateChanged, &worker,
            [this](AutoCaptureState state, double p) {
                states.push_back(state);
                progress.push_back(p);
            },
            Qt::DirectConnection);
        QObject::connect(
            &worker, &AutoCaptureWorker::captureRequested, &worker, [this] { ++captures; },
            Qt::DirectConnection);
    }
};

QImage pageFrame(unsigned seed, QImage::Format format = QImage::Format_RGB888) {
    autocapture_frames::Shot shot;
    shot.spread = 2;
    return autocapture_frames::drawShot(shot, seed).convertToFormat(format);
}

// Hands one frame over and waits until the worker has looked at it, without
// handling the GUI thread's events (the signals stay queued).
void submitAndWait(AutoCaptureWorker& worker, const QImage& frame, qint64 ms) {
    const int before = worker.processedFrames();
    worker.submitFrame(frame, ms, true);
    ASSERT_TRUE(waitFor([&] { return worker.processedFrames() > before; }, false));
}

class AutoCaptureWorkerTest : public ::testing::Test {
protected:
    void SetUp() override { testApplication(); }
};

TEST_F(AutoCaptureWorkerTest, RunsOnItsOwnThread) {
    AutoCaptureWorker worker;
    EXPECT_NE(worker.thread(), QThread::currentThread());
    EXPECT_EQ(worker.thread(), worker.workerThread());
    EXPECT_TRUE(worker.workerThread()->isRunning());
}

// While the worker is held busy, 40 frames arrive: it then looks at the
// newest one only, and the other 39 are counted as skipped.
TEST_F(AutoCaptureWorkerTest, FramesPostedFasterThanProcessedAreSkipped) {
    AutoCaptureWorker worker;
    Signals got(worker);
    worker.start();
    QSemaphore entered, release;
    QMetaObject::invokeMethod(
        &worker,
        [&] {
            entered.release();
            release.acquire();
        },
        Qt::QueuedConnection);
    entered.acquire();

    for (int i = 0; i < 40; ++i) {
        worker.submitFrame(
            pageFrame(unsigned(i), i % 2 ? QImage::Format_RGB32 : QImage::Format_RGB888), i * 20,
            true);
    }
    release.release();
    ASSERT_TRUE(
        waitFor([&] { return worker.processedFrames() == 1 && got.states.size() == 1; }, true));
    // Nothing more is on its way.
    QMetaObject::invokeMethod(
        &worker, [&] { entered.release(); }, Qt::QueuedConnection);
    entered.acquire();
    QCoreApplication::processEvents();
    EXPECT_EQ(worker.processedFrames(), 1);
    EXPECT_EQ(worker.skippedFrames(), 39);
    EXPECT_EQ(got.states.size(), 1u);
}

// Frames of a page at rest, 100 ms apart, are captured at 700 ms; a stop at
// 600 ms resets the watcher, so after a new start the page needs its full
// settle time again (captured at 700 + 700 ms, not at 700).
TEST_F(AutoCaptureWorkerTest, StopResetsTheWatcher) {
    AutoCaptureWorker worker;
    Signals got(worker);
    worker.start();
    for (qint64 ms = 0; ms <= 600; ms += 100) submitAndWait(worker, pageFrame(unsigned(ms)), ms);
    ASSERT_TRUE(waitFor([&] { return got.states.size() == 7; }, true));
    EXPECT_EQ(got.states.back(), AutoCaptureState::Settling);
    EXPECT_EQ(got.captures, 0);

    worker.stop();
    EXPECT_FALSE(worker.isRunning());
    // Ignored while stopped.
    worker.submitFrame(pageFrame(1), 650, true);
    worker.start();
    std::vector<qint64> captureTimes;
    for (qint64 ms = 700; ms <= 1500; ms += 100) {
        submitAndWait(worker, pageFrame(unsigned(ms)), ms);
        const int before = got.captures;
        ASSERT_TRUE(
            waitFor([&] { return got.progress.size() == size_t(7 + (ms - 600) / 100); }, true));
        if (got.captures > before) captureTimes.push_back(ms);
    }
    EXPECT_EQ(worker.processedFrames(), 16);
    EXPECT_EQ(captureTimes, std::vector<qint64>{1400});
}

// A capture the worker decided on just before stop() never arrives, nor do
// frames handed over afterwards; a frame waiting to be looked at is dropped.
TEST_F(AutoCaptureWorkerTest, NothingOfAStoppedSessionArrives) {
    AutoCaptureWorker worker;
    Signals got(worker);
    worker.setSettleMs(300);
    worker.start();
    for (qint64 ms = 0; ms <= 300; ms += 100) submitAndWait(worker, pageFrame(unsigned(ms)), ms);
    // The capture of the frame at 300 ms is queued for this thread: stop now.
    worker.stop();
    QCoreApplication::processEvents();
    EXPECT_EQ(got.captures, 0);
    EXPECT_TRUE(got.states.empty());

    // A pending frame is dropped by stop().
    worker.start();
    QSemaphore entered, release;
    QMetaObject::invokeMethod(
        &worker,
        [&] {
            entered.release();
            release.acquire();
        },
        Qt::QueuedConnection);
    entered.acquire();
    worker.submitFrame(pageFrame(9), 1000, true);
    worker.stop();
    release.release();
    QMetaObject::invokeMethod(
        &worker, [&] { entered.release(); }, Qt::QueuedConnection);
    entered.acquire();
    QCoreApplication::processEvents();
    EXPECT_EQ(worker.processedFrames(), 4);
    EXPECT_TRUE(got.states.empty());

    // The same worker runs again after a start, with the settle time it was given.
    worker.start();
    for (qint64 ms = 2000; ms <= 2300; ms += 100)
        submitAndWait(worker, pageFrame(unsigned(ms)), ms);
    ASSERT_TRUE(waitFor([&] { return got.captures == 1; }, true));
    EXPECT_EQ(got.states.size(), 4u);
}

}  // namespace
