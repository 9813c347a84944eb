// The virtual capture backend: the devices of a manifest, read afresh at every
// enumeration so a test can unplug a device by rewriting the file.
#pragma once

#include <string>

#include "../capture_interface.h"

namespace zelk::camctl {

class VirtualBackend : public CaptureBackend {
public:
    explicit VirtualBackend(std::string manifestPath);
    int enumerate(std::vector<DeviceMoniker>& devices) override;
    std::unique_ptr<CaptureSource> bind(const DeviceMoniker& device) override;

private:
    std::string manifestPath_;
};

}  // namespace zelk::camctl
