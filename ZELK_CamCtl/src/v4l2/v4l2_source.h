// A bound V4L2 capture node: formats, controls and mmap streaming on a thread
// of its own.
#pragma once

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "../capture_interface.h"

namespace zelk::camctl {

class V4l2Source : public CaptureSource {
public:
    // Takes ownership of an open node.
    V4l2Source(int fd, std::string nodePath);
    ~V4l2Source() override;

    std::vector<StreamCapability> capabilities() override;
    bool getFormat(StreamCapability& format) override;
    bool setFormat(const StreamCapability& format) override;
    bool startStreaming(SampleSink sink) override;
    bool stopStreaming() override;

    bool hasPropertySet(PropertySet set) override;
    bool getRange(PropertySet set, int32_t property, PropertyRange& range) override;
    bool get(PropertySet set, int32_t property, int32_t& value, int32_t& flags) override;
    bool set(PropertySet set, int32_t property, int32_t value, int32_t flags) override;

private:
    struct Buffer {
        void* start = nullptr;
        size_t length = 0;
    };

    void run(SampleSink sink);
    void teardown();

    int fd_;
    std::string nodePath_;
    StreamCapability format_{};
    uint32_t bytesPerLine_ = 0;
    std::vector<Buffer> buffers_;
    std::thread thread_;
    int wakeFd_ = -1;
    std::atomic<bool> stop_{false};
};

}  // namespace zelk::camctl
