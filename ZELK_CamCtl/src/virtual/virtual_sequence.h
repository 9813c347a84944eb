// A sequence camera: which step each frame of its own clock shows, and the
// steps' samples, prepared on a worker a bounded number of steps ahead of
// the one shown, so that a long sequence of large images neither delays the
// first frame nor fills the memory.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "virtual_frames.h"
#include "virtual_manifest.h"

namespace zelk::camctl {

class SequenceTimeline {
public:
    // Each step lasts round(seconds x fps) frames, at least one.
    SequenceTimeline(const std::vector<VirtualStep>& steps, double fps, bool loop);

    // The step that frame `frame` (0, 1, ...) shows: after the last step the
    // last one stays, or the sequence starts again when it loops.
    size_t stepAt(int64_t frame) const;
    int64_t frames() const { return ends_.empty() ? 0 : ends_.back(); }

private:
    std::vector<int64_t> ends_;  // the first frame after each step
    bool loop_;
};

class SequenceSamples {
public:
    // Steps prepared beyond the one shown.
    static constexpr size_t kStepsAhead = 4;

    SequenceSamples(const VirtualDevice& device, Subtype subtype, int32_t width, int32_t height,
                    size_t ahead = kStepsAhead);
    ~SequenceSamples();
    SequenceSamples(const SequenceSamples&) = delete;
    SequenceSamples& operator=(const SequenceSamples&) = delete;

    // The samples of `step`, waiting for the worker when they are not ready;
    // steps behind it are let go. Null once cancel() was called; throws
    // std::runtime_error when the worker could not make them.
    std::shared_ptr<const PreparedImage> samples(size_t step);

    // Wakes a waiting samples() with null and ends the worker; any thread.
    void cancel();

private:
    void work();
    // The steps to hold while `current_` is shown, nearest first.
    std::vector<size_t> window() const;

    const VirtualDevice& device_;
    const Subtype subtype_;
    const int32_t width_, height_;
    const size_t ahead_;

    std::mutex mutex_;
    std::condition_variable changed_;
    size_t current_ = 0;
    bool cancelled_ = false;
    std::string failure_;  // why the worker stopped, when it failed
    std::map<size_t, std::shared_ptr<const PreparedImage>> ready_;
    std::thread worker_;
};

}  // namespace zelk::camctl
