// A scripted V4L2 driver behind the capture layer's kernel interface: nodes
// with formats, frame sizes, controls and mmap buffers in test memory, and a
// script of what the stream does next (frames, flagged buffers, errno values).
#pragma once

#include <sys/eventfd.h>

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "v4l2/v4l2_ioctl.h"

namespace camtest {

// What the streaming node does next, in order.
struct FakeStep {
    enum class Kind {
        Frame,         // fills the oldest queued buffer; poll reports it readable
        DequeueError,  // poll reports readable, then VIDIOC_DQBUF fails with error
        PollEvents,    // poll reports events on the node (POLLERR, ...)
        PollError,     // poll itself fails with error
    };
    Kind kind = Kind::Frame;
    std::vector<uint8_t> bytes;  // Frame
    uint32_t flags = 0;          // Frame: buffer flags, e.g. V4L2_BUF_FLAG_ERROR
    int error = 0;               // DequeueError, PollError
    short events = 0;            // PollEvents

    static FakeStep frame(std::vector<uint8_t> bytes, uint32_t flags = 0);
    static FakeStep dequeueError(int error);
    static FakeStep pollEvents(short events);
    static FakeStep pollError(int error);
};

struct FakeControl {
    int32_t min = 0, max = 0, step = 1, defaultValue = 0, value = 0;
    uint32_t flags = 0;  // V4L2_CTRL_FLAG_*
};

struct FakeFormat {
    uint32_t fourcc;
    std::vector<std::pair<uint32_t, uint32_t>> sizes;  // discrete, driver order
};

struct FakeNode {
    // Set by the test.
    bool present = true;  // false: open fails with ENOENT, ioctls with ENODEV (unplugged)
    int openError = 0;    // e.g. EACCES
    std::string card = "Fake Camera";
    std::vector<FakeFormat> formats;
    uint32_t rowPadding = 0;    // YUYV bytesperline = width * 2 + rowPadding
    unsigned grantBuffers = 4;  // VIDIOC_REQBUFS grants at most this many
    int streamOnError = 0;      // VIDIOC_STREAMON fails with it
    std::map<uint32_t, FakeControl> controls;
    // The next calls of a request fail with these errno values, in order.
    std::map<unsigned long, std::deque<int>> failNext;
    std::deque<FakeStep> script;

    // Driver state and what the test can check.
    uint32_t fourcc = 0, width = 0, height = 0, bytesPerLine = 0, sizeImage = 0;
    std::vector<std::vector<uint8_t>> buffers;
    std::deque<uint32_t> queued;
    bool streaming = false;
    int streamOns = 0, streamOffs = 0, mmaps = 0, munmaps = 0, openFds = 0;
    int callsWhileGone = 0;          // ioctls answered with ENODEV while not present
    std::vector<uint32_t> dequeued;  // buffer indexes, in order
    std::vector<uint32_t> requeued;  // indexes queued while streaming, in order
    std::vector<std::pair<uint32_t, int32_t>> controlWrites;
};

class FakeKernel : public zelk::camctl::KernelOps {
public:
    FakeKernel();
    ~FakeKernel() override;

    // Adds a node under path (first format and size current) and returns it.
    FakeNode& addNode(const std::string& path, std::vector<FakeFormat> formats);

    // Runs f(node) under the driver's lock; the stream may be running.
    template <typename F>
    auto with(const std::string& path, F f) {
        std::lock_guard<std::mutex> lock(mutex_);
        return f(nodes_.at(path));
    }
    // Appends steps to a node's script and wakes a waiting poll.
    void push(const std::string& path, std::vector<FakeStep> steps);

    int open(const char* path, int flags) override;
    int ioctl(int fd, unsigned long request, void* arg) override;
    void* mmap(size_t length, int prot, int flags, int fd, off_t offset) override;
    int munmap(void* start, size_t length) override;
    int poll(pollfd* fds, nfds_t count, int timeoutMs) override;
    int close(int fd) override;

private:
    FakeNode* nodeOf(int fd);
    int nodeIoctl(FakeNode& n, unsigned long request, void* arg);
    short readiness(FakeNode& n, int& pollError);

    std::mutex mutex_;
    std::map<std::string, FakeNode> nodes_;
    std::map<int, std::string> fds_;
    static constexpr int kFirstFd = 1000;  // above any real descriptor of a test
    int nextFd_ = kFirstFd;
    std::map<void*, std::string> mapped_;  // mmap'ed buffer -> node
    int kick_ = -1;  // eventfd that wakes a waiting poll when the script grows
};

}  // namespace camtest
