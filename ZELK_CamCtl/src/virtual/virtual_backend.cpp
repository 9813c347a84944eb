// Enumeration and binding of virtual devices.
#include "virtual_backend.h"

#include <cstdio>
#include <mutex>

#include "virtual_manifest.h"
#include "virtual_source.h"

namespace zelk::camctl {
namespace {

// Reads the manifest and says on stderr why it is unusable, once per reason:
// the listing runs at every status query and would repeat it endlessly.
ManifestStatus readManifest(const std::string& path, std::vector<VirtualDevice>& list) {
    std::string error;
    const ManifestStatus status = readVirtualManifest(path, list, &error);
    // A single slot for the whole process, guarded by the mutex. It holds path and error together,
    // so the same error in another manifest is still reported.
    static std::mutex mutex;
    static std::string lastReported;
    std::lock_guard<std::mutex> lock(mutex);
    // Read and Missing both forget the last report, so an error that comes back after a repair is
    // printed again.
    if (status != ManifestStatus::Invalid) {
        lastReported.clear();
    } else if (path + '\n' + error != lastReported) {
        lastReported = path + '\n' + error;
        std::fprintf(stderr, "ZELK_CamCtl: virtual camera manifest %s: %s\n", path.c_str(),
                     error.c_str());
    }
    return status;
}

}  // namespace

VirtualBackend::VirtualBackend(std::string manifestPath) : manifestPath_(std::move(manifestPath)) {}

int VirtualBackend::enumerate(std::vector<DeviceMoniker>& devices) {
    devices.clear();
    std::vector<VirtualDevice> list;
    const ManifestStatus status = readManifest(manifestPath_, list);
    // A missing manifest is no failure: it gives an empty list and 0.
    if (status == ManifestStatus::Invalid) return -1;
    for (size_t i = 0; i < list.size(); ++i) {
        const VirtualDevice& d = list[i];
        if (d.faults.removed) continue;
        DeviceMoniker m;
        // The key is the position in the manifest, not in the result, because bind indexes the
        // full list. With the middle one of three devices removed, the keys are "0" and "2".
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

// Reads the manifest again, so a device marked removed or unbindable since the listing yields
// null.
std::unique_ptr<CaptureSource> VirtualBackend::bind(const DeviceMoniker& device) {
    std::vector<VirtualDevice> list;
    if (readManifest(manifestPath_, list) != ManifestStatus::Read) return nullptr;
    size_t index = 0;
    try {
        // stoul throws on a key that is not a number or is too large; both end as null.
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
