// FrameSlot: the latest decoded frame of delivery mode 1 and its length,
// guarded by the copy's one frame lock.
#pragma once

#include <cstdint>
#include <mutex>

#include <opencv2/core.hpp>

namespace zelk::camctl {

class FrameSlot {
public:
    // The receiver's store: recreates the image when the length changes (kept
    // otherwise, so steady delivery allocates nothing) and copies the frame in.
    void store(const uint8_t* frame, int32_t width, int32_t height, int32_t length);

    // Copies the slot to dst when it holds a frame of exactly width x height;
    // writes the three outputs and returns 1, else returns -1.
    int32_t copyOut(uint8_t* dst, int32_t width, int32_t height, int32_t* outWidth,
                    int32_t* outHeight, int32_t* outLength);

    void releaseImage();
    void resetLength();
    void resetLengthAndRelease();

    bool hasImage();
    int32_t lastLength();

private:
    std::mutex lock_;
    cv::Mat image_;
    int32_t lastLength_ = 0;
};

}  // namespace zelk::camctl
