// Enumeration and binding of virtual devices.
#include "virtual_backend.h"

#include "virtual_manifest.h"
#include "virtual_source.h"

namespace zelk::camctl {

VirtualBackend::VirtualBackend(std::string manifestPath) : manifestPath_(std::move(manifestPath)) {}

int VirtualBackend::enumerate(std::vector<DeviceMoniker>& devices) {
    devices.clear();
    std::vector<VirtualDevice> list;
    const ManifestStatus status = readVirtualManifest(manifestPath_, list);
    if (status == ManifestStatus::Invalid) return -1;
    for (size_t i = 0; i < list.size(); ++i) {
        const VirtualDevice& d = list[i];
        if (d.faults.removed) continue;
        DeviceMoniker m;
        m.key = std::to_string(i);
        if (d.faults.noPropertyBag) {
            m.hasPropertyBag = false;
        } else {
            m.friendlyName = d.name;
            m.devicePath = d.path;
        }
        devices.push_back(std::move(m));
    }
    return 0;
}

std::unique_ptr<CaptureSource> VirtualBackend::bind(const DeviceMoniker& device) {
    std::vector<VirtualDevice> list;
    if (readVirtualManifest(manifestPath_, list) != ManifestStatus::Read) return nullptr;
    size_t index = 0;
    try {
        index = std::stoul(device.key);
    } catch (...) {
        return nullptr;
    }
    if (index >= list.size() || list[index].faults.removed || list[index].faults.unbindable) {
        return nullptr;
    }
    return std::make_unique<VirtualSource>(list[index]);
}

}  // namespace zelk::camctl
