// The frame slot and its lock.
#include "frame_slot.h"

#include <cstring>

namespace zelk::camctl {

void FrameSlot::store(const uint8_t* frame, int32_t width, int32_t height, int32_t length) {
    std::lock_guard<std::mutex> guard(lock_);
    if (length != lastLength_) {
        lastLength_ = length;
        // The old image is given up before the new one is allocated, so the two never take up
        // memory together. If create throws, the slot is left empty and the check below handles
        // it.
        image_.release();
        try {
            image_.create(height, width, CV_8UC3);
        } catch (...) {
            image_.release();
        }
    }
    const int64_t bytes = static_cast<int64_t>(width) * height * 3;
    // The image is a byte store of the frame's length; a frame that does not
    // fit it (or no image at all) leaves the slot empty.
    if (image_.empty() || image_.data == nullptr ||
        static_cast<int64_t>(image_.total() * image_.elemSize()) < bytes || bytes > length) {
        // A zero length makes copyOut refuse the slot and makes the next frame of non-zero length
        // try the allocation again.
        lastLength_ = 0;
        return;
    }
    std::memcpy(image_.data, frame, static_cast<size_t>(bytes));
}

int32_t FrameSlot::copyOut(uint8_t* dst, int32_t width, int32_t height, int32_t* outWidth,
                           int32_t* outHeight, int32_t* outLength) {
    std::lock_guard<std::mutex> guard(lock_);
    // The size must match exactly because dst was sized by the caller for width x height. The
    // outputs are written only after this test, so a refused call leaves them untouched.
    if (image_.empty() || lastLength_ <= 0 || image_.cols != width || image_.rows != height) {
        return -1;
    }
    const int64_t bytes = static_cast<int64_t>(width) * height * 3;
    *outWidth = width;
    *outHeight = height;
    *outLength = static_cast<int32_t>(bytes);
    // One copy is enough because an image made by create has no gaps between its rows.
    std::memcpy(dst, image_.data, static_cast<size_t>(bytes));
    return 1;
}

void FrameSlot::releaseImage() {
    std::lock_guard<std::mutex> guard(lock_);
    image_.release();
}

// The pixels stay allocated, but copyOut refuses them from here on, and the next store builds a
// new image.
void FrameSlot::resetLength() {
    std::lock_guard<std::mutex> guard(lock_);
    lastLength_ = 0;
}

// Both changes happen under one lock, so no store can slip in between them.
void FrameSlot::resetLengthAndRelease() {
    std::lock_guard<std::mutex> guard(lock_);
    lastLength_ = 0;
    image_.release();
}

bool FrameSlot::hasImage() {
    std::lock_guard<std::mutex> guard(lock_);
    return !image_.empty();
}

int32_t FrameSlot::lastLength() {
    std::lock_guard<std::mutex> guard(lock_);
    return lastLength_;
}

}  // namespace zelk::camctl
