// Sequence timeline and look-ahead sample preparation of virtual cameras.
#include "virtual_sequence.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>

namespace zelk::camctl {

// Turns the steps' durations into running end frames, which stepAt() can search. Steps of 0.5 s
// and 1 s at 30 fps last 15 and 30 frames, so ends_ becomes 15, 45. Because a step lasts at least
// one frame, the ends rise strictly and even a zero-second step is shown.
SequenceTimeline::SequenceTimeline(const std::vector<VirtualStep>& steps, double fps, bool loop)
    : loop_(loop) {
    int64_t end = 0;
    for (const VirtualStep& s : steps) {
        // The reader bounds seconds and fps, so the product fits easily.
        end += std::max<int64_t>(1, std::llround(s.seconds * fps));
        ends_.push_back(end);
    }
}

size_t SequenceTimeline::stepAt(int64_t frame) const {
    if (ends_.empty()) return 0;
    if (frame < 0) frame = 0;
    if (frame >= frames()) {
        if (!loop_) return ends_.size() - 1;
        frame %= frames();
    }
    // The first end greater than the frame belongs to the step that shows it. With ends 15 and 45,
    // frame 14 gives step 0 and frame 15 already step 1; when looping, frame 50 wraps to 5 and
    // gives step 0 again.
    return static_cast<size_t>(std::upper_bound(ends_.begin(), ends_.end(), frame) - ends_.begin());
}

// Keeps a reference to the device, which must therefore outlive this object. The thread starts in
// the body, once the members it reads are initialised.
SequenceSamples::SequenceSamples(const VirtualDevice& device, Subtype subtype, int32_t width,
                                 int32_t height, size_t ahead)
    : device_(device), subtype_(subtype), width_(width), height_(height), ahead_(ahead) {
    worker_ = std::thread([this] { work(); });
}

SequenceSamples::~SequenceSamples() {
    cancel();
    if (worker_.joinable()) worker_.join();
}

void SequenceSamples::cancel() {
    {
        // Set under the mutex so that a waiter cannot miss the change between testing its
        // condition and going to sleep.
        std::lock_guard<std::mutex> lock(mutex_);
        cancelled_ = true;
    }
    changed_.notify_all();
}

// Reads current_, so the caller must hold the mutex. With 6 looping steps, 4 ahead and step 4
// shown, the result is 4, 5, 0, 1, 2; without looping it is 4, 5.
std::vector<size_t> SequenceSamples::window() const {
    const size_t n = device_.sequence.size();
    std::vector<size_t> steps;
    // The bound i < n keeps a short looping sequence from listing a step twice.
    for (size_t i = 0; i <= ahead_ && i < n; ++i) {
        size_t step = current_ + i;
        if (step >= n) {
            if (!device_.loop) break;
            step %= n;
        }
        steps.push_back(step);
    }
    return steps;
}

std::shared_ptr<const PreparedImage> SequenceSamples::samples(size_t step) {
    std::unique_lock<std::mutex> lock(mutex_);
    // Moving to another step shifts the window: samples outside it are dropped, and the worker,
    // which may be sleeping on a full window, is woken to fill the new places.
    if (step != current_) {
        current_ = step;
        const std::vector<size_t> keep = window();
        for (auto it = ready_.begin(); it != ready_.end();) {
            it = std::find(keep.begin(), keep.end(), it->first) == keep.end() ? ready_.erase(it)
                                                                              : std::next(it);
        }
        changed_.notify_all();
    }
    changed_.wait(lock, [&] { return cancelled_ || !failure_.empty() || ready_.count(step) != 0; });
    if (cancelled_) return nullptr;
    // A step that was prepared before the worker failed is still returned; the failure surfaces
    // only at a step that is missing.
    if (ready_.count(step) == 0) throw std::runtime_error(failure_);
    return ready_.at(step);
}

void SequenceSamples::work() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!cancelled_) {
        size_t next = 0;
        bool found = false;
        for (size_t step : window()) {
            if (ready_.count(step) == 0) {
                next = step;
                found = true;
                break;
            }
        }
        if (!found) {
            changed_.wait(lock);
            continue;
        }
        // Loading and encoding run without the mutex, so samples() and cancel() are not held up by
        // a slow image.
        lock.unlock();
        std::shared_ptr<const PreparedImage> prepared;
        std::string failure;
        try {
            prepared = std::make_shared<const PreparedImage>(prepareSample(
                loadImageOrGrey(device_.sequence[next].image), device_, subtype_, width_, height_));
        } catch (const std::exception& e) {
            failure = e.what();
        } catch (...) {
            failure = "the samples of a step could not be made";
        }
        lock.lock();
        if (!prepared) {
            // Handed to the streaming thread, which ends the stream with it.
            failure_ = failure;
            changed_.notify_all();
            return;
        }
        // The shown step may have moved on meanwhile: keep only what is still wanted.
        const std::vector<size_t> keep = window();
        if (std::find(keep.begin(), keep.end(), next) != keep.end()) {
            ready_[next] = std::move(prepared);
            changed_.notify_all();
        }
    }
}

}  // namespace zelk::camctl
