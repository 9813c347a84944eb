// A bound V4L2 capture node: formats, controls and mmap streaming on a thread
// of its own.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../capture_interface.h"
#include "v4l2_ioctl.h"

namespace zelk::camctl {

class V4l2Source : public CaptureSource {
public:
    // Takes ownership of a node opened through kernel.
    V4l2Source(std::shared_ptr<KernelOps> kernel, int fd, std::string nodePath);
    ~V4l2Source() override;

    std::vector<StreamCapability> capabilities() override;
    bool getFormat(StreamCapability& format) override;
    bool setFormat(const StreamCapability& format) override;
    bool startStreaming(SampleSink sink) override;
    bool stopStreaming() override;
    void requestStop() override;
    bool streamFailed() const override { return failed_.load(); }

    bool hasPropertySet(PropertySet set) override;
    bool getRange(PropertySet set, int32_t property, PropertyRange& range) override;
    bool get(PropertySet set, int32_t property, int32_t& value, int32_t& flags) override;
    bool set(PropertySet set, int32_t property, int32_t value, int32_t flags) override;

    // Fewest buffers a stream runs with: the driver may grant fewer than asked.
    static constexpr unsigned kMinBuffers = 2;
    static constexpr unsigned kRequestedBuffers = 4;

private:
    struct Buffer {
        void* start = nullptr;
        size_t length = 0;
    };

    bool prepareBuffers();
    void run(SampleSink sink);
    void fail(const std::string& what);
    void wake();
    void teardown();
    bool controlPresent(uint32_t cid);
    bool writeControl(uint32_t cid, int32_t value);

    std::shared_ptr<KernelOps> kernel_;
    int fd_;
    std::string nodePath_;
    StreamCapability format_{};
    uint32_t bytesPerLine_ = 0;
    std::vector<Buffer> buffers_;
    bool buffersRequested_ = false;
    std::thread thread_;
    int wakeFd_ = -1;
    std::atomic<bool> stop_{false};
    std::atomic<bool> endRequested_{false};
    std::atomic<bool> failed_{false};
};

}  // namespace zelk::camctl
