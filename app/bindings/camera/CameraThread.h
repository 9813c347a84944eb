// CameraThread: the one thread a loaded camera library is called from. Calls
// made on another thread are carried over and waited for; calls made on it
// are made directly. Work runs one piece after another, in the order it was
// handed in. It needs no Qt event loop.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <type_traits>
#include <utility>

class CameraThread {
public:
    CameraThread();
    // Finishes the work handed in so far, then ends and joins the thread.
    ~CameraThread();

    CameraThread(const CameraThread&) = delete;
    CameraThread& operator=(const CameraThread&) = delete;

    // Runs fn on the camera thread and returns its result.
    template <typename Fn>
    auto call(Fn fn) -> decltype(fn()) {
        using Result = decltype(fn());
        if (onThread()) return fn();
        std::promise<Result> promise;
        std::future<Result> result = promise.get_future();
        post([&] {
            if constexpr (std::is_void_v<Result>) {
                fn();
                promise.set_value();
            } else {
                promise.set_value(fn());
            }
        });
        return result.get();
    }

    // Queues fn on the camera thread and returns at once.
    void post(std::function<void()> fn);

    bool onThread() const { return std::this_thread::get_id() == thread_.get_id(); }

private:
    void run();

    std::mutex lock_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> work_;
    bool ending_ = false;
    std::thread thread_;  // last: it starts once the rest exists
};
