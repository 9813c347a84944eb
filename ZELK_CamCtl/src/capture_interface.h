// The capture layer under the camera library: the few device operations the
// library needs, offered by the V4L2 backend and by the virtual backend.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zelk::camctl {

// Stream subtypes the library asks for or a device offers.
enum class Subtype { YUY2, MJPG, RGB24 };

struct StreamCapability {
    Subtype subtype;
    int32_t width;
    int32_t height;
};

// One member of the video-input category. A device without a property bag, or
// whose name or path cannot be read, is skipped by the listings.
struct DeviceMoniker {
    bool hasPropertyBag = true;
    std::optional<std::string> friendlyName;
    std::optional<std::string> devicePath;
    std::string key;  // backend's own handle for binding (node path, manifest index)
};

enum class PropertySet { VideoProcAmp, CameraControl };

struct PropertyRange {
    int32_t min = 0, max = 0, step = 0, defaultValue = 0, capsFlags = 0;
};

// Called on the streaming thread with each raw sample.
using SampleSink = std::function<void(double sampleTime, const uint8_t* data, int32_t length)>;

// A bound device: the counterpart of a capture filter with its pin.
class CaptureSource {
public:
    virtual ~CaptureSource() = default;

    // Stream capabilities in the driver's order.
    virtual std::vector<StreamCapability> capabilities() = 0;
    virtual bool getFormat(StreamCapability& format) = 0;
    virtual bool setFormat(const StreamCapability& format) = 0;

    // Starts delivering samples of the current format to sink on a thread of
    // its own.
    virtual bool startStreaming(SampleSink sink) = 0;
    // Asks the stream to stop. True when it has stopped (no sink call is
    // running or will run); false when the request did not complete yet.
    virtual bool stopStreaming() = 0;
    // Asks a running stream to end after the sample being handed on, without
    // waiting for it; may be called from the sink. The stream stays stopped
    // until stopStreaming and a new startStreaming.
    virtual void requestStop() {}
    // True once the running stream has ended on a device error (it could not
    // go on, or the device went away); false again after the next start.
    virtual bool streamFailed() const { return false; }

    virtual bool hasPropertySet(PropertySet set) = 0;
    virtual bool getRange(PropertySet set, int32_t property, PropertyRange& range) = 0;
    virtual bool get(PropertySet set, int32_t property, int32_t& value, int32_t& flags) = 0;
    virtual bool set(PropertySet set, int32_t property, int32_t value, int32_t flags) = 0;
};

class CaptureBackend {
public:
    virtual ~CaptureBackend() = default;
    // The members of the video-input category in enumeration order; a negative
    // result when the enumerator cannot be created.
    virtual int enumerate(std::vector<DeviceMoniker>& devices) = 0;
    // Binds one enumerated device; null when it cannot be bound.
    virtual std::unique_ptr<CaptureSource> bind(const DeviceMoniker& device) = 0;
};

// The backend for this process: virtual devices when ZELK_CAMCTL_VIRTUAL names
// a manifest (only virtual devices are listed then), else V4L2 (unset or empty).
std::unique_ptr<CaptureBackend> makeCaptureBackend();

}  // namespace zelk::camctl
