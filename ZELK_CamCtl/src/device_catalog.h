// Device and resolution listings, the current device and device binding.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "ZELK_CamCtl.h"
#include "capture_interface.h"

namespace zelk::camctl {

constexpr int32_t kMaxDevices = 32;
constexpr int32_t kMaxResolutions = 64;

struct CurrentDevice {
    uint16_t vid = 0;
    uint16_t pid = 0;
    char devicePath[512] = {};
};

using BackendFactory = std::function<std::unique_ptr<CaptureBackend>()>;

class DeviceCatalog {
public:
    explicit DeviceCatalog(BackendFactory factory = makeCaptureBackend);

    // Rebuilds the device list; makes the one device current when exactly one
    // is found, clears the current device otherwise. Count, or -5.
    int32_t listDevices();
    // The same listing into buffer (kMaxDevices records), lists untouched.
    int32_t scanDevices(DeviceRecord* buffer);
    // Rebuilds the resolution list from the devices whose path matches.
    // Count, -6 or -7.
    int32_t listResolutions(const char* devicePath);
    // Binds the first device whose path matches, walking at most device
    // count + 1 devices. 1, or -8, -13, -7.
    int32_t bindDevice(const char* devicePath, std::unique_ptr<CaptureSource>& source);

    const DeviceRecord* devices() const { return devices_; }
    int32_t deviceCount() const { return deviceCount_; }
    const ResolutionRecord* resolutions() const { return resolutions_; }
    int32_t resolutionCount() const { return resolutionCount_; }

    const CurrentDevice& current() const { return current_; }
    void setCurrent(const DeviceRecord& record);

private:
    int32_t fill(DeviceRecord* slots);

    BackendFactory factory_;
    DeviceRecord devices_[kMaxDevices] = {};
    int32_t deviceCount_ = 0;
    ResolutionRecord resolutions_[kMaxResolutions] = {};
    int32_t resolutionCount_ = 0;
    CurrentDevice current_;
};

}  // namespace zelk::camctl
