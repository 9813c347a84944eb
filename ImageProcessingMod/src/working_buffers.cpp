// Working memory kept between calls, one cache per loaded copy of the library.
#include "working_buffers.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <new>
#include <vector>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace vellora::imgproc {

namespace {

struct Block {
    void* data = nullptr;
    std::size_t bytes = 0;
};

// Idle blocks, best fit first. A static object of this file: with hidden
// visibility and no GNU unique symbols every loaded copy of the library has
// its own, and its destructor frees the blocks when that copy is unloaded.
// Calls running at the same time each take their own blocks; at most
// kKeptBlocks idle blocks are kept (three per colour optimisation).
class BlockCache {
public:
    static BlockCache& instance() {
        static BlockCache cache;
        return cache;
    }

    ~BlockCache() {
        for (Block& block : idle_) std::free(block.data);
    }

    // The smallest idle block of at least `bytes`, or a new one (2 MB
    // aligned; on Linux backed by huge pages where the system allows, which
    // spares most page faults when it is first touched).
    Block take(std::size_t bytes) {
        const std::size_t size =
            std::max<std::size_t>(1, (bytes + kHugePage - 1) / kHugePage) * kHugePage;
        Block givenUp;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            auto best = idle_.end();
            for (auto it = idle_.begin(); it != idle_.end(); ++it) {
                if (it->bytes >= size && (best == idle_.end() || it->bytes < best->bytes))
                    best = it;
            }
            if (best != idle_.end()) {
                const Block found = *best;
                idle_.erase(best);
                return found;
            }
            // None fits: with the cache full, the smallest idle block is
            // given up for the new one, so that growing frames do not pile up
            // blocks that no longer fit.
            if (idle_.size() >= kKeptBlocks) {
                auto smallest = std::min_element(idle_.begin(), idle_.end(), smaller);
                givenUp = *smallest;
                idle_.erase(smallest);
            }
        }
        std::free(givenUp.data);
        Block block;
        block.data = std::aligned_alloc(kHugePage, size);
        if (block.data == nullptr) throw std::bad_alloc();
        block.bytes = size;
#ifdef __linux__
        madvise(block.data, size, MADV_HUGEPAGE);
#endif
        return block;
    }

    // Keeps the block for a later call, or frees the smallest of the idle
    // blocks and this one when kKeptBlocks are kept already.
    void give(Block block) noexcept {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (idle_.size() < kKeptBlocks) {
                idle_.push_back(block);  // capacity reserved: does not throw
                return;
            }
            auto smallest = std::min_element(idle_.begin(), idle_.end(), smaller);
            if (smallest->bytes < block.bytes) std::swap(*smallest, block);
        }
        std::free(block.data);
    }

    std::size_t idleCount() {
        std::lock_guard<std::mutex> lock(mutex_);
        return idle_.size();
    }

    std::size_t idleBytes() {
        std::lock_guard<std::mutex> lock(mutex_);
        std::size_t total = 0;
        for (const Block& block : idle_) total += block.bytes;
        return total;
    }

private:
    static constexpr std::size_t kHugePage = 2 * 1024 * 1024;
    static constexpr std::size_t kKeptBlocks = 4;
    static bool smaller(const Block& a, const Block& b) {
        return a.bytes < b.bytes;
    }

    BlockCache() {
        idle_.reserve(kKeptBlocks);
    }

    std::mutex mutex_;
    std::vector<Block> idle_;
};

}  // namespace

WorkingBuffer::WorkingBuffer(std::size_t bytes) {
    const Block block = BlockCache::instance().take(bytes);
    data_ = block.data;
    bytes_ = block.bytes;
}

WorkingBuffer::~WorkingBuffer() {
    BlockCache::instance().give(Block{data_, bytes_});
}

cv::Mat WorkingBuffer::mat(int rows, int cols, int type) {
    const std::size_t needed =
        static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols) * CV_ELEM_SIZE(type);
    CV_Assert(rows >= 0 && cols >= 0 && needed <= bytes_);
    return cv::Mat(rows, cols, type, data_);
}

std::size_t idleWorkingBuffers() {
    return BlockCache::instance().idleCount();
}

std::size_t idleWorkingBytes() {
    return BlockCache::instance().idleBytes();
}

}  // namespace vellora::imgproc
