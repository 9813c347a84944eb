// The working-buffer cache: memory given back is lent again to a later call
// that fits, and only a few idle blocks are kept.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "working_buffers.h"

namespace vellora::imgproc {
namespace {

TEST(WorkingBuffer, GivenBackMemoryIsLentAgainAndIdleBlocksAreBounded) {
    const std::size_t mb = std::size_t{1} << 20;
    void* first = nullptr;
    {
        WorkingBuffer buffer(9 * mb);
        first = buffer.mat(3, static_cast<int>(mb), CV_8UC3).data;
    }
    EXPECT_EQ(idleWorkingBuffers(), 1u);
    {
        // A smaller request is served from the kept block, not a new one.
        WorkingBuffer again(5 * mb);
        EXPECT_EQ(again.mat(5, static_cast<int>(mb), CV_8UC1).data, first);
        EXPECT_EQ(idleWorkingBuffers(), 0u);
        // A matrix larger than the block is refused.
        EXPECT_THROW(again.mat(11, static_cast<int>(mb), CV_8UC1), cv::Exception);
    }
    {
        // Six blocks in use at once: the first request (2 MB) gets the kept
        // 10 MB block, the others new blocks of 4 to 12 MB. Afterwards the
        // four largest are kept.
        std::vector<std::unique_ptr<WorkingBuffer>> many;
        for (std::size_t i = 1; i <= 6; ++i) {
            many.push_back(std::make_unique<WorkingBuffer>(i * 2 * mb));
        }
    }
    EXPECT_EQ(idleWorkingBuffers(), 4u);
    EXPECT_EQ(idleWorkingBytes(), (12 + 10 + 10 + 8) * mb);
}

}  // namespace
}  // namespace vellora::imgproc
