// The sample grabber between a device and the library: passes samples of the
// requested subtype to a buffer callback, or buffers one sample for a pull.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

#include "capture_interface.h"

namespace zelk::camctl {

// Receives each sample the grabber hands on, on the streaming thread.
class BufferCallback {
public:
    virtual ~BufferCallback() = default;
    virtual int32_t BufferCB(double sampleTime, const uint8_t* buffer, int32_t length) = 0;
};

class SampleGrabber {
public:
    // The subtype the grabber hands on: YUY2 and MJPG pass through unchanged;
    // RGB24 is a 24-bit bottom-up bitmap (rows padded to 4 bytes), decoded
    // from an MJPG device.
    bool setMediaType(Subtype requested);
    // Connects the device's output. False when the device's subtype cannot
    // become the requested one.
    bool connect(Subtype deviceSubtype, int32_t width, int32_t height);
    // The connected subtype; false when not connected.
    bool connectedMediaType(Subtype& subtype) const;

    // Set before the stream runs.
    void setBufferSamples(bool on) { bufferSamples_ = on; }
    void setOneShot(bool on) { oneShot_ = on; }
    void setCallback(BufferCallback* callback) { callback_ = callback; }

    // The device's sample, on the streaming thread. False once the grabber
    // wants no more samples: in one-shot mode its one sample is buffered.
    // MJPG is decoded only for a sample that is handed on or buffered.
    bool onSample(double sampleTime, const uint8_t* data, int32_t length);
    // How many samples were decoded from MJPG since this grabber was made.
    int64_t decodedSamples() const { return decodedSamples_.load(); }

    // Size of the buffered sample; 0 when none.
    int64_t currentBufferSize();
    // Copies the buffered sample; false when none or when its size is not size.
    bool currentBuffer(uint8_t* dst, int64_t size);
    // In one-shot mode: waits until the one sample is buffered, at most ms.
    bool waitForCompletion(int milliseconds);

private:
    Subtype requested_ = Subtype::MJPG;
    bool connected_ = false;
    Subtype deviceSubtype_ = Subtype::MJPG;
    int32_t width_ = 0, height_ = 0;
    // Turned off by a stop while the stream may still be delivering.
    std::atomic<bool> bufferSamples_{false};
    std::atomic<bool> oneShot_{false};
    BufferCallback* callback_ = nullptr;

    std::vector<uint8_t> decoded_;  // streaming thread only
    std::atomic<int64_t> decodedSamples_{0};

    std::mutex mutex_;
    std::condition_variable completed_;
    bool complete_ = false;
    std::vector<uint8_t> buffered_;
};

}  // namespace zelk::camctl
