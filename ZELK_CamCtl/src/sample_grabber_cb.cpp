// BufferCB: counter and drop rule, then YUY2 conversion or TurboJPEG decoding
// into the reusable conversion buffer, then the library's receiver.
#include "sample_grabber_cb.h"

#include <new>

#include "jpeg_decoder.h"
#include "media_type.h"
#include "yuy2_convert.h"

namespace zelk::camctl {

bool dropSample(uint32_t counter, int32_t width) {
    if (width > 3264 && counter % 2 == 0) return true;
    if (width == 3264 && counter % 4 == 0) return true;
    return width == 0;
}

bool CSampleGrabberCB::ensureConvBuffer() {
    const int64_t needed = static_cast<int64_t>(width_) * height_ * 3;
    if (convSize_ != needed || !convBuffer_) {
        convBuffer_.reset();
        convSize_ = 0;
        convBuffer_.reset(new (std::nothrow) uint8_t[static_cast<size_t>(needed)]);
        if (!convBuffer_) return false;
        convSize_ = needed;
    }
    return true;
}

void CSampleGrabberCB::deliver() {
    FrameReceiver* receiver = receiver_.load();
    if (receiver != nullptr) {
        receiver->receiveFrame(convBuffer_.get(), width_, height_, static_cast<int32_t>(convSize_));
    }
}

int32_t CSampleGrabberCB::BufferCB(double sampleTime, const uint8_t* buffer, int32_t length) {
    ++counter_;
    if (dropSample(counter_, width_)) return 0;
    if (height_ <= 0 || width_ < 0 || buffer == nullptr || length <= 0) return 0;
    // A frame whose B, G, R bytes do not fit the int32 length of the interface
    // cannot be handed on.
    if (static_cast<int64_t>(width_) * height_ * 3 > INT32_MAX) return 0;
    sampleTime_ = sampleTime;

    if (mediaKind_ == kMediaKindYuy2) {
        // A short sample would be read past its end; it is dropped like any
        // other sample that cannot be decoded.
        if (static_cast<int64_t>(length) < static_cast<int64_t>(width_) * height_ * 2) return 0;
        if (!ensureConvBuffer()) return 0;
        convertYuy2ToBgr(buffer, static_cast<size_t>(length), width_, height_, convBuffer_.get());
        deliver();
        return 0;
    }

    if (!ensureConvBuffer()) return 0;
    if (decodeJpegToBgr(buffer, length, width_, height_, convBuffer_.get()) ==
        JpegResult::Decoded) {
        deliver();
    }
    return 0;
}

}  // namespace zelk::camctl
