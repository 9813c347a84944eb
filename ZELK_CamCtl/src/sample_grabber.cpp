// Sample grabber: subtype check at connection, MJPG-to-bitmap decoding for
// bitmap consumers, the buffer callback and the one-shot sample buffer.
#include "sample_grabber.h"

#include <chrono>
#include <cstring>

#include "jpeg_decoder.h"

namespace zelk::camctl {

// Only records the wish. The check against the device is made in connect, so this has to be called
// first.
bool SampleGrabber::setMediaType(Subtype requested) {
    requested_ = requested;
    return true;
}

bool SampleGrabber::connect(Subtype deviceSubtype, int32_t width, int32_t height) {
    const bool same = deviceSubtype == requested_;
    const bool decodable = deviceSubtype == Subtype::MJPG && requested_ == Subtype::RGB24;
    // The type and size are stored even when the connection is refused; connected_ is what keeps
    // onSample from using them.
    connected_ = (same || decodable) && width > 0 && height > 0;
    deviceSubtype_ = deviceSubtype;
    width_ = width;
    height_ = height;
    return connected_;
}

bool SampleGrabber::connectedMediaType(Subtype& subtype) const {
    // On failure subtype is left as it was. On success it is the subtype handed on, so an MJPG
    // device feeding a bitmap consumer reports RGB24.
    if (!connected_) return false;
    subtype = requested_;
    return true;
}

bool SampleGrabber::onSample(double sampleTime, const uint8_t* data, int32_t length) {
    if (!connected_ || data == nullptr || length <= 0) return true;
    // Read once: a stop may turn them off while this sample is under way.
    const bool buffering = bufferSamples_.load();
    const bool oneShot = oneShot_.load();
    if (buffering) {
        // This early look spares decoding a sample that would be thrown away. The lock is dropped
        // again before decoding, so readers of the buffered sample are not held up by it.
        std::lock_guard<std::mutex> lock(mutex_);
        if (oneShot && complete_) return false;  // the one sample is taken already
    } else if (callback_ == nullptr) {
        return true;  // nobody takes the sample: nothing to decode it for
    }
    const uint8_t* out = data;
    int64_t outLength = length;
    if (requested_ == Subtype::RGB24 && deviceSubtype_ == Subtype::MJPG) {
        // Rows are padded to 4 bytes: 641 x 480 needs 1924 x 480 = 923520 bytes. The buffer is
        // resized only when this number changes.
        const int64_t bytes = bitmapStride(width_) * height_;
        if (static_cast<int64_t>(decoded_.size()) != bytes) decoded_.assign(bytes, 0);
        // Counted before the result is known, so a sample that fails to decode is included.
        decodedSamples_.fetch_add(1);
        if (decodeJpegToBottomUpBitmap(data, length, width_, height_, decoded_.data(), bytes) !=
            JpegResult::Decoded) {
            return true;  // an undecodable sample is not handed on
        }
        out = decoded_.data();
        outLength = bytes;
    }
    if (buffering) {
        std::lock_guard<std::mutex> lock(mutex_);
        // Checked again because the lock was free during decoding. The samples are copied, since
        // the source is the caller's memory or decoded_, which the next decoded sample overwrites.
        if (oneShot && complete_) return false;
        buffered_.assign(out, out + outLength);
        if (oneShot) {
            // Set under the mutex that waitForCompletion holds while testing it, so the wake-up
            // cannot be missed.
            complete_ = true;
            completed_.notify_all();
            return false;
        }
        return true;
    }
    // The callback takes an int32 length, so a larger sample is dropped instead of being cut down
    // by the cast. It runs without the mutex held.
    if (callback_ != nullptr && outLength <= INT32_MAX) {
        callback_->BufferCB(sampleTime, out, static_cast<int32_t>(outLength));
    }
    return true;
}

int64_t SampleGrabber::currentBufferSize() {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int64_t>(buffered_.size());
}

bool SampleGrabber::currentBuffer(uint8_t* dst, int64_t size) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The size must be equal, not merely large enough. A sample buffered after currentBufferSize
    // was read may differ in size, and then the copy is refused.
    if (dst == nullptr || buffered_.empty() || static_cast<int64_t>(buffered_.size()) != size) {
        return false;
    }
    std::memcpy(dst, buffered_.data(), buffered_.size());
    return true;
}

bool SampleGrabber::waitForCompletion(int milliseconds) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The predicate covers a sample that arrived before the wait began as well as spurious
    // wake-ups. A timeout returns false.
    return completed_.wait_for(lock, std::chrono::milliseconds(milliseconds),
                               [this] { return complete_; });
}

}  // namespace zelk::camctl
