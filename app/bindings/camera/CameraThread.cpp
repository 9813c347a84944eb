/*
 * Lets other threads hand work to one thread through a locked queue. run takes out one piece at a
 * time and executes it with the lock released, so work may post more. The destructor sets ending_,
 * then joins once the queue is empty.
 */
#include "CameraThread.h"

CameraThread::CameraThread() : thread_([this] { run(); }) {}

CameraThread::~CameraThread() {
    {
        std::lock_guard<std::mutex> guard(lock_);
        ending_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void CameraThread::post(std::function<void()> fn) {
    {
        std::lock_guard<std::mutex> guard(lock_);
        work_.push_back(std::move(fn));
    }
    wake_.notify_one();
}

void CameraThread::run() {
    for (;;) {
        std::function<void()> next;
        {
            std::unique_lock<std::mutex> guard(lock_);
            wake_.wait(guard, [this] { return ending_ || !work_.empty(); });
            // The work handed in before the end still runs.
            if (work_.empty()) return;
            next = std::move(work_.front());
            work_.pop_front();
        }
        next();
    }
}
