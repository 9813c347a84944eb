// Working memory kept between calls: large per-call images (the float plane of
// the background blur, the background and the division result) are lent from
// a cache instead of being mapped, faulted in and unmapped on every call.
#pragma once

#include <cstddef>
#include <opencv2/core.hpp>

namespace vellora::imgproc {

// One block of working memory for the duration of one call, lent from the
// cache of this loaded copy of the library and given back on destruction
// (normal return or exception). The bytes are whatever an earlier call left:
// every user writes each byte before it reads it.
class WorkingBuffer {
public:
    explicit WorkingBuffer(std::size_t bytes);
    ~WorkingBuffer();
    WorkingBuffer(const WorkingBuffer&) = delete;
    WorkingBuffer& operator=(const WorkingBuffer&) = delete;

    // A continuous matrix header of rows x cols elements of type over the
    // block, which must be large enough.
    cv::Mat mat(int rows, int cols, int type);

private:
    void* data_ = nullptr;
    std::size_t bytes_ = 0;
};

// Blocks kept idle in the cache right now, and their total size (for tests
// and measurements).
std::size_t idleWorkingBuffers();
std::size_t idleWorkingBytes();

}  // namespace vellora::imgproc
