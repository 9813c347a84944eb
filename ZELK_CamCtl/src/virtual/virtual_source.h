// A bound virtual camera: formats, controls and a streaming thread that
// delivers the prepared samples at the configured frame rate.
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "../capture_interface.h"
#include "virtual_manifest.h"
#include "virtual_sequence.h"

namespace zelk::camctl {

class VirtualSource : public CaptureSource {
public:
    explicit VirtualSource(VirtualDevice device);
    ~VirtualSource() override;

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
    void run(SampleSink sink);
    // Delivers samples until the frame limit or a stop request.
    void deliver(const SampleSink& sink);
    // The samples frame k (0, 1, ...) shows; null ends the delivery.
    using SamplesOfFrame = std::function<std::shared_ptr<const PreparedImage>(int64_t)>;
    void deliverFrames(const SampleSink& sink, const SamplesOfFrame& samplesOf);
    void endStream();
    VirtualProperty* findProperty(PropertySet set, int32_t property);

    VirtualDevice device_;
    StreamCapability format_{};

    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopRequested_ = false;
    SequenceSamples* sequence_ = nullptr;  // the running stream's, while it has one
    int stopRequests_ = 0;
    std::thread thread_;
};

}  // namespace zelk::camctl
