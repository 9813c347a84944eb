// CSampleGrabberCB: the frame receiver on the streaming thread. Applies the
// drop rule, decodes YUY2 and JPEG samples and hands frames to the library.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "sample_grabber.h"

namespace zelk::camctl {

// The library's own frame receiver (installed by ZELK_Camctl_Init).
class FrameReceiver {
public:
    virtual ~FrameReceiver() = default;
    virtual void receiveFrame(uint8_t* frame, int32_t width, int32_t height, int32_t length) = 0;
};

// Whether the drop rule drops the sample numbered counter (counted from 1)
// at this frame width: above 3264 every second sample, at exactly 3264 every
// fourth, and every sample while the width is 0.
bool dropSample(uint32_t counter, int32_t width);

class CSampleGrabberCB : public BufferCallback {
public:
    int32_t BufferCB(double sampleTime, const uint8_t* buffer, int32_t length) override;

    // Set while no stream runs.
    void setSize(int32_t width, int32_t height) {
        width_ = width;
        height_ = height;
    }
    void setMediaKind(int32_t kind) { mediaKind_ = kind; }
    // May be set while a stream runs.
    void setReceiver(FrameReceiver* receiver) { receiver_.store(receiver); }

    double sampleTime() const { return sampleTime_; }

private:
    void deliver();
    bool ensureConvBuffer();

    int32_t width_ = 0, height_ = 0;
    // Unsigned so that it wraps instead of overflowing; the drop rule only
    // looks at its lowest two bits.
    uint32_t counter_ = 0;
    double sampleTime_ = 0.0;
    std::unique_ptr<uint8_t[]> convBuffer_;
    int64_t convSize_ = 0;
    int32_t mediaKind_ = 1;
    std::atomic<FrameReceiver*> receiver_{nullptr};
};

}  // namespace zelk::camctl
