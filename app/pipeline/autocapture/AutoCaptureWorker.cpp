// The watcher's thread, the newest-frame slot and the session filter of the
// signals.
#include "AutoCaptureWorker.h"

#include <QMutexLocker>

#include <utility>

// The relay object is no child of this one, so it stays in the constructing thread when
// moveToThread() moves the worker. Calls queued to it emit the signals there, while
// processPending() runs in thread_.
AutoCaptureWorker::AutoCaptureWorker() : relay_(std::make_unique<QObject>()) {
    qRegisterMetaType<AutoCaptureState>("AutoCaptureState");
    thread_.setObjectName(QStringLiteral("AutoCapture"));
    moveToThread(&thread_);
    thread_.start();
}

AutoCaptureWorker::~AutoCaptureWorker() {
    stop();
    thread_.quit();
    // Waits for a running processPending() to end, so that the members it uses outlive it.
    thread_.wait();
}

void AutoCaptureWorker::start() {
    QMutexLocker lock(&mutex_);
    hasPending_ = false;
    pending_ = Frame();
    ++session_;
    running_ = true;
}

void AutoCaptureWorker::stop() {
    QMutexLocker lock(&mutex_);
    running_ = false;
    // A new session number: whatever the stopped one still has in flight is
    // dropped, and the watcher is reset before it sees the next frame.
    ++session_;
    hasPending_ = false;
    pending_ = Frame();
}

void AutoCaptureWorker::setSettleMs(int ms) {
    settleMs_ = ms;
}

void AutoCaptureWorker::submitFrame(const QImage& frame, qint64 timestampMs, bool outlineFound) {
    QMutexLocker lock(&mutex_);
    if (!running_) return;
    // One slot holds the newest frame: three frames submitted while the watcher is busy add 2 to
    // skipped_, and only the third is processed. The scheduled_ flag keeps at most one call
    // queued.
    if (hasPending_) ++skipped_;
    pending_ = Frame{frame, timestampMs, outlineFound, session_.load()};
    hasPending_ = true;
    if (scheduled_) return;
    scheduled_ = true;
    QMetaObject::invokeMethod(this, &AutoCaptureWorker::processPending, Qt::QueuedConnection);
}

void AutoCaptureWorker::processPending() {
    Frame frame;
    {
        QMutexLocker lock(&mutex_);
        // Cleared as the frame is taken, so one that arrives during feed() queues a call of its
        // own. The lock ends before feed(), so submitFrame() does not wait for the analysis.
        scheduled_ = false;
        if (!hasPending_) return;
        frame = std::move(pending_);
        pending_ = Frame();
        hasPending_ = false;
    }
    // start() and stop() only change the session number; the watcher itself is reset here, in the
    // thread that feeds it.
    if (frame.session != watcherSession_) {
        watcher_.reset();
        watcherSession_ = frame.session;
    }
    watcher_.setSettleMs(settleMs_.load());
    const StillnessWatcher::Step step =
        watcher_.feed(frame.image, frame.timestampMs, frame.outlineFound);
    frame.image = QImage();
    ++processed_;
    relay(frame.session, step);
}

void AutoCaptureWorker::relay(int session, StillnessWatcher::Step step) {
    QMetaObject::invokeMethod(
        relay_.get(),
        [this, session, step] {
            // Tested on delivery, since stop() or start() may have run after the step was queued:
            // a step of session 4 is dropped once session_ is 5.
            if (session != session_.load() || !running_.load()) return;
            emit stateChanged(step.state, step.progress);
            if (step.capture) emit captureRequested();
        },
        Qt::QueuedConnection);
}
