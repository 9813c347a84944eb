// Runs the stillness watcher on a thread of its own, fed with the frames the
// preview shows.
#pragma once

#include <QImage>
#include <QMetaType>
#include <QMutex>
#include <QObject>
#include <QThread>

#include <atomic>
#include <memory>

#include "StillnessWatcher.h"

Q_DECLARE_METATYPE(AutoCaptureState)

// Lives on its own thread from construction to destruction; create and
// delete it on the GUI thread (the destructor ends the thread). Frames are
// handed over with submitFrame() from any thread: the worker keeps only the
// newest frame not yet looked at, so a busy worker skips frames and never
// lets them queue up. Its signals are emitted on the thread that created it,
// after a queued hop from the worker thread, and only while the session in
// which they arose is still running: once stop() has returned, nothing of the
// stopped session arrives any more, not even a signal already on its way.
class AutoCaptureWorker : public QObject {
    Q_OBJECT
public:
    AutoCaptureWorker();
    ~AutoCaptureWorker() override;

    // Starts a fresh session (nothing seen, nothing captured); frames are
    // taken from now on. Starting a running worker starts afresh.
    void start();
    // Stops at once: the pending frame is dropped, the watcher is reset, and
    // no signal of the session is emitted any more.
    void stop();
    bool isRunning() const { return running_.load(); }

    // Settle time of the watcher, taken from the next frame on.
    void setSettleMs(int ms);

    // A frame the preview shows (RGB888 or RGB32; the image is shared, not
    // copied), its time on the caller's clock in milliseconds and whether
    // the document or book outline is found in it. Ignored while stopped.
    void submitFrame(const QImage& frame, qint64 timestampMs, bool outlineFound);

    // Counts since construction: frames looked at, and frames replaced by a
    // newer one before they were looked at.
    int processedFrames() const { return processed_.load(); }
    int skippedFrames() const { return skipped_.load(); }

    // The thread the watcher runs on.
    QThread* workerThread() { return &thread_; }

signals:
    // The watcher's state after each frame looked at.
    void stateChanged(AutoCaptureState state, double progress);
    // The picture in view has come to rest: take one photo now.
    void captureRequested();

private:
    struct Frame {
        QImage image;
        qint64 timestampMs = 0;
        bool outlineFound = false;
        int session = 0;
    };

    void processPending();
    // Emits on the creating thread, unless the session has ended meanwhile.
    void relay(int session, StillnessWatcher::Step step);

    QThread thread_;
    // Stays on the creating thread: the target of the queued hop back.
    std::unique_ptr<QObject> relay_;

    QMutex mutex_;  // guards pending_, hasPending_, scheduled_
    Frame pending_;
    bool hasPending_ = false;
    bool scheduled_ = false;

    std::atomic<bool> running_{false};
    std::atomic<int> session_{0};
    std::atomic<int> settleMs_{StillnessWatcher::kDefaultSettleMs};
    std::atomic<int> processed_{0};
    std::atomic<int> skipped_{0};

    // Used on the worker thread only.
    StillnessWatcher watcher_;
    int watcherSession_ = 0;
};
