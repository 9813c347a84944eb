// CaptureWorker: the one thread the scanning modes process their captures
// on. Jobs run one after another in the order they were handed in; each
// result comes back on the owner's thread, in the same order, unless the
// results still on their way were discarded (a change of mode).
#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <functional>
#include <utility>

class CaptureWorker : public QObject {
    Q_OBJECT

public:
    explicit CaptureWorker(QObject* parent = nullptr);
    // Jobs not started yet are dropped; the running one is waited for. No
    // result is delivered afterwards.
    ~CaptureWorker() override;

    // Whether discardPending() drops the result: captures shown on tiles can
    // be dropped, a save the operator asked for is always completed.
    enum class Delivery { UnlessDiscarded, Always };

    // Runs job on the worker thread; done(result) follows on this object's
    // thread. A job that throws gives a default-constructed result.
    template <typename Result>
    void run(std::function<Result()> job, std::function<void(const Result&)> done,
             Delivery delivery = Delivery::UnlessDiscarded) {
        auto* watcher = new QFutureWatcher<Result>(this);
        const quint64 generation = generation_;
        connect(watcher, &QFutureWatcherBase::finished, this,
                [this, watcher, generation, delivery, done = std::move(done)] {
                    const Result result = watcher->result();
                    watcher->deleteLater();
                    const bool wanted = delivery == Delivery::Always || generation == generation_;
                    if (wanted && done) done(result);
                    finishOne();
                });
        startOne();
        watcher->setFuture(QtConcurrent::run(&pool_, [job = std::move(job)]() -> Result {
            try {
                return job();
            } catch (...) {
                return Result();
            }
        }));
    }

    // Results of the jobs handed in so far are not delivered (the jobs still
    // run: a job may have started a write that must complete).
    void discardPending() { ++generation_; }
    // Jobs handed in whose result has not come back yet.
    int pending() const { return pending_; }

signals:
    // True when the first job is handed in, false when the last result is
    // back.
    void busyChanged(bool busy);

private:
    void startOne();
    void finishOne();

    QThreadPool pool_;
    quint64 generation_ = 0;
    int pending_ = 0;
};
