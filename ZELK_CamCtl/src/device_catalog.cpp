// Listing, scanning, resolution listing and binding over the capture backend.
#include "device_catalog.h"

#include <cstring>
#include <vector>

#include "device_text.h"

namespace zelk::camctl {

// Answers questions about capture devices by creating a new backend from the factory and
// enumerating again for each call. Listing stores the devices and their count, which later bounds
// the search in bindDevice, while scanning runs the same fill into a caller's buffer and leaves
// the stored state alone. Resolution listing and binding find their device by comparing paths
// converted in the same way as the stored ones.
DeviceCatalog::DeviceCatalog(BackendFactory factory) : factory_(std::move(factory)) {}

int32_t DeviceCatalog::fill(DeviceRecord* slots) {
    // Clears the full array, so slots must have room for kMaxDevices records however few devices
    // exist.
    std::memset(slots, 0, sizeof(DeviceRecord) * kMaxDevices);
    std::unique_ptr<CaptureBackend> backend = factory_ ? factory_() : nullptr;
    std::vector<DeviceMoniker> monikers;
    if (!backend || backend->enumerate(monikers) < 0) return -5;
    int32_t count = 0;
    for (const DeviceMoniker& m : monikers) {
        if (count >= kMaxDevices) break;
        if (!m.hasPropertyBag) continue;
        DeviceRecord& slot = slots[count];
        // The count does not advance here, so the next device takes this slot and the list has no
        // gaps: of three devices with the second unnamed, slots 0 and 1 are filled and 2 is
        // returned.
        if (!m.friendlyName || !m.devicePath) {
            std::memset(&slot, 0, sizeof slot);
            continue;
        }
        copyDeviceString(*m.friendlyName, slot.friendlyName, sizeof slot.friendlyName);
        copyDeviceString(*m.devicePath, slot.devicePath, sizeof slot.devicePath);
        slot.vid = parseVendorId(slot.devicePath);
        slot.pid = parseProductId(slot.devicePath);
        ++count;
    }
    return count;
}

int32_t DeviceCatalog::listDevices() {
    // Reset first, so a failed enumeration leaves an empty list instead of the previous count.
    deviceCount_ = 0;
    const int32_t count = fill(devices_);
    if (count < 0) return count;
    deviceCount_ = count;
    // A single device becomes current at once; with none or several, the current device is blank
    // until setCurrent is called.
    if (count == 1) {
        setCurrent(devices_[0]);
    } else {
        current_ = CurrentDevice{};
    }
    return count;
}

int32_t DeviceCatalog::scanDevices(DeviceRecord* buffer) {
    return fill(buffer);
}

void DeviceCatalog::setCurrent(const DeviceRecord& record) {
    current_.vid = record.vid;
    current_.pid = record.pid;
    std::memcpy(current_.devicePath, record.devicePath, sizeof current_.devicePath);
    current_.devicePath[sizeof current_.devicePath - 1] = '\0';
}

namespace {

uint16_t formatCodeOf(Subtype subtype) {
    // MJPG and RGB24 share code 1, so the two cannot be told apart in a resolution record.
    return subtype == Subtype::YUY2 ? 2 : 1;
}

// A device path as the listings store it (same conversion and length limit),
// so that paths compare the same way everywhere.
std::string storedPath(const std::string& path) {
    char field[512];
    copyDeviceString(path, field, sizeof field);
    return field;
}

}  // namespace

int32_t DeviceCatalog::listResolutions(const char* devicePath) {
    std::memset(resolutions_, 0, sizeof resolutions_);
    resolutionCount_ = 0;
    std::unique_ptr<CaptureBackend> backend = factory_ ? factory_() : nullptr;
    std::vector<DeviceMoniker> monikers;
    if (!backend || backend->enumerate(monikers) < 0) return -6;
    int walked = 0;
    for (const DeviceMoniker& m : monikers) {
        // Counts every device walked, including those skipped below, unlike the count in fill.
        if (walked++ >= kMaxDevices) break;
        if (!m.hasPropertyBag || !m.devicePath) continue;
        if (!pathMatchesPrefix(storedPath(*m.devicePath).c_str(), devicePath)) continue;
        std::unique_ptr<CaptureSource> source = backend->bind(m);
        if (!source) return -7;
        for (const StreamCapability& cap : source->capabilities()) {
            // Leaves only the capability loop; a further device with a matching path would add to
            // the same list.
            if (resolutionCount_ >= kMaxResolutions) break;
            ResolutionRecord& r = resolutions_[resolutionCount_++];
            r.width = cap.width;
            r.height = cap.height;
            r.reserved = 0;
            r.format = formatCodeOf(cap.subtype);
        }
    }
    // Stays 0, not a negative code, when no path matches.
    return resolutionCount_;
}

int32_t DeviceCatalog::bindDevice(const char* devicePath, std::unique_ptr<CaptureSource>& source) {
    source.reset();
    // The backend is destroyed on return while the bound source lives on, so a source must not
    // depend on the backend that made it.
    std::unique_ptr<CaptureBackend> backend = factory_ ? factory_() : nullptr;
    if (!backend) return -8;
    std::vector<DeviceMoniker> monikers;
    if (backend->enumerate(monikers) < 0 || monikers.empty()) return -13;
    int walked = 0;
    for (const DeviceMoniker& m : monikers) {
        // Depends on the last listDevices: with 2 devices stored, at most the first 3 enumerated
        // are examined.
        if (walked++ >= deviceCount_ + 1) break;
        if (!m.hasPropertyBag || !m.devicePath) continue;
        if (!pathMatchesPrefix(storedPath(*m.devicePath).c_str(), devicePath)) continue;
        source = backend->bind(m);
        // A match that cannot be bound does not end the search, whereas listResolutions gives up
        // with -7 at that point.
        if (source) return 1;
    }
    return -7;
}

}  // namespace zelk::camctl
